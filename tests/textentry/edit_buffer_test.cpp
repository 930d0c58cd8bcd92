/*
 * Exercises a text buffer that stores GBK bytes and keeps its caret and selection as byte offsets.
 * Each test sets a text and a caret, applies typing, Backspace, a read or cursor keys, and
 * compares the bytes and offsets that result. A line break and a double-byte character take two
 * bytes each but are handled as one unit by typing, deletion and the cursor keys, while reading
 * before the caret works on plain bytes. SetText resets the caret, so a test places the caret
 * after it.
 */
#include "textentry/edit_buffer.h"

#include <gtest/gtest.h>

#include "codepage/gbk.h"

namespace orvane {
namespace {

// The text is given in UTF-8 but the caret counts the converted GBK bytes: 中 takes two there, not
// three. Equal ends make an empty selection, that is, a plain caret.
EditBuffer WithText(const char* utf8, int caret) {
  EditBuffer b;
  b.SetText(gbk::FromUtf8(utf8));
  b.SetSelection(caret, caret);
  return b;
}

TEST(EditBuffer, InsertReplacesSelectionAndMovesCaret) {
  EditBuffer b = WithText("abcd", 0);
  b.SetSelection(1, 3);
  b.ReplaceSelection("XY");
  EXPECT_EQ(b.text(), "aXYd");
  // The selection "bc" started at 1 and two bytes went in, so both ends meet at 3.
  EXPECT_EQ(b.selectionStart(), 3);
  EXPECT_EQ(b.selectionEnd(), 3);
}

// Typing stops at the edit box's limit with whole characters only; a selection's bytes make room,
// and Print (SetText) is not limited.
TEST(EditBuffer, TypingStopsAtTheLimitWithWholeCharacters) {
  constexpr int kLimit = EditBuffer::kTypedTextLimit;
  struct Case {
    const char* name;
    int filled;            // bytes of 'x' already there, caret at the end
    const char* inserted;  // UTF-8, converted to GBK
    const char* kept;      // what of it goes in
  };
  // The filler leaves from zero to three bytes free. With three free, 中 takes two and the one left
  // over is too small for 文, so the insertion ends there instead of storing half a character.
  const Case cases[] = {
      {"FitsExactly", kLimit - 2, "ab", "ab"},
      {"CutAtTheLimit", kLimit - 1, "ab", "a"},
      {"DoubleByteNotHalved", kLimit - 1, "中", ""},
      {"LineBreakNotHalved", kLimit - 1, "\r\n", ""},
      {"AfterAWholeCharacter", kLimit - 3, "中文", "中"},
      {"Full", kLimit, "a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditBuffer b = WithText("", 0);
    b.SetText(std::string(static_cast<size_t>(c.filled), 'x'));
    b.SetSelection(c.filled, c.filled);
    b.ReplaceSelection(gbk::FromUtf8(c.inserted));
    EXPECT_EQ(b.text(), std::string(static_cast<size_t>(c.filled), 'x') + gbk::FromUtf8(c.kept));
    EXPECT_EQ(b.selectionEnd(), static_cast<int>(b.text().size()));
  }
  EditBuffer b;
  b.SetText(std::string(kLimit, 'x'));
  // The buffer is full, but the two selected bytes are given up first, so "ab" fits and "c" is
  // dropped.
  b.SetSelection(0, 2);
  b.ReplaceSelection("abc");
  EXPECT_EQ(b.text().substr(0, 3), "abx");
  b.SetText(std::string(kLimit + 10, 'y'));
  EXPECT_EQ(b.text().size(), static_cast<size_t>(kLimit + 10));
}

TEST(EditBuffer, SetTextPutsCaretAtStart) {
  EditBuffer b = WithText("abc", 3);
  b.SetText("xy");
  EXPECT_EQ(b.selectionEnd(), 0);
}

TEST(EditBuffer, BackspaceDeletesOneUnit) {
  struct Case {
    const char* text;
    int caret;
    const char* after;
    int caretAfter;
  };
  // Carets count GBK bytes: in the last case 中, the line break and 文 end at 2, 4 and 6, so
  // deleting 文 leaves the caret at 4.
  const Case cases[] = {
      {"ab", 2, "a", 1},
      {"ab", 0, "ab", 0},
      {"a\r\nb", 3, "ab", 1},    // the line break goes whole
      {"\r\n", 2, "", 0},
      {"a中", 3, "a", 1},        // a double-byte character goes whole
      {"中a", 2, "a", 0},
      {"中\r\n文", 6, "中\r\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EditBuffer b = WithText(c.text, c.caret);
    b.Backspace();
    EXPECT_EQ(b.text(), gbk::FromUtf8(c.after));
    EXPECT_EQ(b.selectionEnd(), c.caretAfter);
  }
}

TEST(EditBuffer, BackspaceTakesSelectionWithCharacterBeforeIt) {
  EditBuffer b = WithText("abcd", 0);
  b.SetSelection(2, 3);
  // The selected "c" goes and so does the "b" before it.
  b.Backspace();
  EXPECT_EQ(b.text(), "ad");
}

TEST(EditBuffer, ReadBeforeCaretReturnsBytesUpToCaret) {
  EditBuffer b = WithText("我们中国人", 8);  // caret after 中国
  // Four characters end at byte 8, and the six bytes before that are the last three of them.
  EXPECT_EQ(b.ReadBeforeCaret(6), gbk::FromUtf8("们中国"));
  // Byte 3 lies inside 们, and fewer than six bytes precede it, so the read returns all three, the
  // last being half a character.
  b.SetSelection(3, 3);
  EXPECT_EQ(b.ReadBeforeCaret(6), b.text().substr(0, 3));  // cut mid-character, as read
  b.SetSelection(0, 0);
  EXPECT_EQ(b.ReadBeforeCaret(6), "");
}

TEST(EditBuffer, LeftAndRightStepOverLineBreaksAndCharacters) {
  EditBuffer b = WithText("a\r\n中b", 0);
  // The stops fall after a, the line break, 中 and b. The repeated last value shows that the caret
  // stays at the end of the text; the way back does the same at 0.
  const int rightStops[] = {1, 3, 5, 6, 6};
  for (int expected : rightStops) {
    b.SendCursorKey(CursorKey::kRight);
    EXPECT_EQ(b.selectionEnd(), expected);
  }
  const int leftStops[] = {5, 3, 1, 0, 0};
  for (int expected : leftStops) {
    b.SendCursorKey(CursorKey::kLeft);
    EXPECT_EQ(b.selectionEnd(), expected);
  }
}

TEST(EditBuffer, UpAndDownKeepTheColumn) {
  // Lines: "abcdef" (0..6), "x" (8..9), "中文ab" (11..17)
  EditBuffer b = WithText("abcdef\r\nx\r\n中文ab", 5);
  b.SendCursorKey(CursorKey::kDown);
  EXPECT_EQ(b.selectionEnd(), 9);  // clipped to the short line
  // The column comes from where the caret is now, 1 after the clipping, and not from the 5 it
  // started with; a remembered 5 would lead to 16.
  b.SendCursorKey(CursorKey::kDown);
  EXPECT_EQ(b.selectionEnd(), 11);  // column 1 falls inside 中: its start
  b.SendCursorKey(CursorKey::kDown);
  EXPECT_EQ(b.selectionEnd(), 11);  // last line: stays
  b.SetSelection(16, 16);
  b.SendCursorKey(CursorKey::kUp);
  EXPECT_EQ(b.selectionEnd(), 9);
  // The same holds upwards: from column 1 of the short line the caret reaches 1, not the earlier
  // column 5.
  b.SendCursorKey(CursorKey::kUp);
  EXPECT_EQ(b.selectionEnd(), 1);
  b.SendCursorKey(CursorKey::kUp);
  EXPECT_EQ(b.selectionEnd(), 1);
}

TEST(EditBuffer, PageKeysMoveByAPageOfLines) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += (i ? "\r\n" : "") + std::string("line") + char('A' + i % 26);
  EditBuffer b;
  b.SetText(text);
  b.SetSelection(2, 2);
  // Counts the line feeds before the caret, which gives its line number from 0.
  auto line = [&] {
    int n = 0;
    for (int i = 0; i < b.selectionEnd(); ++i) n += b.text()[i] == '\n';
    return n;
  };
  b.SendCursorKey(CursorKey::kPageDown);
  EXPECT_EQ(line(), EditBuffer::kPageLines);
  b.SendCursorKey(CursorKey::kPageDown);
  b.SendCursorKey(CursorKey::kPageDown);
  EXPECT_EQ(line(), 39);
  b.SendCursorKey(CursorKey::kPageUp);
  EXPECT_EQ(line(), 39 - EditBuffer::kPageLines);
  b.SendCursorKey(CursorKey::kPageUp);
  b.SendCursorKey(CursorKey::kPageUp);
  EXPECT_EQ(line(), 0);
  // The lines are equally long, so no move clips the column and the caret returns to where it
  // began.
  EXPECT_EQ(b.selectionEnd(), 2);
}

}  // namespace
}  // namespace orvane
