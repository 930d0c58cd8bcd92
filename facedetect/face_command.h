// The face command as both faces run it: load a photograph, refuse what cannot be detected and
// start the detection in the engine. The pane adds the file dialog and shows the images as they
// are published; `orvane detect` waits for the worker and prints the results.
#pragma once

#include <string>

#include "facedetect/face_engine.h"
#include "imaging/image_load_report.h"

namespace orvane {

enum class FaceOutcome {
  kStarted,
  kLoadFailed,      // the file is not a readable image
  kTooLarge,        // the file declares more pixels than a true-colour section holds (refused before decoding)
  kNotTrueColor,    // loaded, but not 24 bits per pixel
  kStillDetecting,  // the previous detection's worker has not finished
  kNotStarted,      // no worker thread could be had
};

// The texts the device shows for the refusals (ASCII); empty for kStarted.
const char* FaceOutcomeMessage(FaceOutcome outcome);

// What a person is told of a photograph cut short, beside the device (its own texts never say it):
// "PATH: the file is cut short (the rest of the picture is filled in grey)".
std::string CutShortNote(const std::string& fileName);

// Call on the main thread. fileName is in the local 8-bit encoding. The photograph is loaded and
// checked before the engine is asked, so a refused file leaves the previous detection's images as
// they were. Before the start it makes sure the worker can label the faces (see text_drawing.h).
FaceOutcome StartFaceCommand(FaceEngine& engine, const std::string& fileName);
// The same, telling what the photograph's load found besides (a file cut short is detected all the
// same, on the picture as the decoder gives it).
FaceOutcome StartFaceCommand(FaceEngine& engine, const std::string& fileName, ImageLoadReport& report);

}  // namespace orvane
