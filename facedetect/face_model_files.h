// The face model's files as people replace them, read and checked with the rules the engine relies
// on:
//   face_template_201.bmp, face_mask_202.bmp  39 x 39 pixels, 24 bits a pixel, stored plain, bottom
//                  row first (the engine turns each in its square and matches the 19 x 19 middle)
//   skin_cells.txt the skin cells of the 64-level colour table (skin_table.h), one whole number a
//                  line, ascending, each 1 ... 262143
// The build checks resources/ and facedetect/data with these readers (tools/check_data) and the
// device reads the data folder with them: a file one refuses, the other refuses with the same
// message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data_file.h"

namespace orvane {

inline constexpr char kFaceTemplateFileName[] = "face_template_201.bmp";
inline constexpr char kFaceMaskFileName[] = "face_mask_202.bmp";
inline constexpr char kSkinCellFileName[] = "skin_cells.txt";
inline constexpr int32_t kFaceBitmapSide = 39;

// The bytes of a face bitmap file; false with its problems.
bool ReadFaceBitmapFile(const std::string& path, std::string& bytes, DataFileProblems& problems);
// The skin cells, ended by -1 as SkinTable::Build takes them; false with the problems.
bool ReadSkinCellFile(const std::string& path, std::vector<int32_t>& cells, DataFileProblems& problems);

// face_template_201.bmp, face_mask_202.bmp, skin_cells.txt with their checks, in this order.
const std::vector<DataFileCheck>& FaceModelFileChecks();

// skin_cells.txt as it is read, from cells ended by an entry <= 0 (what `orvane data export` writes).
std::string SkinCellFileText(const int32_t* cells);

}  // namespace orvane
