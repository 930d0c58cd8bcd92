// The program's audio output and input on whatever this machine has: no application
// object or no device must mean a plain false, never a crash.
#include "voice/qt_audio_output.h"
#include "voice/qt_audio_input.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/voice/wave_fixtures.h"
#include "voice/wave_clip.h"

namespace orvane {
namespace {

using namespace orvane::testing;

TEST(QtAudioOutput, RefusesWithoutAnApplicationObject) {
  QtAudioOutput output;
  WaveFormat format{1, 1, 16000, 32000, 2, 16};
  EXPECT_FALSE(output.Open(format));
  const uint8_t bytes[4] = {};
  EXPECT_FALSE(output.Write(bytes, sizeof bytes));
  output.Close();
}

TEST(QtAudioOutput, PlaysOrRefusesCleanly) {
  int argc = 1;
  char name[] = "voice_audio_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  ScratchDir dir;
  QtAudioOutput output;
  WaveClip clip(&output);
  ASSERT_TRUE(clip.Load(dir.Write("a.wav", Wave16(16000, ToneBurst(16000, 440, 0, 1600)))));
  bool played = clip.Play();
  EXPECT_EQ(clip.IsPlaying(), played);
  clip.Release();
  EXPECT_FALSE(clip.IsPlaying());
  // A width Qt has no sample format for is refused.
  WaveFormat odd{1, 1, 8000, 24000, 3, 24};
  EXPECT_FALSE(output.Open(odd));
}

TEST(QtAudioInput, RecordsOrSaysWhyNot) {
  QtAudioInput input;
  std::string error;
  EXPECT_FALSE(input.Start(error));  // no application object yet
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(input.Read().empty());
  int argc = 1;
  char name[] = "voice_audio_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  error.clear();
  // With no microphone (as on a build machine) a message, never a crash.
  if (!input.Start(error)) {
    EXPECT_FALSE(error.empty());
  }
  input.Read();
  input.Stop();
  input.Stop();
}

}  // namespace
}  // namespace orvane
