#pragma once

#include <string_view>

// `text` with a NUL after it, in memory from malloc: the module's answer to a call, which the
// caller reads and then frees (Module._free). No answer outlives another's call.
char* MallocedText(std::string_view text);
