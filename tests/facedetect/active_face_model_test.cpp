// The face model read from the data folder: every rule of its files refused with its message
// while the built-in model answers, the same message from the build's check, and a file that
// passes replacing its part of the model.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "facedetect/active_face_model.h"
#include "facedetect/face_engine.h"
#include "tests/support/data_file_cases.h"
#include "tests/support/scratch_folder.h"

namespace orvane {
namespace {

using testing::Edit;
using Refusal = testing::DataFileRefusal;

// A kind's position in FaceModelFileKinds() is also its position in ActiveFaceModel::files, so the
// tests index both with this one number.
size_t Index(const std::string& name) { return testing::KindIndex(FaceModelFileKinds(), name); }
const DataFileKind& Kind(const std::string& name) { return FaceModelFileKinds()[Index(name)]; }

// The bitmap with a little-endian field of `bytes` bytes at `at` set to `value`.
Edit Field(int at, int bytes, int64_t value) {
  // The values are captured by copy because the edit runs long after Field has returned. The cast
  // to unsigned lets a negative value be cut into its two's complement bytes, lowest first: -39 in
  // 4 bytes is written as D9 FF FF FF. Nothing checks the range, so `at + bytes` must lie within
  // the bitmap.
  return [=](std::string bmp) {
    for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>(static_cast<uint64_t>(value) >> (8 * i));
    return bmp;
  };
}

class FaceModelFileRefused : public ::testing::TestWithParam<Refusal> {};

// Each case starts from the built-in content and spoils one thing, so the rule under test is the
// one that answers. Only that file is in the folder, and its refusal alone must leave the whole
// model built-in.
TEST_P(FaceModelFileRefused, WithItsFileLineAndRuleWhileTheBuiltInModelAnswers) {
  const Refusal& r = GetParam();
  testing::ScratchFolder folder;
  const std::string path = folder.Write(r.file, r.edit(Kind(r.file).builtin()));

  const ActiveFaceModel active = LoadFaceModel(FindDataFolder(folder.path(), {}));
  const DataFileUse& use = active.files[Index(r.file)];
  // The whole message is compared: the path comes first, so a case's reason starts with its own
  // colon, or with ":2:" where a line is named.
  EXPECT_EQ(use.refusal, path + r.reason);
  // An empty path means that no file from the folder is in use for this part.
  EXPECT_EQ(use.path, "");
  EXPECT_EQ(active.model, BuiltinFaceModel());

  // The build's check of the file says the same, first.
  DataFileProblems problems(10);
  EXPECT_FALSE(Kind(r.file).check(path, problems));
  // Stops here if nothing was reported, since front() needs at least one message.
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems.messages().front(), use.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FaceModelFileRefused,
    ::testing::Values(
        Refusal{"NotABitmap", "face_template_201.bmp", [](std::string) { return std::string("P6 39 39 255\n"); },
                ": not a BMP file (it does not begin with 'BM' and a 54-byte header)"},
        Refusal{"OldHeader", "face_template_201.bmp", Field(14, 4, 12),
                ": an info header of 12 bytes; a face bitmap has one of 40 or more"},
        Refusal{"EightBits", "face_template_201.bmp", Field(28, 2, 8), ": 8 bits a pixel; a face bitmap has 24"},
        Refusal{"Compressed", "face_mask_202.bmp", Field(30, 4, 1),
                ": compressed (method 1); a face bitmap is stored plain"},
        Refusal{"OtherSize", "face_mask_202.bmp", Field(18, 4, 40), ": 40 x 39 pixels; a face bitmap is 39 x 39"},
        Refusal{"TopRowFirst", "face_template_201.bmp", Field(22, 4, -39),
                ": stored top row first; a face bitmap is stored bottom row first"},
        Refusal{"PixelsCut", "face_template_201.bmp", [](std::string b) { return b.substr(0, 1000); },
                ": its pixels (bytes 54 ... 4734) do not lie within the file's 1000 bytes"},
        Refusal{"NotANumber", "skin_cells.txt", [](std::string t) { return "61765\n6l830\n" + t; },
                ":2: '6l830' is not a whole number (the number of a cell)"},
        Refusal{"CellZero", "skin_cells.txt", [](std::string t) { return "0\n" + t; },
                ":1: cell 0 is outside the table: the cells of its 64 levels are 1 ... 262143"},
        Refusal{"CellBeyondTheTable", "skin_cells.txt", [](std::string t) { return t + "262144\n"; },
                ":4197: cell 262144 is outside the table: the cells of its 64 levels are 1 ... 262143"},
        Refusal{"CellsDescend", "skin_cells.txt", [](std::string t) { return "61830\n" + t; },
                ":2: cell 61765 after cell 61830 on line 1: the cells ascend, each once"},
        Refusal{"CellTwice", "skin_cells.txt", [](std::string t) { return "61765\n" + t; },
                ":2: cell 61765 after cell 61765 on line 1: the cells ascend, each once"},
        Refusal{"NoCells", "skin_cells.txt", [](std::string) { return std::string("\n"); }, ": no cells"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Compares pixel bytes, not addresses, so models built separately can match. Both pointers must
// lead to kFaceOrientations patches; one differing orientation is enough for false.
bool SamePatches(const FacePatch* a, const FacePatch* b) {
  for (int k = 0; k < kFaceOrientations; ++k)
    if (std::memcmp(a[k].data(), b[k].data(), FacePatch::kPixels) != 0) return false;
  return true;
}

// A template that passes stands in for the built-in one; the mask and the skin stay built-in.
TEST(FaceModelFiles, ASoundTemplateReplacesTheBuiltInOne) {
  testing::ScratchFolder folder;
  std::string bmp = Kind("face_template_201.bmp").builtin();
  // The 54 header bytes stay as they are, so the file still passes every rule. Each later byte is
  // sure to change, as no whole number equals 255 minus itself: 0 becomes 255, 127 becomes 128.
  for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = static_cast<char>(255 - static_cast<unsigned char>(bmp[i]));
  const std::string path = folder.Write("face_template_201.bmp", bmp);

  const ActiveFaceModel active = LoadFaceModel(FindDataFolder(folder.path(), {}));
  EXPECT_EQ(active.files[Index("face_template_201.bmp")].path, path);
  EXPECT_EQ(active.files[Index("face_mask_202.bmp")].path, "");
  // The model is compared by identity here, and by its pixels below.
  ASSERT_NE(active.model, BuiltinFaceModel());
  EXPECT_FALSE(SamePatches(active.model->templates(), BuiltinFaceModel()->templates()));
  EXPECT_TRUE(SamePatches(active.model->masks(), BuiltinFaceModel()->masks()));

  // The engine hands out the model's own patches: the pointers themselves are equal, and they
  // follow SetModel at once.
  FaceEngine engine(active.model);
  EXPECT_EQ(engine.templates(), active.model->templates());
  engine.SetModel(BuiltinFaceModel());
  EXPECT_EQ(engine.templates(), BuiltinFaceModel()->templates());
}

// Read again while the device runs: a template spoilt meanwhile leaves the model as it was (read
// again unchanged, it is not even built again), a template removed brings the built-in one back.
TEST(FaceModelFiles, ReadingAgainKeepsTheFileInUseForOneSpoiltMeanwhile) {
  testing::ScratchFolder folder;
  // The folder is looked up before the template is written, and the same `data` serves every load
  // below, so it is LoadFaceModel that must notice files coming, changing and going.
  const DataFolder data = FindDataFolder(folder.path(), {});
  std::string bmp = Kind("face_template_201.bmp").builtin();
  for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = static_cast<char>(255 - static_cast<unsigned char>(bmp[i]));
  const std::string path = folder.Write("face_template_201.bmp", bmp);
  const ActiveFaceModel first = LoadFaceModel(data);
  ASSERT_NE(first.model, BuiltinFaceModel());
  // Handing over the previous result is what allows the model to be kept; an equal pointer shows
  // that it is the same object.
  EXPECT_EQ(LoadFaceModel(data, &first).model, first.model);

  // 100 bytes keep the header whole and cut the pixels, so the refusal is about the pixels.
  folder.Write("face_template_201.bmp", bmp.substr(0, 100));
  const ActiveFaceModel spoilt = LoadFaceModel(data, &first);
  EXPECT_EQ(spoilt.model, first.model);
  // Path and refusal are both set in this state: the path names the file whose earlier content is
  // still in use, the refusal says why its present content is not. Without a previous result, a
  // refused file has an empty path.
  EXPECT_EQ(spoilt.files[Index("face_template_201.bmp")].path, path);
  EXPECT_EQ(spoilt.files[Index("face_template_201.bmp")].refusal,
            path + ": its pixels (bytes 54 ... 4734) do not lie within the file's 100 bytes");

  // A missing file is not a refused one: even with the kept model handed over, its absence ends
  // the use of the template.
  std::filesystem::remove(path);
  EXPECT_EQ(LoadFaceModel(data, &spoilt).model, BuiltinFaceModel());
}

// The built-in files exported and read back make the built-in model again.
TEST(FaceModelFiles, TheExportedFilesMakeTheBuiltInModel) {
  testing::ScratchFolder folder;
  for (const DataFileKind& kind : FaceModelFileKinds()) folder.Write(kind.name, kind.builtin());
  const ActiveFaceModel active = LoadFaceModel(FindDataFolder(folder.path(), {}));
  // Checked for every kind, because a file that was refused would leave the built-in part in place
  // and the comparisons below would pass without testing anything.
  for (const DataFileUse& use : active.files) EXPECT_EQ(use.path, folder.Path(use.name));
  EXPECT_TRUE(SamePatches(active.model->templates(), BuiltinFaceModel()->templates()));
  EXPECT_TRUE(SamePatches(active.model->masks(), BuiltinFaceModel()->masks()));
  const uint8_t* read = active.model->skinTable().data();
  const uint8_t* builtin = BuiltinFaceModel()->skinTable().data();
  // One byte a cell over the cube of levels. The size_t makes the product a size_t from the first
  // factor on. The table read must have at least as many levels as the built-in one, or memcmp
  // would run past its end.
  EXPECT_EQ(std::memcmp(read, builtin, size_t{kBuiltinSkinLevels} * kBuiltinSkinLevels * kBuiltinSkinLevels), 0);
}

}  // namespace
}  // namespace orvane
