#include "tools/run_picture.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include "app/platform/offscreen_window.h"
#include "results/stop_command.h"
#include "tools/argument_error.h"

namespace {

// Text needs a QGuiApplication; the tool never shows anything, so it always asks for the
// offscreen platform, whatever the environment says. Qt's own notes about the desktop
// session (a missing runtime folder and the like) say nothing about the run and are dropped;
// the tool reports its own errors.
class OffscreenApplication {
 public:
  OffscreenApplication() {
    if (QGuiApplication::instance()) return;
    previousHandler_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
      if (type == QtFatalMsg) qFatal("%s", qPrintable(message));
    });
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  ~OffscreenApplication() {
    if (app_) qInstallMessageHandler(previousHandler_);
  }
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

 private:
  int argc_ = 3;
  char name_[8] = "vok-sim", platformFlag_[10] = "-platform", platform_[10] = "offscreen";
  char* argv_[4] = {name_, platformFlag_, platform_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  QtMessageHandler previousHandler_ = nullptr;
};

std::string EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace

DrawnRun PlayDrawnRun(const MixSet& mixes, std::uint32_t seed, std::optional<int> stopAtFrame,
                      std::optional<int> pictureFrame, const Clock& clock) {
  const OffscreenApplication application;
  DrawnRun run{std::make_unique<Simulation>(), {}};
  Simulation& simulation = *run.simulation;
  OffscreenWindow window;
  QImage frame;
  window.onBlit = [&](const QImage& shown) {
    if (simulation.RunInProgress && simulation.State.FrameNumber == pictureFrame && frame.isNull()) frame = shown.copy();
  };
  window.onInput = [&] {
    if (simulation.State.FrameNumber == stopAtFrame) StopClick(simulation.State, window);
  };

  ShowEmptyScene(simulation, window);
  PlayRun(simulation, mixes, window, clock, seed);
  run.png = EncodePng(pictureFrame ? frame : window.Shown());
  return run;
}

namespace {

[[noreturn]] void CannotWrite(const std::string& path) {
  throw ArgumentError("--png", "cannot write '" + path + "': " + std::strerror(errno));
}

}  // namespace

PictureFile::PictureFile(std::string path) : path_(std::move(path)) {
  if (path_.empty()) throw ArgumentError("--png", "needs a file name");
  file_.open(path_, std::ios::binary | std::ios::trunc);
  if (!file_.is_open()) CannotWrite(path_);
}

void PictureFile::Write(const std::string& png) {
  file_.write(png.data(), static_cast<std::streamsize>(png.size()));
  file_.close();
  if (file_) return;
  const int writeError = errno;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);  // what was written of it is no picture
  errno = writeError;
  CannotWrite(path_);
}
