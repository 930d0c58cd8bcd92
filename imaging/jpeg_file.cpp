#include "imaging/jpeg_file.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace orvane {

namespace {

struct JumpingErrors {
  jpeg_error_mgr manager;  // first member: the decoder hands back its address
  std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1);
}

// Warnings (a file cut short, stray bytes between markers) let decoding go on, as they do in the
// general reader; they are not printed.
void KeepQuiet(j_common_ptr) {}

bool StartsAsJpeg(std::FILE* file) {
  unsigned char head[3] = {};
  const bool jpeg = std::fread(head, 1, sizeof head, file) == sizeof head && head[0] == 0xFF && head[1] == 0xD8 &&
                    head[2] == 0xFF;
  std::rewind(file);
  return jpeg;
}

bool IsColour(const jpeg_decompress_struct& info) {
  return info.num_components == 3 && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
}

// Apart from LoadColourJpeg so that nothing with a destructor lives where the error jump lands.
JpegLoad Decode(std::FILE* file, BitmapHandle* bitmap) {
  jpeg_decompress_struct info;
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOut;
  errors.manager.output_message = KeepQuiet;
  DibSection* volatile section = nullptr;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    DeleteBitmap(section);
    return JpegLoad::kNotTaken;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  if (!IsColour(info)) {
    jpeg_destroy_decompress(&info);
    return JpegLoad::kNotTaken;
  }
  // The colour conversion is the one the general reader's RGB output gets, in the section's byte
  // order (blue, green, red).
  info.out_color_space = JCS_EXT_BGR;
  jpeg_calc_output_dimensions(&info);
  const int64_t width = info.output_width;
  const int64_t height = info.output_height;
  if (info.output_components != 3 || width == 0 || height == 0) {
    jpeg_destroy_decompress(&info);
    return JpegLoad::kNotTaken;
  }
  if (!FitsDibSection(width, height, kTrueColorBits)) {
    jpeg_destroy_decompress(&info);
    return JpegLoad::kTooLarge;
  }
  section = CreateDibSection(static_cast<int32_t>(width), static_cast<int32_t>(height), kTrueColorBits);
  if (section == nullptr) {
    jpeg_destroy_decompress(&info);
    return JpegLoad::kNoMemory;
  }
  jpeg_start_decompress(&info);
  // The section keeps the bottom row first: picture row y goes to memory row height - 1 - y.
  constexpr int kBatch = 16;
  JSAMPROW rows[kBatch];
  while (info.output_scanline < info.output_height) {
    const int64_t first = info.output_scanline;
    const int count = static_cast<int>(std::min<int64_t>(kBatch, height - first));
    for (int i = 0; i < count; ++i) rows[i] = section->pixels.get() + (height - 1 - first - i) * section->stride;
    jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
  }
  jpeg_destroy_decompress(&info);
  *bitmap = section;
  return JpegLoad::kLoaded;
}

}  // namespace

JpegLoad LoadColourJpeg(const char* fileName, BitmapHandle* bitmap) {
  std::FILE* file = std::fopen(fileName, "rb");
  if (file == nullptr) return JpegLoad::kNotTaken;
  const JpegLoad load = StartsAsJpeg(file) ? Decode(file, bitmap) : JpegLoad::kNotTaken;
  std::fclose(file);
  return load;
}

}  // namespace orvane
