<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>orvane</name>
    <message>
        <source>%1: kept as it is (the file is there; remove it to export it again)</source>
        <translation>%1：保留原样（文件已存在；删除它才能再次导出）</translation>
    </message>
    <message>
        <source>%1: absent (the built-in one answers)</source>
        <translation>%1：不存在（由内置文件代替）</translation>
    </message>
    <message>
        <source>%1: not one of the device&apos;s data files (nothing reads it)</source>
        <translation>%1：不是设备的数据文件（不会被读取）</translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation>用法：%1</translation>
    </message>
    <message>
        <source>%1: there is no picture to write</source>
        <translation>%1：没有可写入的图像</translation>
    </message>
    <message>
        <source>%1: cannot be written</source>
        <translation>%1：无法写入</translation>
    </message>
    <message>
        <source>orvane detect: could not write the images: %1</source>
        <translation>orvane detect: 无法写入图像：%1</translation>
    </message>
    <message>
        <source>orvane %1: %2 (the built-in %3 answers)</source>
        <translation>orvane %1: %2（由内置的 %3 代替）</translation>
    </message>
    <message>
        <source>orvane enroll: no usable recording of any word in %1; %2 not written</source>
        <translation>orvane enroll: %1 中没有任何命令词的可用录音；未写入 %2</translation>
    </message>
    <message>
        <source>orvane enroll: no usable recording of %1 in %2; %3 not written</source>
        <translation>orvane enroll: %2 中没有 %1 的可用录音；未写入 %3</translation>
    </message>
    <message>
        <source>  refused %1: %2</source>
        <translation>  已拒绝 %1：%2</translation>
    </message>
    <message>
        <source>orvane enroll: no usable recording of %1; its built-in templates are kept</source>
        <translation>orvane enroll: 没有 %1 的可用录音；保留其内置模板</translation>
    </message>
    <message>
        <source>orvane evaluate faces: cannot read the truth file %1</source>
        <translation>orvane evaluate faces: 无法读取标注文件 %1</translation>
    </message>
    <message>
        <source>orvane evaluate faces: no such folder %1</source>
        <translation>orvane evaluate faces: 文件夹 %1 不存在</translation>
    </message>
    <message>
        <source>orvane evaluate faces: %1: &quot;%2&quot; is not an image in %3</source>
        <translation>orvane evaluate faces: %1：“%2”不是 %3 中的图像</translation>
    </message>
    <message>
        <source>orvane evaluate faces: no images (.bmp, .jpg, .jpeg, .png) in %1</source>
        <translation>orvane evaluate faces: %1 中没有图像（.bmp、.jpg、.jpeg、.png）</translation>
    </message>
    <message>
        <source>%1: not a result of orvane evaluate</source>
        <translation>%1：不是 orvane evaluate 的结果</translation>
    </message>
    <message>
        <source>%1: not a result of orvane evaluate faces or voice</source>
        <translation>%1：不是 orvane evaluate faces 或 voice 的结果</translation>
    </message>
    <message>
        <source>%1 (manifest line %2)</source>
        <translation>%1（清单第 %2 行）</translation>
    </message>
    <message>
        <source>%1: another evaluation (&quot;%2&quot;) than %3 (&quot;%4&quot;)</source>
        <translation>%1：与 %3（“%4”）不是同一次评估（“%2”）</translation>
    </message>
    <message>
        <source>%1: shard %2 of %3 in a list of %4, but %5 is shard %6 of %7 in a list of %8</source>
        <translation>%1：是 %4 个文件列表中 %3 个分片的第 %2 片，但 %5 是 %8 个文件列表中 %7 个分片的第 %6 片</translation>
    </message>
    <message>
        <source>%1: shard %2 of %3 is also %4</source>
        <translation>%1：%3 个分片中的第 %2 片与 %4 重复</translation>
    </message>
    <message>
        <source>shard %1 of %2 is missing</source>
        <translation>缺少 %2 个分片中的第 %1 片</translation>
    </message>
    <message>
        <source>the shards hold %1 files of a list of %2</source>
        <translation>各分片共有 %1 个文件，而列表有 %2 个</translation>
    </message>
    <message>
        <source>%1 is in more than one shard</source>
        <translation>%1 出现在多个分片中</translation>
    </message>
    <message>
        <source>%1: not the same evaluation (faces or voice) as %2</source>
        <translation>%1：与 %2 不是同一种评估（faces 或 voice）</translation>
    </message>
    <message>
        <source>orvane evaluate voice: cannot read the manifest %1</source>
        <translation>orvane evaluate voice: 无法读取清单 %1</translation>
    </message>
    <message>
        <source>&quot;shard&quot;: expected an index from 1 to its count and a list of 0 files or more</source>
        <translation>&quot;shard&quot;：应为从 1 到分片数的序号，以及 0 个或更多文件的列表</translation>
    </message>
    <message>
        <source>&quot;faces&quot;: expected boxes [x, y, w, h]</source>
        <translation>&quot;faces&quot;：应为框 [x, y, w, h]</translation>
    </message>
    <message>
        <source>line %1: not valid JSON (%2)</source>
        <translation>第 %1 行：不是有效的 JSON（%2）</translation>
    </message>
    <message>
        <source>expected an object from file names to lists of boxes [x, y, w, h]</source>
        <translation>应为一个对象，由文件名映射到框 [x, y, w, h] 的列表</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected a list of boxes [x, y, w, h]</source>
        <translation>&quot;%1&quot;：应为框 [x, y, w, h] 的列表</translation>
    </message>
    <message>
        <source>&quot;%1&quot; box %2: expected [x, y, w, h], four numbers with x and y at least 0 and w and h above 0</source>
        <translation>&quot;%1&quot; 的第 %2 个框：应为 [x, y, w, h]，四个数字，x 和 y 不小于 0，w 和 h 大于 0</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected a string</source>
        <translation>&quot;%1&quot;：应为字符串</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected a whole number</source>
        <translation>&quot;%1&quot;：应为整数</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected a number</source>
        <translation>&quot;%1&quot;：应为数字</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected a list</source>
        <translation>&quot;%1&quot;：应为列表</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: expected an object</source>
        <translation>&quot;%1&quot;：应为对象</translation>
    </message>
    <message>
        <source>orvane keys: %1 (orvane --help lists the keys)</source>
        <translation>orvane keys: %1（orvane --help 列出所有按键）</translation>
    </message>
    <message>
        <source>orvane keys: give the keys either in the script or on the command line, not both</source>
        <translation>orvane keys: 按键只能在脚本中或命令行上给出，不能同时使用两者</translation>
    </message>
    <message>
        <source>orvane keys: cannot read the script %1</source>
        <translation>orvane keys: 无法读取脚本 %1</translation>
    </message>
    <message>
        <source>orvane keys: %1:%2: %3 (orvane --help lists the keys)</source>
        <translation>orvane keys: %1:%2: %3（orvane --help 列出所有按键）</translation>
    </message>
    <message>
        <source>orvane keys: cannot load %1 (%2)</source>
        <translation>orvane keys: 无法加载 %1（%2）</translation>
    </message>
    <message>
        <source>orvane keys: could not write the screenshot %1: %2</source>
        <translation>orvane keys: 无法写入截图 %1：%2</translation>
    </message>
    <message>
        <source>press the device&apos;s keys; print the screen and status line</source>
        <translation>按设备的键；输出屏幕和状态行</translation>
    </message>
    <message>
        <source>find the faces in a photograph (and the reference detector&apos;s)</source>
        <translation>找出照片中的人脸（以及参考检测器找到的人脸）</translation>
    </message>
    <message>
        <source>name the command spoken in a recording (your table when you have one)</source>
        <translation>识别录音中说出的命令词（有您自己的模板表时使用它）</translation>
    </message>
    <message>
        <source>recognise the recordings a manifest lists; accuracy and confusions</source>
        <translation>识别清单所列的录音；给出准确率和混淆情况</translation>
    </message>
    <message>
        <source>find the faces in every image of DIR; score them against the boxes</source>
        <translation>找出 DIR 中每幅图像的人脸；按标注框评分</translation>
    </message>
    <message>
        <source>join the results of the shards of one evaluation</source>
        <translation>合并同一次评估各分片的结果</translation>
    </message>
    <message>
        <source>make a template table from recordings of your voice</source>
        <translation>用您自己声音的录音制作模板表</translation>
    </message>
    <message>
        <source>drive a running trovik on the session bus: press keys, print
its screen, open a photograph or recording, save a picture of
the window, print a line per change of the screen</source>
        <translation>操控会话总线上正在运行的 trovik：按键、输出其屏幕、
打开照片或录音、保存窗口截图、
屏幕每次变化时输出一行</translation>
    </message>
    <message>
        <source>which data files are in use; write the built-in ones; check a folder</source>
        <translation>正在使用哪些数据文件；写出内置文件；检查文件夹</translation>
    </message>
    <message>
        <source>Keys (one argument each, as on the device):
  A ... Z  letters, upper case only: English letters, or pinyin to compose; in the cursor
           menu Q, A, M and L move the caret a page up, a page down, left and up; in the
           main menu Q closes the device
  0 ... 9  digits; choose an entry of the numbered list (0 is the tenth) or of the main
           menu; after #, 0 6 7 8 9 type ! , . : ? (full width in pinyin), and # 1
           switches the letter case in English
  #        prefix for the next key: # @ opens the main menu, # # the cursor menu, # 3 the
           punctuation list, # 4 the symbol list; in a menu or a composition, cancel
  @        switch between English and pinyin; next page of a list; right in the cursor menu
  ^        space; previous page of a list; down in the cursor menu; # ^ in pinyin offers
           the characters that can follow the text before the caret
  %        backspace (in pinyin, takes back the last letter composed); # % a line break
  =        close the device (in every state)
  $F       the face pane: open a photograph and find its faces (declines without a window)
  $V       the voice pane: open a recorded command word (declines without a window)
While a pane is shown, any other key returns to the screen and does nothing else.
A key script (--script) holds one key a line as above; blank lines are skipped, and a line
that starts with # and holds more than the # is a comment (a lone # is the key #). A script
may be of any length: it is played a key at a time.
</source>
        <translation>按键（每个参数一个键，与设备上相同）：
  A ... Z  字母，仅限大写：英文字母，或用于组字的拼音；在光标菜单中
           Q、A、M 和 L 将光标上移一页、下移一页、左移和上移；在主菜单中
           Q 关闭设备
  0 ... 9  数字；选择编号列表（0 为第十项）或主菜单中的一项；
           在 # 之后，0 6 7 8 9 输入 ! , . : ?（拼音下为全角），而 # 1
           在英文下切换大小写
  #        下一个键的前缀：# @ 打开主菜单，# # 打开光标菜单，# 3 打开
           标点列表，# 4 打开符号列表；在菜单或组字中则为取消
  @        在英文和拼音之间切换；列表的下一页；光标菜单中右移
  ^        空格；列表的上一页；光标菜单中下移；拼音下 # ^ 列出可接在
           光标前文字之后的字
  %        退格（拼音下撤回最后输入的字母）；# % 为换行
  =        关闭设备（任何状态下）
  $F       人脸面板：打开照片并找出其中的人脸（无窗口时拒绝）
  $V       语音面板：打开录制的命令词（无窗口时拒绝）
面板显示时，任何其他键都返回屏幕，不做其他事。
按键脚本（--script）每行一个键，写法同上；空行被跳过，以 # 开头且
不止一个 # 的行是注释（单独的 # 是按键 #）。脚本可以任意长：
按键逐个执行。
</translation>
    </message>
    <message>
        <source>any command with DIR as its data folder (as ORVANE_DATA)</source>
        <translation>以 DIR 为数据文件夹运行任一命令（同 ORVANE_DATA）</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>显示此帮助</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>显示版本</translation>
    </message>
    <message>
        <source>orvane %1: out of memory</source>
        <translation>orvane %1: 内存不足</translation>
    </message>
    <message>
        <source>orvane: unknown command &apos;%1&apos; (orvane --help lists the commands)</source>
        <translation>orvane: 未知命令 &apos;%1&apos;（orvane --help 列出所有命令）</translation>
    </message>
    <message>
        <source>orvane recognize: %1: %2: the word named may be wrong</source>
        <translation>orvane recognize: %1：%2：识别出的命令词可能有误</translation>
    </message>
    <message>
        <source>%1 is neither a photograph nor a wave recording (%2)</source>
        <translation>%1 既不是照片也不是 wave 录音（%2）</translation>
    </message>
    <message>
        <source>the pane declined %1 (the device shows why)</source>
        <translation>面板拒绝了 %1（设备上显示原因）</translation>
    </message>
    <message>
        <source>cannot listen to %1: %2</source>
        <translation>无法监听 %1：%2</translation>
    </message>
    <message>
        <source>no session bus to find a running device on (%1)</source>
        <translation>没有会话总线，无法查找正在运行的设备（%1）</translation>
    </message>
    <message>
        <source>no running device answers as %1 (start trovik, or name another copy with --instance)</source>
        <translation>没有以 %1 应答的运行中设备（请启动 trovik，或用 --instance 指定另一个副本）</translation>
    </message>
    <message>
        <source>%1: larger than %2 MiB</source>
        <translation>%1：大于 %2 MiB</translation>
    </message>
    <message>
        <source>expected word indices from 0 to %1</source>
        <translation>应为从 0 到 %1 的命令词序号</translation>
    </message>
    <message>
        <source>longer than a manifest line (%1 bytes): %2</source>
        <translation>超过清单行的长度上限（%1 字节）：%2</translation>
    </message>
    <message>
        <source>expected 2 tab-separated columns (file, expected word), found %1</source>
        <translation>应为以制表符分隔的 2 列（文件、预期命令词），实际为 %1 列</translation>
    </message>
    <message>
        <source>the file column is empty</source>
        <translation>文件列为空</translation>
    </message>
    <message>
        <source>%1 is neither a word index 0-49 nor the pinyin of a command word</source>
        <translation>%1 既不是 0-49 的命令词序号，也不是某个命令词的拼音</translation>
    </message>
    <message>
        <source>lists no recordings</source>
        <translation>未列出任何录音</translation>
    </message>
    <message>
        <source>%1; the built-in voice templates are used instead</source>
        <translation>%1；改用内置语音模板</translation>
    </message>
</context>
</TS>
