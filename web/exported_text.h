#pragma once

#include <string>

// Text handed to the page's script: kept until the next text is handed over, which is long
// enough for the script to read it (ccall copies it into a JavaScript string at once).
const char* ExportedText(std::string text);
