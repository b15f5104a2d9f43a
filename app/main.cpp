// VOK_SIM_2001: one window, whose message loop runs until it is closed.
#include <QApplication>
#include <memory>

#include "app/main_window.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const SystemClock clock;
  const auto simulation = std::make_unique<Simulation>();  // zero-filled, for the program's life
  TForm1 Form1(*simulation, clock, [] { QApplication::beep(); });
  Form1.showMaximized();
  return application.exec();
}
