// orvane: drives the device's core without a window.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <QtGlobal>

#include "cli/commands.h"
#include "cli/device_data.h"
#include "cli/translated.h"

namespace {

// A command as typed and the function that runs it. The function gets the arguments after the
// command's name, and what it returns becomes the exit code of the process.
struct Command {
  const char* name;
  int (*run)(int, char**);
};

// main looks commands up here, but the help is printed from kUsageLines, so a new command needs an
// entry in both. The two do not match one to one: evaluate is a single entry here and has three
// lines there, one for each form.
const Command kCommands[] = {
    {"keys", orvane::cli::RunKeys},       {"detect", orvane::cli::RunDetect},
    {"recognize", orvane::cli::RunRecognize}, {"evaluate", orvane::cli::RunEvaluate},
    {"enroll", orvane::cli::RunEnroll},   {"remote", orvane::cli::RunRemote},
    {"data", orvane::cli::RunData},
};

// A line of the help: the command line as typed (never translated) and what it does.
struct UsageLine {
  const char* synopsis;
  // Marked for translation in the table and looked up only when PrintUsage prints it. It may hold
  // line breaks; the indent of the further lines is added there and does not belong in the text.
  const char* what;
};

const UsageLine kUsageLines[] = {
    {orvane::cli::kKeysSynopsis,
     QT_TRANSLATE_NOOP("orvane", "press the device's keys; print the screen and status line")},
    {orvane::cli::kDetectSynopsis,
     QT_TRANSLATE_NOOP("orvane", "find the faces in a photograph (and the reference detector's)")},
    {orvane::cli::kRecognizeSynopsis,
     QT_TRANSLATE_NOOP("orvane", "name the command spoken in a recording (your table when you have one)")},
    {orvane::cli::kEvaluateVoiceSynopsis,
     QT_TRANSLATE_NOOP("orvane", "recognise the recordings a manifest lists; accuracy and confusions")},
    {orvane::cli::kEvaluateFacesSynopsis,
     QT_TRANSLATE_NOOP("orvane", "find the faces in every image of DIR; score them against the boxes")},
    {orvane::cli::kEvaluateMergeSynopsis,
     QT_TRANSLATE_NOOP("orvane", "join the results of the shards of one evaluation")},
    {orvane::cli::kEnrollSynopsis,
     QT_TRANSLATE_NOOP("orvane", "make a template table from recordings of your voice")},
    {orvane::cli::kRemoteSynopsis,
     QT_TRANSLATE_NOOP("orvane",
                       "drive a running trovik on the session bus: press keys, print\n"
                       "its screen, open a photograph or recording, save a picture of\n"
                       "the window, print a line per change of the screen")},
    {orvane::cli::kDataSynopsis,
     QT_TRANSLATE_NOOP("orvane", "which data files are in use; write the built-in ones; check a folder")},
};

// The column the explanations start at, below their command lines.
constexpr const char* kExplanationIndent = "                                   ";

// What each key of the device does; the key router decides it by the state it is in.
constexpr const char* kKeyHelp = QT_TRANSLATE_NOOP(
    "orvane",
    "Keys (one argument each, as on the device):\n"
    "  A ... Z  letters, upper case only: English letters, or pinyin to compose; in the cursor\n"
    "           menu Q, A, M and L move the caret a page up, a page down, left and up; in the\n"
    "           main menu Q closes the device\n"
    "  0 ... 9  digits; choose an entry of the numbered list (0 is the tenth) or of the main\n"
    "           menu; after #, 0 6 7 8 9 type ! , . : ? (full width in pinyin), and # 1\n"
    "           switches the letter case in English\n"
    "  #        prefix for the next key: # @ opens the main menu, # # the cursor menu, # 3 the\n"
    "           punctuation list, # 4 the symbol list; in a menu or a composition, cancel\n"
    "  @        switch between English and pinyin; next page of a list; right in the cursor menu\n"
    "  ^        space; previous page of a list; down in the cursor menu; # ^ in pinyin offers\n"
    "           the characters that can follow the text before the caret\n"
    "  %        backspace (in pinyin, takes back the last letter composed); # % a line break\n"
    "  =        close the device (in every state)\n"
    "  $F       the face pane: open a photograph and find its faces (declines without a window)\n"
    "  $V       the voice pane: open a recorded command word (declines without a window)\n"
    "While a pane is shown, any other key returns to the screen and does nothing else.\n"
    "A key script (--script) holds one key a line as above; blank lines are skipped, and a line\n"
    "that starts with # and holds more than the # is a comment (a lone # is the key #). A script\n"
    "may be of any length: it is played a key at a time.\n");

// Writes the bytes as they are. The key help contains % as a key name, which a printf format would
// take for a conversion.
void Print(FILE* to, const std::string& text) { std::fwrite(text.data(), 1, text.size(), to); }

// Writes the whole help to the given stream: the command table first, then the general options,
// then the keys. The caller picks the stream, as the same text serves both as an answer and as an
// error.
void PrintUsage(FILE* to) {
  using orvane::cli::Tr;
  orvane::cli::Tell(to, Tr("orvane", "usage: %1"), {"orvane COMMAND ARGS..."});
  for (const UsageLine& line : kUsageLines) {
    // The indent goes in after translation, so it follows the line breaks of the translated text,
    // however many there are. The search goes on from just behind the break it handled; the
    // inserted spaces hold no break, so each one is indented once.
    std::string what = Tr("orvane", line.what).toStdString();
    // Each line of the explanation in the column.
    for (size_t at = what.find('\n'); at != std::string::npos; at = what.find('\n', at + 1))
      what.insert(at + 1, kExplanationIndent);
    Print(to, "  orvane " + std::string(line.synopsis) + "\n" + kExplanationIndent + what + "\n");
  }
  Print(to, "  orvane --data DIR COMMAND ARGS...  " +
                Tr("orvane", "any command with DIR as its data folder (as ORVANE_DATA)").toStdString() + "\n");
  // The command lines of these two are short enough to share a line with their explanation; the
  // spaces are counted by hand to reach the column of kExplanationIndent.
  Print(to, "  orvane --help | -h               " + Tr("orvane", "show this help").toStdString() + "\n");
  Print(to, "  orvane --version                 " + Tr("orvane", "show the version").toStdString() + "\n\n");
  Print(to, Tr("orvane", kKeyHelp).toStdString());
}

}  // namespace

// Takes the data folder off the front first, so that help, version and the commands all work the
// same with or without it. Returns kUsageError for a missing or unknown command, 1 when the data
// folder is refused or memory runs out, and otherwise the command's own code.
int main(int argc, char** argv) {
  // The data folder is the run's, named before the command.
  if (argc >= 3 && std::strcmp(argv[1], "--data") == 0) {
    if (!orvane::cli::UseDataFolder(argv[2])) return 1;
    // The program's name moves up with the rest.
    argv[2] = argv[0];
    // For "orvane --data d keys A", argc goes from 5 to 3 and argv[1] is now "keys", so the code
    // below need not know about the option. This happens once: a second --data would be looked up
    // as a command.
    argc -= 2;
    argv += 2;
  }
  // Tested after the shift, so "orvane --data d" with nothing behind it ends here too. Help nobody
  // asked for goes to stderr with a failing code; with --help it goes to stdout and succeeds.
  if (argc < 2) {
    PrintUsage(stderr);
    return orvane::cli::kUsageError;
  }
  const char* name = argv[1];
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  if (std::strcmp(name, "--version") == 0) {
    std::printf("orvane %s\n", ORVANE_VERSION);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(name, c.name) != 0) continue;
    // Said, not left to abort: memory can run out on inputs of any size (a script typing more
    // text than the machine holds).
    try {
      // Both names are dropped, so a command finds its first own argument at argv[0]: for "orvane
      // keys A B" it gets a count of 2 and starts at "A".
      return c.run(argc - 2, argv + 2);
    } catch (const std::bad_alloc&) {
      // By now the command's own objects have been destroyed and their memory given back, which
      // leaves room to build this message.
      orvane::cli::Tell(stderr, orvane::cli::Tr("orvane", "orvane %1: out of memory"), {name});
      return 1;
    }
  }
  orvane::cli::Tell(stderr, orvane::cli::Tr("orvane", "orvane: unknown command '%1' (orvane --help lists the commands)"),
                    {name});
  return orvane::cli::kUsageError;
}
