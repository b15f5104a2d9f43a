/*
 * Draws a progress bar on one terminal line: Show returns to the line's start and overwrites it,
 * and Finish moves on to the next line.
 */
#include "tools/progress_bar.h"

#include <ostream>

namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(std::ostream& terminal, int total, std::string unit)
    : terminal_(terminal), total_(total), unit_(std::move(unit)) {}

void ProgressBar::Show(int done) {
  if (done == lastShown_) return;
  lastShown_ = done;
  // Multiplied before dividing: 7 of 20 runs give 7 * 30 / 20 = 10 cells and 35%.
  const long long filled = static_cast<long long>(done) * kBarWidth / total_;
  const long long percent = static_cast<long long>(done) * 100 / total_;
  terminal_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << "%  "
            << done << "/" << total_ << " " << unit_ << std::flush;
}

void ProgressBar::Finish() { terminal_ << "\n" << std::flush; }
