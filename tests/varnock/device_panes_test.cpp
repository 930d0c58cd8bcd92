// The device as the library assembles it, with its real panes: $F and $V run the panes'
// commands, and keys wait for a detection.
#include <QApplication>
#include <future>
#include <memory>

#include <gtest/gtest.h>

#include "codepage/gbk.h"
#include "control/orvane_ctrl.h"
#include "panes/face_det_pane.h"
#include "panes/voice_pane.h"
#include "tests/panes/test_images.h"
#include "tests/support/scripted_prompts.h"
#include "tests/voice/fake_audio_output.h"
#include "tests/voice/wave_fixtures.h"
#include "varnock/control_object.h"

namespace orvane {
namespace {

using testing::ScriptedPrompts;

// The buffer holds GBK bytes, converted here so that they compare with UTF-8 literals.
std::string Utf8(const CScreen* s) { return gbk::ToUtf8(s->buffer().text()); }

// Members are built in declaration order and destroyed in reverse, so the prompts and files exist
// before the device and outlast it. ctrl refers into device and must stay below it.
class ControlPanesTest : public ::testing::Test {
 protected:
  // Qt reports a child as visible only when its ancestors are shown too, so the isVisible checks
  // depend on this show().
  ControlPanesTest() {
    ctrl.resize(300, 200);
    ctrl.show();
    QApplication::processEvents();
  }
  // Runs before the members are destroyed, so no detection is still working when the device goes.
  void TearDown() override { facePane()->engine().WaitForWorker(); }
  CFaceDetPane* facePane() { return dynamic_cast<CFaceDetPane*>(ctrl.facePane()); }

  ScriptedPrompts prompts;
  testing::ScratchFiles files;
  std::unique_ptr<COrvaneCtrl> device{varnock::NewDevice()};
  COrvaneCtrl& ctrl = *device;
};

TEST_F(ControlPanesTest, HoldsTheRealPanesUnderTheirNames) {
  ASSERT_NE(facePane(), nullptr);
  ASSERT_NE(dynamic_cast<CVoicePane*>(ctrl.voicePane()), nullptr);
  EXPECT_EQ(ctrl.facePane()->objectName(), QStringLiteral("FacePane"));
  EXPECT_EQ(ctrl.voicePane()->objectName(), QStringLiteral("VoicePane"));
}

TEST_F(ControlPanesTest, CancelledPhotoLeavesTheScreen) {
  // Seeds a text that the cancelled command must replace, so the last check cannot pass on a
  // status line left alone.
  ctrl.statusLine()->SetText("stale");
  ctrl.SendKey("$F");
  EXPECT_EQ(prompts.dialogs, 1);
  EXPECT_TRUE(ctrl.screen()->isVisible());
  EXPECT_TRUE(ctrl.facePane()->isHidden());
  EXPECT_FALSE(ctrl.routerState().m_bPaneShown);
  EXPECT_EQ(Utf8(ctrl.statusLine()), "　英文小写: <就绪>");
}

TEST_F(ControlPanesTest, PhotoShowsTheFacePaneAndKeysWaitForTheDetection) {
  // The worker holds at its first text until the test lets it go.
  std::promise<void> go;
  // A shared_future can be copied into the sink, and once the promise is set every further wait on
  // it returns at once.
  std::shared_future<void> gate = go.get_future().share();
  // The gate must be in place before $F starts the detection, or the worker could finish before
  // the first A is sent.
  facePane()->engine().SetStatusSink([gate](const std::string&) { gate.wait(); });
  prompts.Choose(files.Save("photo.bmp", testing::FacePicture(320, 240)));
  ctrl.SendKey("$F");
  EXPECT_TRUE(ctrl.facePane()->isVisible());
  EXPECT_TRUE(ctrl.screen()->isHidden());
  EXPECT_TRUE(ctrl.routerState().m_bPaneShown);

  ctrl.SendKey("A");  // dropped: the detection runs
  EXPECT_TRUE(ctrl.facePane()->isVisible());
  EXPECT_TRUE(ctrl.routerState().m_bPaneShown);

  // The gate must open before WaitForWorker, or this thread would wait for a worker that is itself
  // waiting for the promise. Handling events afterwards lets whatever was queued for this thread
  // arrive before the next key.
  go.set_value();
  facePane()->engine().WaitForWorker();
  QApplication::processEvents();
  ctrl.SendKey("A");  // closes the pane
  EXPECT_TRUE(ctrl.facePane()->isHidden());
  EXPECT_TRUE(ctrl.screen()->isVisible());
  // Neither A was typed: the first was dropped and the second was used up in closing the pane.
  EXPECT_EQ(ctrl.screen()->buffer().text(), "");
}

TEST_F(ControlPanesTest, RecordingShowsTheVoicePaneWithTheWordInTheStatusLine) {
  testing::FakeAudioOutput output;
  auto* voice = dynamic_cast<CVoicePane*>(ctrl.voicePane());
  voice->SetAudioOutput(&output);
  testing::ScratchDir dir;
  prompts.Choose(QString::fromStdString(
      dir.Write("word.wav", testing::Wave16(16000, testing::ToneBurst(16000, 440, 4000, 9000)))));
  ctrl.SendKey("$V");
  EXPECT_TRUE(ctrl.voicePane()->isVisible());
  EXPECT_TRUE(ctrl.screen()->isHidden());
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // recognised word open.
  EXPECT_EQ(Utf8(ctrl.statusLine()).rfind("   输入的语音命令为: [ ", 0), 0u);
  // output dies with the test body while the fixture's device lives on, so the pane must let go of
  // the pointer first.
  voice->SetAudioOutput(nullptr);
}

}  // namespace
}  // namespace orvane
