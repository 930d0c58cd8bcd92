<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CTrovikAboutDlg</name>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CTrovikDlg</name>
    <message>
        <source>%1 – %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Larger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Smaller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;100 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1&amp;50 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;200 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;300 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device &amp;Properties…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Train my &amp;voice…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceTrainingDialog</name>
    <message>
        <source>… and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Train my voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Say each word after pressing Record; recording stops when you fall silent, or after two seconds. Or take the recordings from wave files, 16-bit, one channel at 16000 Hz (or 8000 Hz): From files adds takes of the word shown, From a folder adds each file named &lt;pinyin&gt;_&lt;anything&gt;.wav to its word. Two or more takes of a word recognise better than one; the words you leave without a take keep the built-in templates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From &amp;files…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From a f&amp;older…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Build my table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neither XDG_DATA_HOME nor HOME is set: there is nowhere to keep your takes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the folder cannot be made: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word %1 of %2 · takes of this word: %3 · words with a take: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without a take, this word keeps its built-in templates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can take the recordings from wave files instead: From files… or From a folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording take %1: say the word now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was heard: speak closer to the microphone and record again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take %1 kept (%2 s); it plays back now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is where your takes are kept already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no wave file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the name matches no word (&lt;pinyin&gt;_&lt;anything&gt;.wav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes kept from files: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files not taken (%1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rest were not taken: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wave files (*.wav *.WAV)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder of takes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No word has a usable take yet: there is no table to write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes not used (%1):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your table is made: %1. The voice pane answers with it from now on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each take recognised with itself left out: %1 of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words without a usable take, which keep their built-in templates (%1): %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Workbench</name>
    <message>
        <source>Stop &amp;recording keys to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Record keys…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop r&amp;eplaying %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;eplay keys…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save screenshot…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy screen te&amp;xt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload &amp;data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>recording keys to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replaying %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
