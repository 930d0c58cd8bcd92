// A table of command templates read from a file in the built-in table's byte format (200 records
// of 808 bytes: word index, frame count, values; little-endian), so that other tables can be
// tried and used beside the compiled-in one.
#pragma once

#include <string>
#include <vector>

#include "voice/command_templates.h"

namespace orvane {

// Refuses a file of the wrong size, a word index outside 0-49 or a frame count outside 1-100;
// `error` then says why, naming the file (and the record, counted from 0).
bool LoadTemplateTable(const std::string& path, std::vector<CommandTemplate>& records, std::string& error);

}  // namespace orvane
