<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>orvane::CTrovikAboutDlg</name>
    <message>
        <source>About %1</source>
        <translation>关于 %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>A workbench for text entry, face detection and voice commands on a small handheld device.</source>
        <translation>一个在小型手持设备上试用文字输入、人脸检测和语音命令的工作台。</translation>
    </message>
    <message>
        <source>Voice templates: %1</source>
        <translation>语音模板：%1</translation>
    </message>
    <message>
        <source>Data files in use:
%1</source>
        <translation>正在使用的数据文件：
%1</translation>
    </message>
    <message>
        <source>Not on the session bus</source>
        <translation>未连接到会话总线</translation>
    </message>
    <message>
        <source>On the session bus as %1</source>
        <translation>在会话总线上的名称：%1</translation>
    </message>
    <message>
        <source>The keyboard types on the device:
%1</source>
        <translation>键盘在设备上输入的按键：
%1</translation>
    </message>
    <message>
        <source>your own voice templates (%1)</source>
        <translation>您自己的语音模板（%1）</translation>
    </message>
    <message>
        <source>the built-in voice templates</source>
        <translation>内置语音模板</translation>
    </message>
</context>
<context>
    <name>orvane::CTrovikDlg</name>
    <message>
        <source>%1 – %2</source>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>&amp;Larger</source>
        <translation>放大(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Smaller</source>
        <translation>缩小(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;100 %</source>
        <translation>&amp;100 %</translation>
    </message>
    <message>
        <source>1&amp;50 %</source>
        <translation>1&amp;50 %</translation>
    </message>
    <message>
        <source>&amp;200 %</source>
        <translation>&amp;200 %</translation>
    </message>
    <message>
        <source>&amp;300 %</source>
        <translation>&amp;300 %</translation>
    </message>
    <message>
        <source>&amp;About %1…</source>
        <translation>关于 %1(&amp;A)…</translation>
    </message>
    <message>
        <source>Device &amp;Properties…</source>
        <translation>设备属性(&amp;P)…</translation>
    </message>
    <message>
        <source>Train my &amp;voice…</source>
        <translation>训练我的语音(&amp;V)…</translation>
    </message>
    <message>
        <source>&amp;Window scale</source>
        <translation>窗口缩放(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
</context>
<context>
    <name>orvane::VoiceTrainingDialog</name>
    <message>
        <source>… and %1 more</source>
        <translation>……另有 %1 项</translation>
    </message>
    <message>
        <source>Train my voice</source>
        <translation>训练我的语音</translation>
    </message>
    <message>
        <source>Say each word after pressing Record; recording stops when you fall silent, or after two seconds. Or take the recordings from wave files, 16-bit, one channel at 16000 Hz (or 8000 Hz): From files adds takes of the word shown, From a folder adds each file named &lt;pinyin&gt;_&lt;anything&gt;.wav to its word. Two or more takes of a word recognise better than one; the words you leave without a take keep the built-in templates.</source>
        <translation>按下“录音”后说出每个词；您停止说话或满两秒时录音结束。也可以从波形文件取得录音（16 位、单声道、16000 Hz 或 8000 Hz）：“从文件”为当前显示的词添加录音，“从文件夹”把每个名为 &lt;拼音&gt;_&lt;任意内容&gt;.wav 的文件添加到对应的词。一个词录两遍或更多比只录一遍识别得更好；没有录音的词仍使用内置模板。</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>录音(&amp;R)</translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation>重录(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>播放(&amp;P)</translation>
    </message>
    <message>
        <source>From &amp;files…</source>
        <translation>从文件(&amp;F)…</translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation>上一个(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>下一个(&amp;N)</translation>
    </message>
    <message>
        <source>From a f&amp;older…</source>
        <translation>从文件夹(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Build my table</source>
        <translation>生成我的模板表(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>Neither XDG_DATA_HOME nor HOME is set: there is nowhere to keep your takes.</source>
        <translation>XDG_DATA_HOME 和 HOME 均未设置：没有地方保存您的录音。</translation>
    </message>
    <message>
        <source>%1: the folder cannot be made: %2</source>
        <translation>%1：无法创建该文件夹：%2</translation>
    </message>
    <message>
        <source>Word %1 of %2 · takes of this word: %3 · words with a take: %4</source>
        <translation>第 %1 个词，共 %2 个 · 本词的录音：%3 · 已有录音的词：%4</translation>
    </message>
    <message>
        <source>Without a take, this word keeps its built-in templates.</source>
        <translation>此词没有录音，仍使用内置模板。</translation>
    </message>
    <message>
        <source>You can take the recordings from wave files instead: From files… or From a folder…</source>
        <translation>您也可以改用波形文件中的录音：“从文件…”或“从文件夹…”</translation>
    </message>
    <message>
        <source>Recording take %1: say the word now.</source>
        <translation>正在录制第 %1 遍：请现在说出这个词。</translation>
    </message>
    <message>
        <source>Nothing was heard: speak closer to the microphone and record again.</source>
        <translation>没有听到声音：请靠近麦克风再录一次。</translation>
    </message>
    <message>
        <source>Take %1 kept (%2 s); it plays back now.</source>
        <translation>已保存第 %1 遍录音（%2 秒），现在回放。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 is where your takes are kept already.</source>
        <translation>%1 本来就是保存您录音的文件夹。</translation>
    </message>
    <message>
        <source>%1 holds no wave file.</source>
        <translation>%1 中没有波形文件。</translation>
    </message>
    <message>
        <source>%1: the name matches no word (&lt;pinyin&gt;_&lt;anything&gt;.wav)</source>
        <translation>%1：文件名不对应任何词（&lt;拼音&gt;_&lt;任意内容&gt;.wav）</translation>
    </message>
    <message>
        <source>Takes kept from files: %1.</source>
        <translation>从文件保存的录音：%1 遍。</translation>
    </message>
    <message>
        <source>Files not taken (%1):</source>
        <translation>未采用的文件（%1 个）：</translation>
    </message>
    <message>
        <source>The rest were not taken: %1</source>
        <translation>其余文件未采用：%1</translation>
    </message>
    <message>
        <source>Takes of %1</source>
        <translation>%1 的录音</translation>
    </message>
    <message>
        <source>Wave files (*.wav *.WAV)</source>
        <translation>波形文件 (*.wav *.WAV)</translation>
    </message>
    <message>
        <source>A folder of takes</source>
        <translation>录音文件夹</translation>
    </message>
    <message>
        <source>No word has a usable take yet: there is no table to write.</source>
        <translation>还没有任何词有可用的录音：没有可写入的模板表。</translation>
    </message>
    <message>
        <source>Takes not used (%1):</source>
        <translation>未使用的录音（%1 遍）：</translation>
    </message>
    <message>
        <source>Your table is made: %1. The voice pane answers with it from now on.</source>
        <translation>您的模板表已生成：%1。从现在起语音窗格用它识别。</translation>
    </message>
    <message>
        <source>Each take recognised with itself left out: %1 of %2.</source>
        <translation>每遍录音在排除自身后的识别结果：%2 遍中识别正确 %1 遍。</translation>
    </message>
    <message>
        <source>Words without a usable take, which keep their built-in templates (%1): %2.</source>
        <translation>没有可用录音、仍使用内置模板的词（%1 个）：%2。</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>orvane::Workbench</name>
    <message>
        <source>Key scripts</source>
        <translation>按键脚本</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>所有文件</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗？</translation>
    </message>
    <message>
        <source>Refused from the data folder (the built-in files answer for them):
%1</source>
        <translation>数据文件夹中未被采用的文件（由内置文件代替）：
%1</translation>
    </message>
    <message>
        <source>Stop &amp;recording keys to %1</source>
        <translation>停止录制按键到 %1(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Record keys…</source>
        <translation>录制按键(&amp;R)…</translation>
    </message>
    <message>
        <source>Stop r&amp;eplaying %1</source>
        <translation>停止回放 %1(&amp;E)</translation>
    </message>
    <message>
        <source>R&amp;eplay keys…</source>
        <translation>回放按键(&amp;E)…</translation>
    </message>
    <message>
        <source>&amp;Save screenshot…</source>
        <translation>保存截图(&amp;S)…</translation>
    </message>
    <message>
        <source>Copy screen te&amp;xt</source>
        <translation>复制屏幕文字(&amp;X)</translation>
    </message>
    <message>
        <source>Reload &amp;data</source>
        <translation>重新载入数据(&amp;D)</translation>
    </message>
    <message>
        <source>recording keys to %1</source>
        <translation>正在录制按键到 %1</translation>
    </message>
    <message>
        <source>replaying %1</source>
        <translation>正在回放 %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>Cannot write the key script %1.</source>
        <translation>无法写入按键脚本 %1。</translation>
    </message>
    <message>
        <source>Cannot read the key script %1.</source>
        <translation>无法读取按键脚本 %1。</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1，第 %2 行：%3</translation>
    </message>
    <message>
        <source>The device is busy with a dialog: %1 was not opened.</source>
        <translation>设备正在显示对话框：%1 没有打开。</translation>
    </message>
    <message>
        <source>The device is busy with a dialog: the data folder was not read again.</source>
        <translation>设备正在显示对话框：没有重新读取数据文件夹。</translation>
    </message>
    <message>
        <source>Refused from the data folder (what was in use stays for them):
%1</source>
        <translation>数据文件夹中未被采用的文件（继续使用原来的文件）：
%1</translation>
    </message>
    <message>
        <source>This device cannot read its data folder again.</source>
        <translation>此设备无法重新读取其数据文件夹。</translation>
    </message>
    <message>
        <source>Replay keys</source>
        <translation>回放按键</translation>
    </message>
    <message>
        <source>Pace:</source>
        <translation>速度：</translation>
    </message>
    <message>
        <source>PNG images</source>
        <translation>PNG 图像</translation>
    </message>
    <message>
        <source>Cannot write the screenshot %1.</source>
        <translation>无法写入截图 %1。</translation>
    </message>
</context>
<context>
    <name>trovik</name>
    <message>
        <source>usage: trovik [--verbose]
       trovik --help | -h
       trovik --version

Shows the handheld device in a window: click its keys, or type on the keyboard.

  --verbose      show the browser engine&apos;s notices; name the control library and the page
  --help, -h     show this help
  --version      show the version

In the window: a right click, F10 or the Menu key opens the window menu; Ctrl+plus and
Ctrl+minus change the window&apos;s scale (100, 150, 200, 300 %), Ctrl+0 returns to 100 %; the
device&apos;s close key (=), the window&apos;s close button or the menu&apos;s Close end the program.

Environment: ORVANE_VERBOSE=1 is --verbose; QT_SCALE_FACTOR scales every window of the
program, under the window&apos;s own scale.
</source>
        <translation>用法：trovik [--verbose]
      trovik --help | -h
      trovik --version

在窗口中显示手持设备：点击它的按键，或用键盘输入。

  --verbose      显示浏览器引擎的通知；给出控件库和设备页面的位置
  --help, -h     显示此帮助
  --version      显示版本

在窗口中：右击、F10 或菜单键打开窗口菜单；Ctrl+加号和 Ctrl+减号改变窗口缩放
（100、150、200、300 %），Ctrl+0 恢复为 100 %；设备的关闭键（=）、窗口的关闭按钮
或菜单中的“关闭”结束程序。

环境变量：ORVANE_VERBOSE=1 等同于 --verbose；QT_SCALE_FACTOR 缩放程序的所有窗口，
窗口自身的缩放在其之上再叠加。
</translation>
    </message>
    <message>
        <source>Drop one file at a time.</source>
        <translation>一次只能拖放一个文件。</translation>
    </message>
    <message>
        <source>Only a file on this computer can be dropped on the device.</source>
        <translation>只能把这台计算机上的文件拖放到设备上。</translation>
    </message>
    <message>
        <source>%1 is not a file.</source>
        <translation>%1 不是文件。</translation>
    </message>
    <message>
        <source>%1 is neither a photograph nor a wave recording (%2).
Drop a photograph to find its faces, or a wave file to name its command.</source>
        <translation>%1 既不是照片也不是波形录音（%2）。
拖放照片可查找其中的人脸，拖放波形文件可识别其中的语音命令。</translation>
    </message>
    <message>
        <source>Fast: 10 keys a second</source>
        <translation>快：每秒 10 个键</translation>
    </message>
    <message>
        <source>Normal: 3 keys a second</source>
        <translation>正常：每秒 3 个键</translation>
    </message>
    <message>
        <source>Slow: 1 key a second</source>
        <translation>慢：每秒 1 个键</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>退格键</translation>
    </message>
    <message>
        <source>backspace</source>
        <translation>退格</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>空格键</translation>
    </message>
    <message>
        <source>space</source>
        <translation>空格</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>↑</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>↓</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>←</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>→</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Page Up</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Page Down</translation>
    </message>
    <message>
        <source>A ... Z, 0 ... 9: the same keys</source>
        <translation>A … Z、0 … 9：同名的键</translation>
    </message>
    <message>
        <source>%1: %2 (%3)</source>
        <translation>%1：%2（%3）</translation>
    </message>
    <message>
        <source>Enter: # % (new line; an open menu or list is closed first with #; nothing while pinyin is composed)</source>
        <translation>回车键：# %（换行；打开的菜单或列表先用 # 关闭；正在输入拼音时不起作用）</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
    <message>
        <source>In the cursor menu: %1</source>
        <translation>在光标菜单中：%1</translation>
    </message>
    <message>
        <source>In a list: %1; elsewhere nothing</source>
        <translation>在列表中：%1；在其他地方不起作用</translation>
    </message>
    <message>
        <source>control library %1</source>
        <translation>控件库 %1</translation>
    </message>
    <message>
        <source>device page %1</source>
        <translation>设备页面 %1</translation>
    </message>
    <message>
        <source>not on the session bus: %1</source>
        <translation>未连接到会话总线：%1</translation>
    </message>
    <message>
        <source>The device page was not found. Looked for:
%1</source>
        <translation>找不到设备页面。查找过：
%1</translation>
    </message>
    <message>
        <source>Failed to register %1: the class registry %2 cannot be saved: %3. The device runs from %4 all the same.</source>
        <translation>注册 %1 失败：无法保存类注册表 %2：%3。设备仍从 %4 运行。</translation>
    </message>
    <message>
        <source>Failed to find DLL:%1 (%2)</source>
        <translation>找不到 DLL：%1（%2）</translation>
    </message>
    <message>
        <source>Failed to load DLL:%1 (%2 has no DllRegisterServer)</source>
        <translation>加载 DLL 失败：%1（%2 没有 DllRegisterServer）</translation>
    </message>
    <message>
        <source>Failed to register %1 (error 0x%2)</source>
        <translation>注册 %1 失败（错误 0x%2）</translation>
    </message>
    <message>
        <source>no display to show the device window on: neither DISPLAY nor WAYLAND_DISPLAY is set (start it in a desktop session, or under xvfb-run)</source>
        <translation>没有可显示设备窗口的显示器：DISPLAY 和 WAYLAND_DISPLAY 都未设置（请在桌面会话中启动，或在 xvfb-run 下启动）</translation>
    </message>
</context>
</TS>
