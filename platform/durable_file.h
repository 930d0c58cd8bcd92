// Replacing a user's file so that a crash or a power cut at any moment leaves the old contents or
// the new, never a mix, a short file or none: the bytes go to a temporary file beside it,
// "<file>.tmp.<pid>" (locked while its writer lives), which is synced to the disk, renamed over
// the file, and then the folder is synced so that the rename itself lasts. A reader never meets
// half a file.
//
// Writers that die leave their temporary file behind; RemoveStaleTemporaries clears those, and
// every write does so first. Nothing here prints: failures come back as the system's error number
// for the caller to word with the file's name (strerror).
#pragma once

#include <string>
#include <string_view>

#include "platform/file_operations.h"

namespace orvane {

// Replaces (or creates) the file at path with bytes. A new file is made with mode 0644 (less the
// umask); a replaced one keeps its permission bits. 0 when done, else the errno of the step that
// failed, with the file as it was and the temporary file removed. The folder must exist.
int WriteFileDurably(const std::string& path, std::string_view bytes,
                     FileOperations& files = SystemFileOperations());

// Removes the temporary files that writers of path left when they died: those whose lock no
// process holds and whose writer's process is gone or which are older than a minute. A live
// writer holds its lock from the moment its file exists, and makes its file anew if it was
// removed before that. What cannot be removed (a read-only folder) is left without a word.
void RemoveStaleTemporaries(const std::string& path, FileOperations& files = SystemFileOperations());

// The temporary file this process writes for path.
std::string TemporaryPathFor(const std::string& path);

}  // namespace orvane
