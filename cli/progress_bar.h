#pragma once

#include <iosfwd>
#include <string>

// A progress bar on one terminal line, redrawn in place: "[#####     ]  50%  5000/10000 runs".
class ProgressBar {
 public:
  ProgressBar(std::ostream& terminal, int total, std::string unit);
  void Show(int done);
  void Finish();  // ends the line

 private:
  std::ostream& terminal_;
  int total_;
  std::string unit_;
  int lastShown_ = -1;
};
