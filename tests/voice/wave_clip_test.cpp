/*
 * Checks how a clip reads a WAV file, how long a header says it lasts, and how playback holds the
 * audio device. Files are built from chunks, some of them broken on purpose, and a failed load
 * must leave the clip empty. The playback tests use a fake output that records its calls, so they
 * can check that an opened device is closed again by Stop, Release, a new load, a second Play or
 * the clip's destruction.
 */
#include "voice/wave_clip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/voice/fake_audio_output.h"
#include "tests/voice/wave_fixtures.h"
#include "voice/wave_header.h"

namespace orvane {
namespace {

using namespace orvane::testing;

// PCM, one channel, 16000 Hz, 16 bits. Together with the four samples below it forms the valid
// file that many of the load cases vary.
const std::string kFmt16 = Chunk("fmt ", FormatBody(1, 1, 16000, 16));
const std::string kData8 = Chunk("data", Samples16({1, -2, 3, -4}));

struct LoadCase {
  const char* name;
  std::string file;
  bool loads;
  // Counts the values of all channels, and has to be 0 for a file that is refused.
  uint32_t sampleCount;
};

// Lets gtest show a failing case by its name instead of by the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const LoadCase& c) { return os << c.name; }

class WaveLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(WaveLoad, LoadsOrRefuses) {
  ScratchDir dir;
  const LoadCase& c = GetParam();
  WaveClip clip;
  EXPECT_EQ(clip.Load(dir.Write("case.wav", c.file)), c.loads);
  EXPECT_EQ(clip.IsEmpty(), !c.loads);
  EXPECT_EQ(clip.SampleCount(), c.sampleCount);
  // Tag 1, plain PCM, is the one tag the cases expect to load, so a loaded clip must report it.
  if (c.loads) {
    EXPECT_EQ(clip.Format().formatTag, 1);
  }
}

// The count is the data size over the bytes in one value: 12 / 2 = 6 for stereo, 9 / 3 = 3 at 24
// bits. The format chunk must come before the data, since the reverse order is refused. Chunks of
// odd length are followed by a pad byte that has to be skipped. A data size larger than the file
// is refused, even one near the top of 32 bits, where adding an offset could wrap round.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveLoad,
    ::testing::Values(
        LoadCase{"plain_pcm16", Riff("WAVE", kFmt16 + kData8), true, 4},
        LoadCase{"data_before_fmt", Riff("WAVE", kData8 + kFmt16), false, 0},
        LoadCase{"long_fmt_with_extra_size",
                 Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 16000, 16) + U16(22) + std::string(22, 'x')) + kData8),
                 true, 4},
        LoadCase{"odd_chunk_padded_before_data",
                 Riff("WAVE", kFmt16 + Chunk("LIST", "odd") + kData8), true, 4},
        LoadCase{"extensible_tag", Riff("WAVE", Chunk("fmt ", FormatBody(0xFFFE, 1, 16000, 16)) + kData8), false, 0},
        LoadCase{"float_tag", Riff("WAVE", Chunk("fmt ", FormatBody(3, 1, 16000, 32)) + kData8), false, 0},
        LoadCase{"adpcm_tag", Riff("WAVE", Chunk("fmt ", FormatBody(2, 1, 16000, 4)) + kData8), false, 0},
        LoadCase{"stereo_counts_every_channel",
                 Riff("WAVE", Chunk("fmt ", FormatBody(1, 2, 16000, 16)) + Chunk("data", std::string(12, '\1'))),
                 true, 6},
        LoadCase{"eight_bit", Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, 8)) + Chunk("data", "abcde")),
                 true, 5},
        LoadCase{"twenty_four_bit",
                 Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, 24)) + Chunk("data", std::string(9, '\0'))),
                 true, 3},
        LoadCase{"four_bit_pcm_refused",
                 Riff("WAVE", Chunk("fmt ", FormatBody(1, 1, 8000, 4)) + Chunk("data", "ab")), false, 0},
        LoadCase{"short_data_chunk",
                 Riff("WAVE", kFmt16 + ChunkClaiming("data", 100, std::string(10, '\0'))), false, 0},
        LoadCase{"huge_data_size_field",
                 Riff("WAVE", kFmt16 + ChunkClaiming("data", 0xFFFFFFF0u, std::string(10, '\0'))), false, 0},
        LoadCase{"no_data_chunk", Riff("WAVE", kFmt16), false, 0},
        LoadCase{"not_wave_form", Riff("AVI ", kFmt16 + kData8), false, 0},
        LoadCase{"wave_after_other_riff", Riff("AVI ", "") + Riff("WAVE", kFmt16 + kData8), true, 4},
        LoadCase{"truncated_header", std::string("RIFF\x10"), false, 0},
        LoadCase{"empty_file", std::string(), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaveClipLoad, KeepsFormatAndBytes) {
  ScratchDir dir;
  WaveClip clip;
  ASSERT_TRUE(clip.Load(dir.Write("a.wav", Wave16(22050, {100, -100, 32767}))));
  EXPECT_EQ(clip.Format().samplesPerSec, 22050u);
  EXPECT_EQ(clip.Format().bitsPerSample, 16);
  EXPECT_EQ(clip.DataSize(), 6u);
  // 22050 / 100 is 220.5, and the step is cut to whole samples.
  EXPECT_EQ(clip.AnalysisStep(), 220u);
  EXPECT_EQ(clip.Sample(1), -100);
  EXPECT_EQ(clip.Sample(2), 32767);
}

TEST(WaveClipLoad, FailedLoadLeavesNothingOfThePreviousClip) {
  ScratchDir dir;
  WaveClip clip;
  ASSERT_TRUE(clip.Load(dir.Write("a.wav", Wave16(8000, {1, 2, 3}))));
  // A missing file is enough to empty the clip: the old samples are not kept as a fallback.
  EXPECT_FALSE(clip.Load(dir.path() + "/missing.wav"));
  EXPECT_TRUE(clip.IsEmpty());
  EXPECT_EQ(clip.SampleCount(), 0u);
}

TEST(WaveClipLoad, PathsOverTheDeviceLimitAreRefused) {
  ScratchDir dir;
  // Nest folders until the file's path is exactly 259 and then 260 bytes long.
  std::string folder = dir.path();
  // Each round adds 11 bytes and the loop ends at 220 or just above, which leaves room for a file
  // name of ordinary length within the limit.
  while (folder.size() < 220) {
    folder += "/dddddddddd";
    std::filesystem::create_directory(folder);
  }
  std::string base = folder + "/";
  // Fills the path up to exactly kMaxWavePathLength. The folder must be shorter than that, or the
  // unsigned subtraction would wrap.
  std::string fits = base + std::string(kMaxWavePathLength - base.size(), 'f');
  std::string tooLong = fits + "g";
  // Both files really exist, so the second load can fail only because of the length of its path.
  for (const std::string& p : {fits, tooLong}) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::string bytes = Wave16(8000, {1, 2});
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  WaveClip clip;
  EXPECT_TRUE(clip.Load(fits));
  EXPECT_FALSE(clip.Load(tooLong));
  // The refused path also dropped the clip loaded from the first one.
  EXPECT_TRUE(clip.IsEmpty());
}

TEST(WaveHeader, ReadsFormatAndDataSizeWithoutTheSamples) {
  ScratchDir dir;
  WaveHeader header;
  ASSERT_TRUE(ReadWaveHeader(dir.Write("a.wav", Wave16(22050, {100, -100, 32767}, 1)), header));
  EXPECT_EQ(header.format.samplesPerSec, 22050u);
  EXPECT_EQ(header.format.bitsPerSample, 16);
  // The size is in bytes: three samples of two bytes each.
  EXPECT_EQ(header.dataSize, 6u);
  // What Load refuses, the header refuses too.
  for (const std::string& file : {std::string("not a wave"), Riff("WAVE", kFmt16),
                                  Riff("WAVE", kFmt16 + ChunkClaiming("data", 100, std::string(10, '\0')))})
    EXPECT_FALSE(ReadWaveHeader(dir.Write("b.wav", file), header));
}

struct DurationCase {
  uint32_t rate;
  uint16_t channels;
  uint16_t bits;
  uint32_t dataSize;
  // True only above ten seconds; exactly ten is false.
  bool longerThanTen;
};

class WaveDuration : public ::testing::TestWithParam<DurationCase> {};

TEST_P(WaveDuration, CountsFramesOfEveryChannelAtTheRate) {
  // The header is filled in by hand, as the duration depends on these four fields and needs no
  // file.
  const DurationCase& c = GetParam();
  WaveHeader header;
  header.format.samplesPerSec = c.rate;
  header.format.channels = c.channels;
  header.format.bitsPerSample = c.bits;
  header.dataSize = c.dataSize;
  EXPECT_EQ(LastsLongerThan(header, 10), c.longerThanTen);
}

// Playing time is data size / (channels x bytes per value) / rate: 320000 / 4 / 8000 is exactly 10
// seconds and so not longer, while 22 / 2 / 1 is 11. With the largest size and rate the result is
// about half a second. Ten times that rate no longer fits in 32 bits.
INSTANTIATE_TEST_SUITE_P(Headers, WaveDuration,
                         ::testing::Values(DurationCase{8000, 1, 16, 160000, false},   // exactly 10 s
                                           DurationCase{8000, 1, 16, 160002, true},    // one sample more
                                           DurationCase{8000, 2, 16, 320000, false},   // stereo, 10 s
                                           DurationCase{8000, 2, 16, 320004, true},
                                           DurationCase{44100, 1, 8, 441001, true},
                                           DurationCase{44100, 1, 24, 1323000, false},
                                           DurationCase{8000, 0, 16, 160002, true},    // no channels: one stream
                                           DurationCase{0, 1, 16, 0xFFFFFFFFu, false},  // no rate: no length
                                           DurationCase{1, 1, 16, 22, true},
                                           DurationCase{0xFFFFFFFFu, 1, 16, 0xFFFFFFFFu, false}));

class WaveClipPlay : public ::testing::Test {
 protected:
  void SetUp() override { m_path = m_dir.Write("a.wav", Wave16(16000, {10, -20, 30})); }
  ScratchDir m_dir;
  std::string m_path;
  // Belongs to the fixture, so it outlives the clips that the tests create locally and that use it
  // in their destructors.
  FakeAudioOutput m_output;
};

TEST_F(WaveClipPlay, QueuesTheWholeBufferWithItsFormat) {
  WaveClip clip(&m_output);
  ASSERT_TRUE(clip.Load(m_path));
  EXPECT_TRUE(clip.Play());
  EXPECT_TRUE(clip.IsPlaying());
  EXPECT_EQ(m_output.format.samplesPerSec, 16000u);
  // The output gets the sample bytes exactly as the clip holds them, with the format passed
  // separately.
  EXPECT_EQ(m_output.played, std::vector<uint8_t>(clip.Data(), clip.Data() + clip.DataSize()));
  clip.Stop();
  EXPECT_FALSE(clip.IsPlaying());
  EXPECT_EQ(m_output.closes, 1);
}

TEST_F(WaveClipPlay, NoDeviceMeansFalse) {
  // There are two ways to have no device: an output that fails to open, and a clip built without
  // one. Play answers false to both, and loading works in either case.
  m_output.openResult = false;
  WaveClip clip(&m_output);
  ASSERT_TRUE(clip.Load(m_path));
  EXPECT_FALSE(clip.Play());
  EXPECT_FALSE(clip.IsPlaying());
  WaveClip withoutOutput;
  ASSERT_TRUE(withoutOutput.Load(m_path));
  EXPECT_FALSE(withoutOutput.Play());
}

TEST_F(WaveClipPlay, FailedWriteClosesTheDevice) {
  m_output.writeResult = false;
  WaveClip clip(&m_output);
  ASSERT_TRUE(clip.Load(m_path));
  EXPECT_FALSE(clip.Play());
  EXPECT_FALSE(clip.IsPlaying());
  // The device is already open when the write fails, so Play has to close it itself before it
  // returns false.
  EXPECT_EQ(m_output.calls, (std::vector<std::string>{"open", "write", "close"}));
}

TEST_F(WaveClipPlay, EmptyClipDoesNotPlay) {
  WaveClip clip(&m_output);
  EXPECT_FALSE(clip.Play());
  // Emptiness is checked before the device is touched.
  EXPECT_EQ(m_output.opens, 0);
}

TEST_F(WaveClipPlay, LoadingAgainStopsThePlaybackFirst) {
  WaveClip clip(&m_output);
  ASSERT_TRUE(clip.Load(m_path));
  ASSERT_TRUE(clip.Play());
  // Even a load that fails stops what is playing before it touches the file.
  EXPECT_FALSE(clip.Load(m_dir.path() + "/missing.wav"));
  // Exactly one close: the failed load must stop the playback once and not again while clearing
  // the clip.
  EXPECT_EQ(m_output.closes, 1);
  EXPECT_FALSE(clip.IsPlaying());
}

TEST_F(WaveClipPlay, ReleaseAndDestructionStopThePlayback) {
  {
    // The inner scope destroys the clip before the last check, so the second close can be traced
    // to the destructor.
    WaveClip clip(&m_output);
    ASSERT_TRUE(clip.Load(m_path));
    ASSERT_TRUE(clip.Play());
    clip.Release();
    EXPECT_EQ(m_output.closes, 1);
    EXPECT_TRUE(clip.IsEmpty());
    // Release dropped the samples but the clip remains usable, so it has to load again before it
    // can play.
    ASSERT_TRUE(clip.Load(m_path));
    ASSERT_TRUE(clip.Play());
  }
  EXPECT_EQ(m_output.closes, 2);
}

TEST_F(WaveClipPlay, PlayingTwiceClosesTheFirstPlayback) {
  WaveClip clip(&m_output);
  ASSERT_TRUE(clip.Load(m_path));
  ASSERT_TRUE(clip.Play());
  ASSERT_TRUE(clip.Play());
  EXPECT_EQ(m_output.opens, 2);
  // The second Play closes the first playback before opening anew. The second one is still running
  // here and is closed when the clip is destroyed.
  EXPECT_EQ(m_output.closes, 1);
}

}  // namespace
}  // namespace orvane
