/*
 * Draws a progress line by writing over it: Show begins with a carriage return and ends without a
 * newline, and Finish moves to the next line. Both tell the interruption code whether a line is
 * open.
 */
#include "cli/progress_bar.h"

#include <fmt/ostream.h>

#include "cli/interruption.h"

namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(std::ostream& terminal, int total, std::string unit)
    : terminal_(terminal), total_(total), unit_(std::move(unit)) {}

void ProgressBar::Show(int done) {
  if (done == lastShown_) return;
  lastShown_ = done;
  // Multiplied before dividing, in long long so the product cannot overflow, and rounded down: 50
  // of 200 fills 7 of the 30 cells and shows 25%.
  const long long filled = static_cast<long long>(done) * kBarWidth / total_;
  const long long percent = static_cast<long long>(done) * 100 / total_;
  fmt::print(terminal_, "\r[{:#<{}}{: <{}}] {}%  {}/{} {}", "", filled, "", kBarWidth - filled, percent, done,
             total_, unit_);
  terminal_.flush();
  SetProgressLineOpen(true);  // an interruption now ends the line before the shell prompt
}

void ProgressBar::Finish() {
  fmt::print(terminal_, "\n");
  terminal_.flush();
  SetProgressLineOpen(false);
}
