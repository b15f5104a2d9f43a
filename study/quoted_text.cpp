/*
 * Makes outside text fit for a one-line message. Both functions pass it through Escaped, which
 * works byte by byte and leaves everything but control characters alone.
 */
#include "study/quoted_text.h"

#include <fmt/format.h>

namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass for a control
    // character below 0x20.
    const auto byte = static_cast<unsigned char>(c);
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
