// Key scripts: what reads as a key, what as a comment, what is refused (quoting at most the start of
// a line, however long), the files pane keys name, and that what a recorder writes reads back as
// the same keys and files.
#include "textentry/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace orvane {
namespace {

using testing::ScratchFolder;

// The keys of a script's steps.
std::vector<std::string> KeysOf(const std::vector<KeyStep>& steps) {
  std::vector<std::string> keys;
  for (const KeyStep& step : steps) keys.push_back(step.key);
  return keys;
}

// The script written to a file and read back as a device reads it.
bool Read(const std::string& text, std::vector<std::string>& keys, KeyScriptError& error) {
  const ScratchFolder folder;
  std::vector<KeyStep> steps;
  const bool read = ReadKeyScript(folder.Write("session.keys", text), steps, error);
  keys = KeysOf(steps);
  return read;
}

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<std::string> keys;
};

class KeyScriptReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(KeyScriptReads, TheKeysOfTheScript) {
  std::vector<std::string> keys;
  KeyScriptError error;
  ASSERT_TRUE(Read(GetParam().text, keys, error)) << error.line << ": " << error.message;
  EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptReads,
    ::testing::Values(
        ReadCase{"Empty", "", {}},
        ReadCase{"OneKeyPerLine", "H\nI\n", {"H", "I"}},
        ReadCase{"NoFinalNewline", "H\nI", {"H", "I"}},
        ReadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBFH\nI\n", {"H", "I"}},
        ReadCase{"CrLfAndBlanksAround", "  H \r\n\tI\t\r\n", {"H", "I"}},
        ReadCase{"BlankLinesSkipped", "\n\nA\n   \n\nB\n", {"A", "B"}},
        ReadCase{"LoneHashIsTheKey", "#\n@\n  #  \n", {"#", "@", "#"}},
        ReadCase{"CommentsOfEveryShape", "# a note\n#note\n##\n   # indented\nA\n#\t\n", {"A", "#"}},
        ReadCase{"EverySignAndPaneKey", "@\n^\n%\n=\n$F\n$V\n0\n9\nZ\n", {"@", "^", "%", "=", "$F", "$V", "0", "9", "Z"}},
        // Longer than a line a script holds, but a comment all the same.
        ReadCase{"LongCommentsSkipped", "A\n# " + std::string(100'000, 'x') + "\n  #" + std::string(9000, '\0') + "\nB\n",
                 {"A", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefuseCase {
  const char* name;
  std::string text;
  uint64_t line;
  std::string message;
};

class KeyScriptRefuses : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(KeyScriptRefuses, NamingTheLine) {
  std::vector<std::string> keys;
  KeyScriptError error;
  EXPECT_FALSE(Read(GetParam().text, keys, error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_EQ(error.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyScriptRefuses,
    ::testing::Values(RefuseCase{"LowerCaseLetter", "A\nb\n", 2, "unknown key 'b'"},
                      RefuseCase{"TwoKeysOnALine", "# keys\n\nA B\n", 3, "unknown key 'A B'"},
                      RefuseCase{"KeyWithTrailingComment", "A # first\n", 1, "unknown key 'A # first'"},
                      RefuseCase{"ControlBytesShownEscaped", "A\n\x01\x7f\n", 2, "unknown key '\\x01\\x7f'"},
                      RefuseCase{"PaneKeyLowerCase", "$f\n", 1, "unknown key '$f'"},
                      // However long the line, the message quotes its first 80 characters and says
                      // how long it was.
                      RefuseCase{"LongLineQuotedFromItsStart", "A\n" + std::string(10'485'760, 'A') + "\n", 2,
                                 "unknown key '" + std::string(80, 'A') + "'... (10485760 bytes)"},
                      RefuseCase{"LineOfNulBytes", std::string(1'000'000, '\0'), 1, [] {
                                   std::string message = "unknown key '";
                                   for (int i = 0; i < 80; ++i) message += "\\x00";
                                   return message + "'... (1000000 bytes)";
                                 }()},
                      RefuseCase{"BlanksThenALongKey", "\t  " + std::string(9000, '@'), 1,
                                 "unknown key '" + std::string(80, '@') + "'... (9000 bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyScript, WhatARecorderWritesReadsBackAsTheSameKeys) {
  const std::vector<std::string> keys = {"#", "@", "1", "Z", "H", "O", "#", "#", "$V", "="};
  const std::string header = KeyScriptComment("recorded on the device\n\nsecond line");
  EXPECT_EQ(header, "# recorded on the device\n##\n# second line\n");
  std::string text = header;
  for (const std::string& key : keys) text += KeyScriptLine(key);
  text += KeyScriptComment("");
  std::vector<std::string> read;
  KeyScriptError error;
  ASSERT_TRUE(Read(text, read, error)) << error.message;
  EXPECT_EQ(read, keys);
}

// A check of the whole script, then the keys: the same keys on the second pass.
TEST(KeyScript, ReadsTheKeysAgainAfterARewind) {
  const ScratchFolder folder;
  KeyScriptReader reader;
  ASSERT_TRUE(reader.Open(folder.Write("s.keys", "# two keys\nA\n\n#\n")));
  std::vector<std::string> passes[2];
  for (std::vector<std::string>& keys : passes) {
    KeyStep step;
    while (reader.Next(step)) keys.push_back(step.key);
    ASSERT_FALSE(reader.failed()) << reader.error().message;
    ASSERT_TRUE(reader.Rewind());
  }
  EXPECT_EQ(passes[0], (std::vector<std::string>{"A", "#"}));
  EXPECT_EQ(passes[1], passes[0]);
}

TEST(KeyScript, AFileThatCannotBeReadIsRefusedAsAWhole) {
  const ScratchFolder folder;
  std::vector<KeyStep> steps;
  KeyScriptError error;
  EXPECT_FALSE(ReadKeyScript(folder.path(), steps, error));
  EXPECT_EQ(error.line, 0u);
  EXPECT_EQ(error.fault, KeyScriptFault::kCannotRead);
  EXPECT_EQ(error.message, folder.path() + ": Is a directory");
}

// A pane key's line may name the file its pane opens: taken from beside the script unless the name
// is absolute, and there to be read when the script is.
TEST(KeyScript, PaneKeysNameTheirFilesBesideTheScript) {
  const ScratchFolder folder;
  const std::string photo = folder.Write("photo.jpg", "not looked into here");
  const std::string spaced = folder.Write("takes/a word.wav", "nor here");
  const std::string script = folder.Write("session.keys", "H\n$F photo.jpg\n$V\t takes/a word.wav  \n$F " + photo +
                                                              "\n$V\nI\n");
  std::vector<KeyStep> steps;
  KeyScriptError error;
  ASSERT_TRUE(ReadKeyScript(script, steps, error)) << error.line << ": " << error.message;
  const std::vector<KeyStep> expected = {{"H", ""}, {"$F", photo}, {"$V", spaced}, {"$F", photo}, {"$V", ""}, {"I", ""}};
  EXPECT_EQ(steps, expected);
}

TEST(KeyScript, AFileNamedThatCannotBeReadRefusesTheScriptAtItsLine) {
  const ScratchFolder folder;
  folder.Write("sub/x", "");
  const struct {
    const char* line;
    KeyScriptFault fault;
    std::string message;
  } cases[] = {
      {"$F missing.jpg", KeyScriptFault::kFileCannotOpen, folder.Path("missing.jpg") + ": No such file or directory"},
      {"$V sub", KeyScriptFault::kFileCannotOpen, folder.Path("sub") + ": Is a directory"},
      // Only a pane key names a file, and only after a blank.
      {"$Fphoto.jpg", KeyScriptFault::kUnknownKey, "unknown key '$Fphoto.jpg'"},
      {"A photo.jpg", KeyScriptFault::kUnknownKey, "unknown key 'A photo.jpg'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<KeyStep> steps;
    KeyScriptError error;
    EXPECT_FALSE(ReadKeyScript(folder.Write("s.keys", std::string("A\n") + c.line + "\nB\n"), steps, error));
    EXPECT_EQ(error.line, 2u);
    EXPECT_EQ(error.fault, c.fault);
    EXPECT_EQ(error.message, c.message);
  }
}

TEST(KeyScript, ARecordedFileLineReadsBackAndANameThatCannotStandOnALineIsNotWritten) {
  const ScratchFolder folder;
  folder.Write("my photo.jpg", "");
  const std::string line = KeyScriptFileLine("$F", "my photo.jpg");
  EXPECT_EQ(line, "$F my photo.jpg\n");
  std::vector<KeyStep> steps;
  KeyScriptError error;
  ASSERT_TRUE(ReadKeyScript(folder.Write("s.keys", line), steps, error)) << error.message;
  EXPECT_EQ(steps, (std::vector<KeyStep>{{"$F", folder.Path("my photo.jpg")}}));
  for (const char* name : {"two\nlines.jpg", "cr\r.jpg", " blank.jpg", "blank.jpg\t", ""})
    EXPECT_EQ(KeyScriptFileLine("$F", name), "") << name;
}

}  // namespace
}  // namespace orvane
