// Text from outside as messages show it: one line whatever it holds, cut between characters,
// and a file's name never mistaken for nothing.
#include "study/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Each limit is tried from both sides: 60 letters stay whole and 61 are cut, and the four-byte
// character is cut inside and right after its end.
TEST(QuotedText, EscapesControlCharactersAndCutsBetweenCharacters) {
  const std::string smiley = "\xF0\x9F\x98\x80";  // four bytes in UTF-8
  const struct {
    const char* shows;
    // A std::string, so that a row's text can hold a NUL: with the s suffix a literal keeps its
    // bytes past \0, where a plain char pointer would end. Some literals are split in two because
    // a hex escape takes in every hex digit that follows, so \x9F and the letter e must not touch.
    std::string text;
    // Counted in bytes of the text before escaping, with quotes and dots on top. Three newlines
    // with a longest of 2 give two whole escapes, four characters, then the dots. In "ab", the
    // smiley and "c", a longest of 5 ends inside bytes 3 to 6, so the cut falls back to after
    // "ab".
    std::size_t longest;
    // The raw literals hold a backslash and letters as they are shown, while \xC3 in an ordinary
    // literal is the byte itself.
    std::string quoted;
  } cases[] = {
      {"plain text between single quotes", "W_capacity", 60, "'W_capacity'"},
      {"the empty text", "", 60, "''"},
      {"every control character as an escape", "a\0b\tc\nd\re\x01"s + "f\x1bg\x7fh", 60,
       R"('a\0b\tc\nd\re\x01f\x1bg\x7fh')"},
      // An error message marks the parameters it mentions with these two; a field must not.
      {"the marks of a mention escaped like the rest", "\x1eseed\x1f", 60, R"('\x1eseed\x1f')"},
      {"UTF-8 left as it is",
       "Stra\xC3\x9F"
       "e",
       60,
       "'Stra\xC3\x9F"
       "e'"},
      {"text as long as the longest left whole", std::string(60, 'a'), 60, "'" + std::string(60, 'a') + "'"},
      {"one character more cut after the longest", std::string(61, 'a'), 60,
       "'" + std::string(60, 'a') + "...'"},
      {"a cut inside a two-byte character falls before it",
       "a\xC3\xA9"
       "bc",
       2, "'a...'"},
      {"a cut right after a two-byte character keeps it",
       "a\xC3\xA9"
       "bc",
       3, "'a\xC3\xA9...'"},
      {"a cut after a four-byte character's first byte", "ab" + smiley + "c", 3, "'ab...'"},
      {"a cut after a four-byte character's third byte", "ab" + smiley + "c", 5, "'ab...'"},
      {"a cut right after a four-byte character keeps it", "ab" + smiley + "c", 6, "'ab" + smiley + "...'"},
      {"a cut never splits an escape", "\n\n\n", 2, R"('\n\n...')"},
      // A terminal obeys these as it obeys ESC: none may reach it as it is.
      {"a byte that is no UTF-8 escaped",
       "a\xFF"
       "b\xC3",
       60, R"('a\xffb\xc3')"},
      {"a C1 control (CSI) escaped byte by byte",
       "a\xC2\x9B"
       "31m",
       60, R"('a\xc2\x9b31m')"},
      {"a stray continuation byte escaped",
       "\x9B"
       "31m",
       60, R"('\x9b31m')"},
      {"an overlong form of ESC escaped", "\xC0\x9B", 60, R"('\xc0\x9b')"},
      {"a surrogate escaped", "\xED\xA0\x80", 60, R"('\xed\xa0\x80')"},
      {"past U+10FFFF escaped", "\xF4\x90\x80\x80", 60, R"('\xf4\x90\x80\x80')"},
      {"a character cut short by the end escaped", "ab\xE2\x82", 60, R"('ab\xe2\x82')"},
      {"the first character after the C1 controls kept", "\xC2\xA0|" + smiley, 60,
       "'\xC2\xA0|" + smiley + "'"},
  };
  // An EXPECT goes on after a failure, so one run reports every row that is wrong, each by its
  // description.
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.text, c.longest), c.quoted) << c.shows;
}

// A path gets the same escapes but no limit, since a shortened name could not be found again;
// quotes appear only where the name is empty.
TEST(QuotedText, ShowsAFilesNameWholeWithControlCharactersEscaped) {
  const struct {
    const char* shows;
    std::string path;
    std::string shown;
  } cases[] = {
      {"a name as it is, without quotes", "runs/batch 1.csv", "runs/batch 1.csv"},
      {"control characters escaped", "a\nb\0c\x1f.csv"s, R"(a\nb\0c\x1f.csv)"},
      {"a long name never cut", std::string(300, 'x') + ".csv", std::string(300, 'x') + ".csv"},
      {"the empty name said to be one", "", "'' (an empty file name)"},
      {"a terminal's escapes and bytes that are no UTF-8 escaped", "no\ndir\x1b]0;PWNED\a\xFF/x.csv",
       R"(no\ndir\x1b]0;PWNED\x07\xff/x.csv)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownPath(c.path), c.shown) << c.shows;
  // The quoted form differs from the shown one just by its quotes here: the newline becomes the
  // same two characters.
  EXPECT_EQ(QuotedPath("a\nb.csv"), R"('a\nb.csv')");
  EXPECT_EQ(QuotedPath(std::string(300, 'x')), "'" + std::string(300, 'x') + "'") << "never cut";
}

}  // namespace
