// The data the commands answer with: the data folder's files where they are present and sound,
// else the built-in ones (platform/data_folder.h), as the device does. Each refusal is told on
// stderr, naming the command, and the command goes on with the built-in file.
#pragma once

#include <memory>

#include "facedetect/face_model.h"
#include "textentry/input_tables.h"

namespace orvane::cli {

// `orvane --data DIR`: DIR is the data folder of this run and of whatever it starts (it sets
// ORVANE_DATA). False, having said why, when DIR is no folder.
bool UseDataFolder(const char* dir);

std::shared_ptr<const InputTables> CommandInputTables(const char* command);
// Loaded once per run, however many engines ask (an evaluation makes one per worker).
std::shared_ptr<const FaceModel> CommandFaceModel(const char* command);

}  // namespace orvane::cli
