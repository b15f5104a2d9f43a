#pragma once

#include <fstream>
#include <string>

// A file the tool writes (a picture, a table), opened before the work is done so that a
// path that cannot be written is reported at once. The path is used as the file's name and
// nothing else.
class OutputFile {
 public:
  // `argument` names the option the path came from, for the error message.
  OutputFile(std::string argument, std::string path);  // throws ArgumentError

  // Writes the contents, replacing what the file held; leaves no partly written file behind.
  void Write(const std::string& contents);

 private:
  [[noreturn]] void CannotWrite() const;

  std::string argument_;
  std::string path_;
  std::ofstream file_;
};
