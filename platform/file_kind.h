// What a file holds, as the system's type database says (its content first, then its name): a
// photograph (for the face pane), a wave recording (for the voice pane), or something the device
// does not open. A dropped file and `orvane remote open` are decided by it alike.
#pragma once

#include <string>

namespace orvane {

enum class FileKind { kPhotograph, kRecording, kOther };

struct FileType {
  FileKind kind = FileKind::kOther;
  std::string description;  // the type as people read it ("plain text document"), UTF-8
};

FileType TypeOfFile(const std::string& path);

}  // namespace orvane
