#pragma once

#include <string>
#include <string_view>

// Text from outside (an argument, a field of a file) as a message shows it: between single
// quotes, cut short after `longest` bytes (between two of UTF-8's characters, never inside one),
// every control character shown as an escape (\0, \t, \n, \r, \xNN), and so is every byte
// that is not part of a well-formed UTF-8 character, so that one line stays one line, nothing
// is hidden and nothing reaches the terminal as a command.
std::string Quoted(std::string_view text, std::size_t longest = 60);

// A file's name as a message shows it: as it is, escaped as Quoted escapes, and the empty
// name said to be one. QuotedPath: the same between single quotes, for a name within a sentence.
std::string ShownPath(std::string_view path);
std::string QuotedPath(std::string_view path);
