// Builds the keypad and sends each key to the device as its key code.
(function () {
  'use strict';
  // Each key: code, label, hint. Function keys are coloured.
  var rows = [
    [['1', '1', 'Aa'], ['2', '2', ''], ['3', '3', '标点'], ['4', '4', '符号'], ['5', '5', ''],
     ['6', '6', '，'], ['7', '7', '。'], ['8', '8', '：'], ['9', '9', '？'], ['0', '0', '！']],
    [['Q', 'Q', '上页'], ['W', 'W'], ['E', 'E'], ['R', 'R'], ['T', 'T'], ['Y', 'Y'], ['U', 'U'],
     ['I', 'I'], ['O', 'O'], ['P', 'P']],
    [['A', 'A', '下页'], ['S', 'S'], ['D', 'D'], ['F', 'F'], ['G', 'G'], ['H', 'H'], ['J', 'J'],
     ['K', 'K'], ['L', 'L', '上'], ['%', '⌫', '退格', 'fn']],
    [['#', '#', '前缀', 'fn'], ['Z', 'Z'], ['X', 'X'], ['C', 'C'], ['V', 'V'], ['B', 'B'], ['N', 'N'],
     ['M', 'M', '左'], ['^', '␣', '空格 下', 'fn'], ['@', '中/英', '右', 'fn']]
  ];
  var keys = document.getElementById('keys');
  rows.forEach(function (row, r) {
    row.forEach(function (k, c) {
      var button = document.createElement('button');
      button.className = 'key' + (k[3] ? ' ' + k[3] : '');
      button.dataset.key = k[0];
      button.style.left = (c * 44) + 'px';
      button.style.top = (r * 46) + 'px';
      button.innerHTML = '<b></b><i></i>';
      button.firstChild.textContent = k[1];
      button.lastChild.textContent = k[2] || '';
      keys.appendChild(button);
    });
  });

  var device = document.getElementById('device');
  document.addEventListener('click', function (event) {
    var button = event.target.closest('[data-key]');
    if (!button || !device.SendKey) return;
    device.SendKey(button.dataset.key);
  });
  // Keep the focus away from the buttons so no focus ring stays drawn.
  document.addEventListener('mousedown', function (event) {
    if (event.target.closest('[data-key]')) event.preventDefault();
  });
})();
