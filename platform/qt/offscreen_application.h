#pragma once

#include <QGuiApplication>
#include <memory>

// Drawing text needs a QGuiApplication. The tool never shows anything, so it always asks for
// the offscreen platform, whatever the environment says. Qt's own notes about the desktop
// session (a missing runtime folder and the like) say nothing about the work and are
// dropped; the tool reports its own errors. Does nothing where an application exists.
class OffscreenApplication {
 public:
  OffscreenApplication();
  ~OffscreenApplication();
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

 private:
  int argc_ = 3;
  char name_[8] = "vok-sim", platformFlag_[10] = "-platform", platform_[10] = "offscreen";
  char* argv_[4] = {name_, platformFlag_, platform_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  QtMessageHandler previousHandler_ = nullptr;
};
