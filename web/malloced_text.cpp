/*
 * Copies text into a block from malloc, throwing std::bad_alloc when malloc returns null.
 */
#include "web/malloced_text.h"

#include <cstdlib>
#include <cstring>
#include <new>

char* MallocedText(std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}
