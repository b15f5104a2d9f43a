/*
 * Moves each text into one static string, replacing the last.
 */
#include "web/exported_text.h"

#include <utility>

const char* ExportedText(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}
