// A command template table as a file: kCommandTemplateCount records in the
// compiled-in table's byte layout (see command_templates.h), so a table made
// from the user's own recordings can stand in for the built-in one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_operations.h"
#include "voice/command_templates.h"

namespace orvane {

// Exactly kCommandTemplateCount records once loaded.
using TemplateTable = std::vector<CommandTemplate>;

// Reads and checks a table file. On failure returns false, leaves `table`
// unchanged and puts a message naming the file in `error` (the system's reason,
// not a regular file, wrong size, a word index outside the word list, a frame
// count outside 1 .. kTemplateFrameCap).
bool LoadTemplateTable(const std::string& path, TemplateTable& table, std::string& error);

// The same checks on a table's bytes; `name` is what the message calls them.
bool DecodeTemplateTable(const std::vector<uint8_t>& bytes, const std::string& name, TemplateTable& table,
                         std::string& error);

// The file's bytes for `table` (which must hold kCommandTemplateCount records).
std::vector<uint8_t> EncodeTemplateTable(const TemplateTable& table);

// Writes the table's bytes in one durable replacement of the file
// (platform/durable_file.h); false with a message naming the file and the
// system's reason when the table has the wrong number of records or the file
// cannot be written. The file's folder must exist.
bool WriteTemplateTable(const std::string& path, const TemplateTable& table, std::string& error,
                        FileOperations& files = SystemFileOperations());

// The compiled-in table as a TemplateTable.
TemplateTable BuiltInTemplateTable();

}  // namespace orvane
