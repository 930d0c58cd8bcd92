// `orvane recognize` and `orvane evaluate voice` answer with the table the device would use: the
// user's own when it is there and sound (marked as the device marks it), the built-in one when it
// is absent or damaged (saying why, as the device does), and the built-in one when --builtin asks.
// `orvane recognize` refuses what it cannot read, naming the file, and never waits on a FIFO given
// as the recording or as the table.
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/cli/orvane_run.h"
#include "tests/support/fifo.h"
#include "tests/voice/wave_fixtures.h"
#include "voice/template_table.h"

namespace orvane {
namespace {

using testing::CommandRun;
using testing::InFolder;
using testing::RunOrvane;
using testing::ScratchFolder;

enum class UserTable {
  kAbsent,
  kSound,
  kDamaged,
  kNamedButMissing,  // ORVANE_VOICE_TEMPLATES names a file that is not there
};

struct TableCase {
  const char* name;
  UserTable table;
  const char* option;  // the table option, or ""
  bool usersTable;     // whether the user's table answers
  bool refusal;        // whether stderr says the user's table was refused
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

// The user's folders in a scratch folder of the test's own, for the runs of one case.
class RecognizeWithTheUsersTable : public ::testing::TestWithParam<TableCase> {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
    unsetenv("ORVANE_VOICE_TEMPLATES");
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("ORVANE_VOICE_TEMPLATES");
  }
  std::string TablePath() const { return m_home.Path("orvane/voice_templates.bin"); }

  // A sound table unlike the built-in one: its records in reverse order, so that the template
  // index tells which table answered.
  void PutTable(UserTable table) {
    std::vector<uint8_t> bytes;
    TemplateTable reversed = BuiltInTemplateTable();
    std::reverse(reversed.begin(), reversed.end());
    switch (table) {
      case UserTable::kAbsent: return;
      case UserTable::kNamedButMissing: setenv("ORVANE_VOICE_TEMPLATES", m_home.Path("gone.bin").c_str(), 1); return;
      case UserTable::kSound: bytes = EncodeTemplateTable(reversed); break;
      case UserTable::kDamaged: bytes.assign(100, 'x'); break;
    }
    m_home.Write("orvane/voice_templates.bin", std::string(bytes.begin(), bytes.end()));
  }

  ScratchFolder m_home;
  ScratchFolder m_files;
};

TEST_P(RecognizeWithTheUsersTable, AsTheDeviceWould) {
  const TableCase& c = GetParam();
  PutTable(c.table);
  const std::string wave = m_files.Write("w.wav", testing::Wave16(16000, testing::ToneBurst(16000, 700, 4000, 8000)));
  // What the built-in table answers, asked for by name.
  const CommandRun builtIn = RunOrvane("recognize --builtin " + wave);
  ASSERT_EQ(builtIn.exitCode, 0) << builtIn.err;
  const QJsonObject expected = QJsonDocument::fromJson(QByteArray::fromStdString(builtIn.out)).object();
  const int builtInTemplate = expected["template"].toInt();

  const CommandRun run = RunOrvane("recognize " + std::string(c.option) + " " + wave);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  const std::string status = answer["status"].toString().toStdString();
  if (c.usersTable) {
    EXPECT_EQ(answer["template"].toInt(), kCommandTemplateCount - 1 - builtInTemplate);
    EXPECT_EQ(answer["templates"].toString().toStdString(), TablePath());
    EXPECT_TRUE(status.ends_with(" ] (我的语音)")) << status;
  } else {
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(answer["templates"].toString(), QStringLiteral("built-in"));
    EXPECT_TRUE(status.ends_with(" ]")) << status;
  }
  if (c.refusal) {
    const std::string named = c.table == UserTable::kDamaged ? TablePath() : m_home.Path("gone.bin");
    EXPECT_EQ(run.err.find("orvane recognize: " + named), 0u) << run.err;
    EXPECT_TRUE(run.err.ends_with("; the built-in voice templates are used instead\n")) << run.err;
  } else {
    EXPECT_EQ(run.err, "");
  }

  // The evaluation of the same recording answers with the same table.
  const std::string manifest = m_files.Write("list.tsv", "w.wav\t0\n");
  const CommandRun evaluation = RunOrvane("evaluate voice " + std::string(c.option) + " " + manifest);
  ASSERT_EQ(evaluation.exitCode, 0) << evaluation.err;
  const QJsonObject result = QJsonDocument::fromJson(QByteArray::fromStdString(evaluation.out)).object();
  EXPECT_EQ(result["templates"].toString(), answer["templates"].toString());
  EXPECT_EQ(evaluation.err.empty(), !c.refusal) << evaluation.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecognizeWithTheUsersTable,
    ::testing::Values(TableCase{"Absent", UserTable::kAbsent, "", false, false},
                      TableCase{"Present", UserTable::kSound, "", true, false},
                      TableCase{"Damaged", UserTable::kDamaged, "", false, true},
                      TableCase{"NamedButMissing", UserTable::kNamedButMissing, "", false, true},
                      TableCase{"BuiltInAskedFor", UserTable::kSound, "--builtin", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A table named on the command line is used or refused, never replaced; the two ways of naming a
// table do not go together.
TEST(RecognizeANamedTable, IsUsedOrRefused) {
  ScratchFolder folder;
  const std::string wave = folder.Write("w.wav", testing::Wave16(16000, testing::ToneBurst(16000, 700, 4000, 8000)));
  const std::string damaged = folder.Write("damaged.bin", std::string(100, 'x'));
  const CommandRun run = RunOrvane("recognize --templates " + damaged + " " + wave);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.find(damaged + ": "), 0u) << run.err;
  for (const std::string& args : {"--builtin --templates " + damaged + " " + wave, "--builtin --builtin " + wave,
                                 "--templates " + damaged + " --templates " + damaged + " " + wave}) {
    const CommandRun misused = RunOrvane("recognize " + args);
    EXPECT_EQ(misused.exitCode, 2) << args;
    EXPECT_EQ(misused.err, "usage: orvane recognize [--templates TABLE | --builtin] WAVE\n");
  }
}


// A recording the device does not analyse as it sounds is answered as the device answers it, with
// our warning on stderr; one it analyses as it sounds gets none.
TEST(RecognizeWarns, OfARecordingNotAnalysedAsItSounds) {
  ScratchFolder folder;
  const std::vector<int16_t> tone = testing::ToneBurst(16000, 700, 4000, 8000);
  const std::vector<int16_t> stereo = testing::EveryChannel(tone, 2);
  const std::pair<std::string, std::string> cases[] = {
      {folder.Write("mono.wav", testing::Wave16(16000, tone)), ""},
      {folder.Write("stereo.wav", testing::Wave16(16000, stereo, 2)), "2 channels at 16000 Hz"},
      {folder.Write("cd.wav", testing::Wave16(44100, stereo, 2)), "2 channels at 44100 Hz"},
  };
  for (const auto& [wave, form] : cases) {
    const CommandRun run = RunOrvane("recognize --builtin " + wave);
    EXPECT_EQ(run.exitCode, 0) << wave;
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object().contains("word")) << run.out;
    EXPECT_EQ(run.err, form.empty() ? "" : "orvane recognize: " + wave + ": " + form +
                                               ", but the device analyses one channel at 8000 or 16000 Hz: the "
                                               "word named may be wrong\n");
  }
}

struct Refusal {
  const char* name;
  std::string args;  // after "recognize"; @DIR@ stands for the scratch folder
  std::string err;   // all of stderr, @DIR@ for the scratch folder
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RecognizeRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(RecognizeRefuses, NamingTheFile) {
  const ScratchFolder folder;
  testing::MakeFifo(folder.Path("fifo.wav"));
  testing::MakeFifo(folder.Path("fifo.bin"));
  const CommandRun run = RunOrvane("recognize " + InFolder(GetParam().args, folder.path()));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, InFolder(GetParam().err, folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecognizeRefuses,
    ::testing::Values(Refusal{"FifoAsRecording", "@DIR@/fifo.wav", "Failed to load the file (@DIR@/fifo.wav)\n"},
                      Refusal{"FolderAsRecording", "@DIR@", "Failed to load the file (@DIR@)\n"},
                      Refusal{"MissingRecording", "@DIR@/none.wav", "Failed to load the file (@DIR@/none.wav)\n"},
                      Refusal{"FifoAsTable", "--templates @DIR@/fifo.bin @DIR@/fifo.wav",
                              "@DIR@/fifo.bin: not a regular file (a FIFO)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane
