#pragma once

#include <string>
#include <string_view>

// How Python spells a parameter: as the library's key ("stop_at_frame"), and one approach's
// mix as an item of its dict ("mixes['W']").
std::string PythonSpelling(std::string_view key);

// Turns what the library throws into Python's own exceptions, for every function of the
// module: an argument of the wrong kind raises TypeError, a value it does not allow
// ValueError, both naming the parameter as PythonSpelling spells it; a picture module that
// cannot be loaded raises ImportError naming what is missing. Messages are UTF-8, with any
// byte that is none (from a file's name) shown as an escape.
void RegisterExceptionTranslators();
