#include "study/quoted_text.h"

#include <fmt/format.h>

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 0 where its bytes
// are none: a stray continuation byte, a sequence cut short, an overlong form, a surrogate,
// a code point past U+10FFFF, or one of the C1 controls (U+0080 to U+009F), which some
// terminals obey as escapes.
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  char32_t point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0xA0, 0x800, 0x10000};  // below: overlong, or a C1 control
  if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = CharacterLength(text.substr(at));
      if (length == 0) {
        out += fmt::format("\\x{:02x}", byte);
        ++at;
      } else {
        out += text.substr(at, length);
        at += length;
      }
      continue;
    }
    ++at;
    switch (c) {
      case '\0': out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += fmt::format("\\x{:02x}", byte);
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t longest) {
  // The limit counts bytes before escaping, so the quoted result can be longer.
  if (text.size() > longest) {
    // Cut between characters, never inside one of UTF-8's multi-byte sequences.
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "'" + Escaped(text.substr(0, cut)) + "...'";
  }
  return "'" + Escaped(text) + "'";
}

std::string ShownPath(std::string_view path) {
  if (path.empty()) return "'' (an empty file name)";
  return Escaped(path);
}

std::string QuotedPath(std::string_view path) { return "'" + Escaped(path) + "'"; }
