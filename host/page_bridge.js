// Injected into the device page: connects every <object classid="clsid:...">
// element to the control the host creates for it, and the page's OK and
// Cancel buttons to the host.
(function () {
  'use strict';
  if (window.__orvaneBridge) return;
  window.__orvaneBridge = true;

  // The control's members the page calls, by their dispatch IDs (registration/identity.h,
  // KernelLib.idl).
  var DISPID_SEND_KEY = 1;
  var DISPID_PRINT = 2;

  var host = null;
  var pending = [];  // calls made before the channel is up, in order

  function call(fn) {
    if (host) fn(host); else pending.push(fn);
  }

  function connectObject(element, index) {
    var classid = element.getAttribute('classid') || '';
    var match = /^clsid:\s*\{?([0-9a-fA-F-]{36})\}?\s*$/.exec(classid);
    if (!match) return;
    element.SendKey = function (key) {
      call(function (h) { h.invoke(index, DISPID_SEND_KEY, String(key)); });
    };
    element.Print = function (text) {
      call(function (h) { h.invoke(index, DISPID_PRINT, String(text)); });
    };
    function report() {
      var r = element.getBoundingClientRect();
      var style = window.getComputedStyle(element);
      var visible = style.visibility !== 'hidden' && style.display !== 'none';
      call(function (h) { h.placeControl(index, r.left, r.top, r.width, r.height, visible); });
    }
    // The channel keeps the order of calls: the control exists before it is placed.
    call(function (h) { h.createControl(index, '{' + match[1] + '}'); });
    report();
    if (window.ResizeObserver) new ResizeObserver(report).observe(element);
    window.addEventListener('scroll', report, true);
    window.addEventListener('resize', report);
    // Styles still loading when the element was connected can move it without resizing it.
    window.addEventListener('load', report);
  }

  function connectButtons() {
    ['ButtonOK', 'ButtonCancel'].forEach(function (id) {
      var button = document.getElementById(id);
      if (button) button.addEventListener('click', function () {
        call(function (h) { h.buttonClicked(id); });
      });
    });
  }

  // Objects are connected in document order as the parser inserts them rather than when the whole
  // document is read, so that their controls are asked for as early as the page allows.
  var connected = 0;
  function connectInserted() {
    var objects = document.querySelectorAll('object[classid]');
    for (; connected < objects.length; ++connected) connectObject(objects[connected], connected);
  }
  var inserted = new MutationObserver(connectInserted);
  inserted.observe(document, { childList: true, subtree: true });

  function start() {
    inserted.disconnect();
    connectInserted();
    connectButtons();
  }

  // The channel is set up while the page is still being read.
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.trovikHost;
    var calls = pending;
    pending = [];
    calls.forEach(function (fn) { fn(host); });
  });

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
