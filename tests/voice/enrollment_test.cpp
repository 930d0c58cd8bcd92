/*
 * Checks enrolment, which turns a folder of recorded takes into a template table with four records
 * per word. The tests write synthetic takes to a scratch folder, run EnrolFolder, and inspect
 * which takes each word kept and used and which files were refused. The finished table is then
 * handed to RecognizeVoiceCommand through ActiveTemplates to show that it recognises takes it was
 * not built from. File names tie a take to its word, so the naming functions matter throughout.
 * CopyTake, which brings a single file into such a folder under the same checks, is tested near
 * the end.
 */
#include "voice/enrollment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/voice/enrolment_fixtures.h"
#include "voice/matcher.h"
#include "voice/voice_command.h"

namespace orvane {
namespace {

using namespace orvane::testing;

// A failure is recorded but the enrolment is returned all the same, so callers check sizes before
// they index into it.
Enrolment EnrolOrFail(const ScratchDir& dir, MissingWords missing = MissingWords::kKeepBuiltIn) {
  Enrolment enrolment;
  std::string error;
  EXPECT_TRUE(EnrolFolder(dir.path(), enrolment, error, missing)) << error;
  return enrolment;
}


struct TakesCase {
  int takes;
  std::vector<int> used;  // empty: any four distinct takes
  // How many takes of each word are held out in turn and tried against the rest. It is 0 for a
  // single take, since holding it out leaves nothing to compare with.
  int leaveOneOutTried;
};

class EnrolFromTakes : public ::testing::TestWithParam<TakesCase> {};

TEST_P(EnrolFromTakes, StoresFourTakesOfEveryWord) {
  ScratchDir dir;
  WriteTakes(dir, GetParam().takes);
  const Enrolment enrolment = EnrolOrFail(dir);
  EXPECT_TRUE(enrolment.refused.empty());
  EXPECT_TRUE(enrolment.WordsWithoutTakes().empty());
  ASSERT_EQ(enrolment.table.size(), static_cast<size_t>(kCommandTemplateCount));
  ASSERT_EQ(enrolment.words.size(), static_cast<size_t>(kCommandWordCount));
  for (const EnrolledWord& word : enrolment.words) {
    ASSERT_EQ(word.takes.size(), static_cast<size_t>(GetParam().takes));
    if (GetParam().used.empty()) {
      // With more than four takes the choice depends on how they compare, so only its form is
      // checked: four different takes in ascending order.
      EXPECT_EQ(std::set<int>(word.used.begin(), word.used.end()).size(), 4u);
      EXPECT_TRUE(std::is_sorted(word.used.begin(), word.used.end()));
    } else {
      EXPECT_EQ(word.used, GetParam().used);
    }
    EXPECT_EQ(word.leaveOneOutTried, GetParam().leaveOneOutTried);
    // Records 4w .. 4w + 3 hold the used takes' frames exactly, zero beyond.
    for (int slot = 0; slot < kTemplatesPerWord; ++slot) {
      // Records are grouped by word: slot 2 of word 9 is record 9 * 4 + 2 = 38.
      const CommandTemplate& record = enrolment.table[word.wordIndex * kTemplatesPerWord + slot];
      // used holds indexes into takes, and one take may fill several slots: with two takes the
      // slots read 0, 1, 0, 1.
      const EnrolmentTake& take = word.takes[word.used[slot]];
      EXPECT_EQ(record.wordIndex, word.wordIndex);
      EXPECT_EQ(record.frameCount, static_cast<int32_t>(take.frameCount));
      // File numbers start at 1 and indexes at 0, so take 0 is the file ending in _1. This relies
      // on name order matching number order, which holds up to nine takes; _10 would sort before
      // _2.
      EXPECT_EQ(take.file, TakeFileName(word.wordIndex, std::to_string(word.used[slot] + 1)));
      ASSERT_EQ(take.features.values.size(), take.frameCount * kBandsPerFrame);
      EXPECT_EQ(0, std::memcmp(record.values, take.features.values.data(), take.features.values.size()));
      // The rest of the fixed-size record must be zero, so equal takes give equal bytes.
      EXPECT_TRUE(std::all_of(record.values + take.features.values.size(), std::end(record.values),
                              [](uint8_t v) { return v == 0; }));
    }
  }
}

TEST_P(EnrolFromTakes, TheTableRecognisesAFreshTakeOfEachWord) {
  ScratchDir dir, fresh;
  WriteTakes(dir, GetParam().takes);
  const Enrolment enrolment = EnrolOrFail(dir);
  ActiveTemplates templates;
  templates.table = enrolment.table;
  templates.source = TemplateSource::kUser;
  int recognised = 0, leaveOneOut = 0;
  for (int w = 0; w < kCommandWordCount; ++w) {
    WaveClip clip;
    VoiceCommandResult result;
    // Written to a folder of its own and after enrolment, so the take under test cannot be among
    // the templates.
    const std::string path = fresh.Write("take.wav", Wave16(kTakeRate, WordTake(w, 7)));
    ASSERT_EQ(RecognizeVoiceCommand(clip, path, VoicePlayback::kSilent, templates, result), VoiceOutcome::kRecognized);
    recognised += result.wordIndex == w;
    leaveOneOut += enrolment.words[w].leaveOneOutRecognised;
  }
  EXPECT_EQ(recognised, kCommandWordCount);
  // Every held-out take must be recognised: with four takes a word has to score four out of four.
  EXPECT_EQ(leaveOneOut, GetParam().leaveOneOutTried * kCommandWordCount);
}

// One take is repeated in all four slots, two alternate, four are used as they are, and six leave
// the choice to enrolment.
INSTANTIATE_TEST_SUITE_P(Takes, EnrolFromTakes,
                         ::testing::Values(TakesCase{1, {0, 0, 0, 0}, 0}, TakesCase{2, {0, 1, 0, 1}, 2},
                                           TakesCase{4, {0, 1, 2, 3}, 4}, TakesCase{6, {}, 6}),
                         [](const auto& info) { return std::to_string(info.param.takes) + "Takes"; });

TEST(Enrolment, OfSixTakesKeepsTheFourThatRecogniseTheOthers) {
  ScratchDir dir;
  WriteTakes(dir, 4);
  // Word 9 gets two more takes that sound like word 10: they recognise none
  // of word 9's own takes, so they are the two left out.
  dir.Write(TakeFileName(9, "0a"), Wave16(kTakeRate, WordTake(10, 5)));
  // The names 0a and 0b sort before 1, so the two strangers become takes 0 and 1 and push the
  // word's own takes to 2 to 5, the indexes expected below.
  dir.Write(TakeFileName(9, "0b"), Wave16(kTakeRate, WordTake(10, 6)));
  const Enrolment enrolment = EnrolOrFail(dir);
  const EnrolledWord& word = enrolment.words[9];
  ASSERT_EQ(word.takes.size(), 6u);
  EXPECT_EQ(word.takes[0].file, "chengxu_0a.wav");  // file-name order
  EXPECT_EQ(word.used, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(word.leaveOneOutTried, 6);
  // All six takes are tried, but the two that sound like word 10 are not expected to count for
  // word 9, which leaves at most four.
  EXPECT_LE(word.leaveOneOutRecognised, 4);
}

TEST(Enrolment, RefusesWhatCannotBeATemplateAndSaysWhy) {
  ScratchDir dir;
  // One good take per word keeps each word usable, so whatever is refused below comes from the
  // added files alone.
  WriteTakes(dir, 1);
  std::vector<int16_t> silence(kTakeRate, 0);
  dir.Write("bangzhu_8bit.wav",
            Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, 8)) + Chunk("data", std::string(8000, '\x90'))));
  dir.Write("bangzhu_quiet.wav", Wave16(kTakeRate, silence));
  dir.Write("bangzhu_broken.wav", "RIFF....WAVE");
  dir.Write("bangzhu_long.wav", Wave16(kTakeRate, WordTake(0, 0, 2.5)));
  dir.Write("bangzhu_stereo.wav", Wave16(kTakeRate, EveryChannel(WordTake(0, 1), 2), 2));
  dir.Write("bangzhu_cd.wav", Wave16(44100, WordTake(0, 2)));
  dir.Write("hello_1.wav", Wave16(kTakeRate, WordTake(0, 0)));
  dir.Write("notes.txt", "not a take");
  // Neither this folder, despite its .wav name, nor notes.txt appears in the expected list: they
  // are passed over without being reported as refused takes.
  std::filesystem::create_directory(dir.path() + "/old.wav");
  const Enrolment enrolment = EnrolOrFail(dir);

  std::vector<std::pair<std::string, std::string>> refused;
  for (const RefusedTake& r : enrolment.refused) refused.emplace_back(r.file, r.reason);
  // Listed in file-name order, the order in which refusals are reported.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"bangzhu_8bit.wav", "not 16-bit (8-bit samples)"},
      {"bangzhu_broken.wav", "not a readable PCM wave file"},
      {"bangzhu_cd.wav", "1 channel at 44100 Hz, but the device analyses one channel at 8000 or 16000 Hz "
                         "(convert it to one channel at 16000 Hz)"},
      {"bangzhu_long.wav", "speech too long for a template: "},
      {"bangzhu_quiet.wav", "no speech found"},
      {"bangzhu_stereo.wav", "2 channels at 16000 Hz, but the device analyses one channel at 8000 or 16000 Hz "
                             "(convert it to one channel at 16000 Hz)"},
      {"hello_1.wav", "name matches no word (<pinyin>_<anything>.wav)"},
  };
  ASSERT_EQ(refused.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(refused[i].first, expected[i].first);
    // Only the start of each reason is compared, because some go on with details after the
    // expected words, as the too-long one does after its colon.
    EXPECT_EQ(refused[i].second.substr(0, expected[i].second.size()), expected[i].second) << refused[i].second;
  }
  // The refused files take no part: word 0 keeps its one take.
  EXPECT_EQ(enrolment.words[0].takes.size(), 1u);
  EXPECT_EQ(enrolment.table.size(), static_cast<size_t>(kCommandTemplateCount));
}

TEST(Enrolment, AWordWithoutUsableTakesGivesNoTable) {
  ScratchDir dir;
  WriteTakes(dir, 2, /*without=*/7);
  // The silent file is refused and so does not take word 7 off the list of words without takes.
  // Under kRefuse that one word is enough to withhold the whole table.
  dir.Write("charu_quiet.wav", Wave16(kTakeRate, std::vector<int16_t>(kTakeRate, 0)));
  const Enrolment enrolment = EnrolOrFail(dir, MissingWords::kRefuse);
  EXPECT_EQ(enrolment.WordsWithoutTakes(), std::vector<int>{7});
  EXPECT_TRUE(enrolment.table.empty());
  EXPECT_EQ(enrolment.refused.size(), 1u);
  // The other words still report their takes.
  EXPECT_EQ(enrolment.words[8].takes.size(), 2u);
}

// Enrolment of some of the words: the table keeps the built-in templates of the
// words without a usable take, or is not made, as the caller asks.
struct PartialCase {
  const char* name;
  std::vector<int> words;  // the words with takes
  MissingWords missing;
  bool table;  // whether a table is made
};

void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.name; }

class PartialEnrolment : public ::testing::TestWithParam<PartialCase> {};

TEST_P(PartialEnrolment, KeepsTheBuiltInTemplatesOfTheOtherWordsOrRefuses) {
  const PartialCase& c = GetParam();
  ScratchDir dir;
  for (int w : c.words)
    for (int t = 0; t < 2; ++t) dir.Write(TakeFileName(w, std::to_string(t + 1)), Wave16(kTakeRate, WordTake(w, t)));
  Enrolment enrolment;
  std::string error;
  ASSERT_TRUE(EnrolFolder(dir.path(), enrolment, error, c.missing)) << error;
  // With takes for three words, all the others must be listed; with none, every word is.
  EXPECT_EQ(enrolment.WordsWithoutTakes().size(), kCommandWordCount - c.words.size());
  if (!c.table) {
    EXPECT_TRUE(enrolment.table.empty());
    return;
  }
  ASSERT_EQ(enrolment.table.size(), static_cast<size_t>(kCommandTemplateCount));
  const TemplateTable builtIn = BuiltInTemplateTable();
  for (const EnrolledWord& word : enrolment.words) {
    const bool enrolled = std::find(c.words.begin(), c.words.end(), word.wordIndex) != c.words.end();
    // A word that keeps its built-in templates reports no used takes, while an enrolled one fills
    // all four slots even from two takes.
    EXPECT_EQ(word.used.size(), enrolled ? 4u : 0u);
    for (int slot = 0; slot < kTemplatesPerWord; ++slot) {
      const int record = word.wordIndex * kTemplatesPerWord + slot;
      const CommandTemplate& got = enrolment.table[record];
      EXPECT_EQ(got.wordIndex, word.wordIndex);
      // Compares the whole value array, padding included, so a record kept from the built-in table
      // must match it byte for byte.
      const bool sameAsBuiltIn = got.frameCount == builtIn[record].frameCount &&
                                 std::memcmp(got.values, builtIn[record].values, sizeof got.values) == 0;
      // Works both ways: records of the other words must equal the built-in ones, and records of
      // enrolled words must differ from them.
      EXPECT_EQ(sameAsBuiltIn, !enrolled) << "record " << record;
      if (enrolled) {
        EXPECT_EQ(got.frameCount, static_cast<int32_t>(word.takes[word.used[slot]].frameCount));
      }
    }
  }
  // The table recognises a fresh take of each enrolled word.
  ActiveTemplates templates;
  templates.table = enrolment.table;
  templates.source = TemplateSource::kUser;
  for (int w : c.words) {
    WaveClip clip;
    VoiceCommandResult result;
    // Shares the folder with the takes, which does no harm because enrolment has already finished.
    const std::string path = dir.Write("fresh.wav", Wave16(kTakeRate, WordTake(w, 7)));
    ASSERT_EQ(RecognizeVoiceCommand(clip, path, VoicePlayback::kSilent, templates, result), VoiceOutcome::kRecognized);
    EXPECT_EQ(result.wordIndex, w);
    EXPECT_EQ(enrolment.words[w].leaveOneOutTried, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialEnrolment,
    ::testing::Values(PartialCase{"ThreeWordsKeepBuiltIn", {3, 17, 40}, MissingWords::kKeepBuiltIn, true},
                      PartialCase{"ThreeWordsRefused", {3, 17, 40}, MissingWords::kRefuse, false},
                      // A table of none of the user's takes would only copy the built-in one.
                      PartialCase{"NoWordKeepBuiltIn", {}, MissingWords::kKeepBuiltIn, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Enrolment, AFolderThatCannotBeListedIsAnError) {
  Enrolment enrolment;
  std::string error;
  // False is kept for a folder that cannot be read. Unusable files inside a readable folder still
  // give true and are listed in refused.
  EXPECT_FALSE(EnrolFolder("/nonexistent/takes", enrolment, error, MissingWords::kKeepBuiltIn));
  EXPECT_NE(error.find("/nonexistent/takes"), std::string::npos);
}

// A take from a file is checked as a take in the folder is, and kept as recorded: one channel,
// 16-bit, at its own rate, the samples as they were (not as the analysis rescales them), nothing
// but the format and the samples.
TEST(CopyTake, KeepsWhatEnrolmentWouldTakeAsRecorded) {
  ScratchDir from, takes;
  const std::vector<int16_t> quiet = WordTake(5, 0, 0.5);
  std::vector<int16_t> soft;
  // A quarter of the loudness, so that a copy rescaled for analysis would differ from the recorded
  // samples.
  for (int16_t s : quiet) soft.push_back(static_cast<int16_t>(s / 4));
  // The LIST chunk between format and samples must be dropped: the kept file has to equal a plain
  // 8000 Hz wave of the same samples byte for byte.
  const std::string withList = Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("LIST", "INFOjunk") +
                                                Chunk("data", Samples16(soft)));
  const std::string source = from.Write("any name.wav", withList);
  std::string why;
  ASSERT_EQ(CopyTake(source, takes.path() + "/bili_1.wav", why), TakeCopy::kKept) << why;
  std::ifstream kept(takes.path() + "/bili_1.wav", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), Wave16(8000, soft));

  const std::string stereo = from.Write("stereo.wav", Wave16(kTakeRate, EveryChannel(WordTake(5, 1), 2), 2));
  EXPECT_EQ(CopyTake(stereo, takes.path() + "/bili_2.wav", why), TakeCopy::kRefused);
  EXPECT_EQ(why.rfind("2 channels at 16000 Hz, but the device analyses one channel", 0), 0u) << why;
  // A refused copy leaves nothing at its destination, so the same name is free for the good take
  // below.
  EXPECT_FALSE(std::filesystem::exists(takes.path() + "/bili_2.wav"));

  // A take enrolment would use is the take enrolment uses.
  const std::string good = from.Write("good.wav", Wave16(kTakeRate, WordTake(5, 2)));
  EXPECT_EQ(CopyTake(good, takes.path() + "/bili_2.wav", why), TakeCopy::kKept) << why;
  // The folder now holds both kept copies, and enrolment must accept the two of them, the 8000 Hz
  // one included.
  const Enrolment enrolment = EnrolOrFail(takes);
  EXPECT_EQ(enrolment.words[5].takes.size(), 2u);
  EXPECT_TRUE(enrolment.refused.empty());

  // The source is good and only the destination folder is absent, so the result differs from
  // kRefused and the reason gives the target path with the system's message.
  EXPECT_EQ(CopyTake(good, takes.path() + "/gone/bili_3.wav", why), TakeCopy::kNotWritten);
  EXPECT_NE(why.find(takes.path() + "/gone/bili_3.wav: cannot be written: No such file or directory"),
            std::string::npos)
      << why;
}

TEST(TakeFileNames, NameTheWordByItsPinyin) {
  EXPECT_EQ(TakeFileName(0, "1"), "bangzhu_1.wav");
  EXPECT_EQ(TakeFileName(49, "x"), "ziti_x.wav");
  // The word is whatever stands before the first underscore, so shitu_a_b.wav belongs to shitu.
  // Case is ignored in both pinyin and extension, but the pinyin must match in full: bangzh gives
  // -1, meaning no word, as do a missing prefix and another extension.
  const std::pair<const char*, int> cases[] = {
      {"bangzhu_1.wav", 0}, {"BangZhu_take 2.WAV", 0}, {"ziti.wav", 49},    {"shitu_a_b.wav", 33},
      {"bangzhu_1.mp3", -1}, {"bangzh_1.wav", -1},     {"_1.wav", -1},      {".wav", -1},
  };
  for (const auto& [name, word] : cases) EXPECT_EQ(WordOfTakeFile(name), word) << name;
}

}  // namespace
}  // namespace orvane
