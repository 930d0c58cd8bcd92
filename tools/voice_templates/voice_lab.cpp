// The template generator's helper: the device's own feature extraction and
// matching, so stored templates are exactly what the device would compute.
//   voice_lab features OUT.txt WAV...        one line per file: path, frames, hex bytes
//   voice_lab scores CAND.txt DEV.txt OUT    MatchScore of every pair, float64 row per candidate
//   voice_lab evaluate TEMPLATES.bin DEV.txt recognised template of each utterance
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "voice/command_templates.h"
#include "voice/feature_sequence.h"
#include "voice/matcher.h"
#include "voice/wave_clip.h"

namespace {

using namespace orvane;

// One line of a features file, held in memory as a name and its features.
struct Item {
  std::string name;
  FeatureSequence features;
};

// Writes two lowercase digits per byte, high half first: 63 gives 63 >> 4 = 3 and 63 & 15 = 15, so
// "3f". ReadItems turns each pair back into a byte.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool ReadItems(const char* path, std::vector<Item>& items) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Item item;
    std::string hex;
    fields >> item.name >> item.features.frameCount >> hex;
    // Two digits make one byte. The "-" that Features writes for an empty sequence has length 1,
    // and 1 / 2 = 0, so it reads back as no bytes.
    item.features.values.resize(hex.size() / 2);
    for (size_t i = 0; i < item.features.values.size(); ++i)
      item.features.values[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    items.push_back(std::move(item));
  }
  return true;
}

int Features(int argc, char** argv) {
  std::ofstream out(argv[2]);
  for (int i = 3; i < argc; ++i) {
    WaveClip clip;
    FeatureSequence f;
    // A file that does not load still gets its line, so the output stays in step with the
    // arguments.
    if (clip.Load(argv[i])) f = ExtractFeatures(clip);
    out << argv[i] << '\t' << f.frameCount << '\t' << (f.values.empty() ? "-" : Hex(f.values)) << '\n';
  }
  return out ? 0 : 1;
}

// Writes bare doubles in the machine's byte order, with no header, so a reader must know both
// counts. With 4 utterances, candidate 2 against utterance 1 lies at byte (2 * 4 + 1) * 8 = 72.
int Scores(char** argv) {
  std::vector<Item> cand, dev;
  if (!ReadItems(argv[2], cand) || !ReadItems(argv[3], dev)) return 1;
  std::FILE* out = std::fopen(argv[4], "wb");
  if (!out) return 1;
  AlignmentRows rows;
  std::vector<double> row(dev.size());
  for (const Item& c : cand) {
    for (size_t u = 0; u < dev.size(); ++u)
      row[u] = MatchScore(FramesOf(dev[u].features), FramesOf(c.features), rows);
    std::fwrite(row.data(), sizeof(double), row.size(), out);
  }
  // Closing flushes what is still buffered, so a write that fails this late is caught here.
  return std::fclose(out) == 0 ? 0 : 1;
}

int Evaluate(char** argv) {
  std::ifstream in(argv[2], std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The exact size keeps every record offset below inside the buffer. A file that could not be
  // opened yields no bytes and stops here too.
  if (bytes.size() != kCommandTemplateCount * kTemplateRecordSize) return 1;
  std::vector<CommandTemplate> records;
  for (int t = 0; t < kCommandTemplateCount; ++t)
    records.push_back(DecodeCommandTemplate(reinterpret_cast<const uint8_t*>(bytes.data()) + t * kTemplateRecordSize));
  std::vector<Item> dev;
  if (!ReadItems(argv[3], dev)) return 1;
  for (const Item& u : dev) {
    CommandMatch m = RecognizeCommand(FramesOf(u.features), records.data(), kCommandTemplateCount);
    std::printf("%s\t%d\t%d\t%.3f\n", u.name.c_str(), m.templateIndex, records[m.templateIndex].wordIndex, m.score);
  }
  return 0;
}

}  // namespace

// The handlers read argv by fixed position, so the argument counts are checked here first. Exit
// code 2 means wrong usage, 1 a failure in the work itself.
int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "features") == 0) return Features(argc, argv);
  if (argc == 5 && std::strcmp(argv[1], "scores") == 0) return Scores(argv);
  if (argc == 4 && std::strcmp(argv[1], "evaluate") == 0) return Evaluate(argv);
  std::cerr << "usage: voice_lab features OUT.txt WAV... | scores CAND.txt DEV.txt OUT | "
               "evaluate TEMPLATES.bin DEV.txt\n";
  return 2;
}
