// The `orvane detect` output contract, run as a user would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct CommandRun {
  int exitCode;
  std::string out;
};

CommandRun RunOrvane(const std::string& args) {
  const std::string command = std::string(ORVANE_BIN) + " " + args;
  CommandRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A bottom-up BMP of one grey value; 8-bit files get a grey palette.
std::string WriteBmp(const std::string& name, int width, int height, int bits, uint8_t value) {
  const uint32_t stride = ((width * bits + 31) / 32) * 4;
  const uint32_t palette = bits == 8 ? 1024 : 0;
  std::vector<uint8_t> f = {'B', 'M'};
  Put32(f, 54 + palette + stride * height);
  Put32(f, 0);
  Put32(f, 54 + palette);
  Put32(f, 40);
  Put32(f, width);
  Put32(f, height);
  f.push_back(1), f.push_back(0), f.push_back(static_cast<uint8_t>(bits)), f.push_back(0);
  for (int i = 0; i < 6; ++i) Put32(f, 0);
  for (uint32_t i = 0; i < palette / 4; ++i) f.insert(f.end(), {uint8_t(i), uint8_t(i), uint8_t(i), 0});
  for (int y = 0; y < height; ++y)
    for (uint32_t x = 0; x < stride; ++x) f.push_back(x < static_cast<uint32_t>(width * bits / 8) ? value : 0);
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), f.size());
  return path;
}

TEST(DetectCommand, PhotographWithoutSkinGivesNoRegionsAndEveryStatusText) {
  const std::string file = WriteBmp("orvane_detect_dark.bmp", 40, 30, 24, 20);
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "orvane_detect_out";
  std::filesystem::create_directories(out);
  const CommandRun run = RunOrvane("detect --out " + out.string() + " " + file);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "{\"width\":40,\"height\":30,\"regions\":[],\"faces\":[],\"marked\":0,\"status\":["
            "\"  进行图象预处理中...\",\"  正在0个候选肤色区域中检测人脸... (0%)\","
            "\"  正在0个候选肤色区域中检测人脸... (100%)\","
            "\"  人脸检测完毕，发现0个可能的人脸。(单击图象放大)\"]}\n");
  for (const char* name : {"result.bmp", "skin.bmp", "candidates.bmp"})
    EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
}

TEST(DetectCommand, RefusesWhatThePaneRefuses) {
  const CommandRun palette = RunOrvane("detect " + WriteBmp("orvane_detect_palette.bmp", 8, 8, 8, 7) + " 2>&1");
  EXPECT_EQ(palette.exitCode, 1);
  EXPECT_EQ(palette.out, "Use TureColor(24Bit) image only\n");
  const CommandRun missing = RunOrvane("detect /nonexistent/photo.jpg 2>&1");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "Failed to load the file!\n");
}

}  // namespace
