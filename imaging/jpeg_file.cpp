#include "imaging/jpeg_file.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <unistd.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <jerror.h>

namespace orvane {

namespace {

struct JumpingErrors {
  jpeg_error_mgr manager;  // first member: the decoder hands back its address
  std::jmp_buf jump;
  bool cutShort = false;
};

JumpingErrors& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<JumpingErrors*>(info->err); }

[[noreturn]] void JumpOut(j_common_ptr info) { std::longjmp(ErrorsOf(info).jump, 1); }

// Warnings (a file cut short, stray bytes between markers) let decoding go on, as they do in the
// general reader, and are not printed; the end of the file coming before the picture's is noted
// for the caller. Every warning passes here, not only the first that output_message would see.
void NoteWarnings(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) ErrorsOf(info).cutShort = true;
}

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
JpegLoad Decode(std::FILE* file, int64_t largestPixelBytes, BitmapHandle* bitmap, ImageLoadReport& report) {
  jpeg_decompress_struct info;
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpOut;
  errors.manager.emit_message = NoteWarnings;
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
  if (largestPixelBytes > 0 && DibStride(static_cast<int32_t>(width), kTrueColorBits) * height > largestPixelBytes) {
    jpeg_destroy_decompress(&info);
    return JpegLoad::kNotTaken;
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
  report.cutShort = errors.cutShort;
  return JpegLoad::kLoaded;
}

}  // namespace

JpegLoad LoadColourJpeg(int fd, int64_t largestPixelBytes, BitmapHandle* bitmap, ImageLoadReport& report) {
  // A stream of its own on the same file: closing it leaves the caller's descriptor open.
  const int own = ::dup(fd);
  std::FILE* file = own < 0 ? nullptr : ::fdopen(own, "rb");
  if (file == nullptr) {
    if (own >= 0) ::close(own);
    return JpegLoad::kNotTaken;
  }
  const JpegLoad load = StartsAsJpeg(file) ? Decode(file, largestPixelBytes, bitmap, report) : JpegLoad::kNotTaken;
  std::fclose(file);
  return load;
}

}  // namespace orvane
