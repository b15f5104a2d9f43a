#pragma once

#include <string>
#include <string_view>

// Text from outside (an argument, a field of a file) as a message shows it: between single
// quotes, cut short after `longest` bytes (between two of UTF-8's characters, never inside one),
// every control character shown as an escape (\0, \t, \n, \r, \xNN) so that one line stays
// one line and nothing is hidden.
std::string Quoted(std::string_view text, std::size_t longest = 60);

// A file's name as a message shows it: as it is, with control characters escaped, and the
// empty name said to be one.
std::string ShownPath(std::string_view path);
