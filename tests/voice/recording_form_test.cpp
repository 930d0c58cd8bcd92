/*
 * Checks which channel counts and sample rates count as analysed, and the message given for the
 * others. Each case fills a 16-bit PCM format, and both the separate verdicts and the message must
 * agree with it.
 */
#include "voice/recording_form.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct FormCase {
  uint16_t channels;
  uint32_t rate;
  bool analysedChannels;
  bool analysedRate;
  const char* problem;
};

// googletest finds this by argument-dependent lookup, so it must stay in FormCase's namespace; a
// failing case then prints as "2 x 44100" rather than as raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.channels << " x " << c.rate; }

class RecordingForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(RecordingForms, OneChannelAtEightOrSixteenKilohertzIsAnalysedAsItSounds) {
  const FormCase& c = GetParam();
  WaveFormat format;
  format.formatTag = kPcmFormatTag;
  format.channels = c.channels;
  format.samplesPerSec = c.rate;
  format.bitsPerSample = 16;
  const RecordingForm form = CheckRecordingForm(format);
  EXPECT_EQ(form.analysedChannels, c.analysedChannels);
  EXPECT_EQ(form.analysedRate, c.analysedRate);
  EXPECT_EQ(form.AnalysedAsItSounds(), c.analysedChannels && c.analysedRate);
  EXPECT_EQ(RecordingFormProblem(format), c.problem);
}

// Adjacent string literals join at compile time, so each case spells out only the start of its
// message.
#define BUT ", but the device analyses one channel at 8000 or 16000 Hz"

// Channels and rate are judged apart: two channels at 16000 Hz fail only the first. The message
// says "1 channel" but "0 channels".
INSTANTIATE_TEST_SUITE_P(Cases, RecordingForms,
                         ::testing::Values(FormCase{1, 16000, true, true, ""}, FormCase{1, 8000, true, true, ""},
                                           FormCase{2, 16000, false, true, "2 channels at 16000 Hz" BUT},
                                           FormCase{1, 44100, true, false, "1 channel at 44100 Hz" BUT},
                                           FormCase{2, 44100, false, false, "2 channels at 44100 Hz" BUT},
                                           FormCase{1, 11025, true, false, "1 channel at 11025 Hz" BUT},
                                           FormCase{1, 32000, true, false, "1 channel at 32000 Hz" BUT},
                                           FormCase{0, 16000, false, true, "0 channels at 16000 Hz" BUT},
                                           FormCase{1, 1000000, true, false, "1 channel at 1000000 Hz" BUT}));

#undef BUT

}  // namespace
}  // namespace orvane
