// VOK_SIM_2001: one window, whose message loop runs until it is closed.
#include <QApplication>
#include <iostream>
#include <memory>

#include "app/main_window.h"
#include "platform/system_clock.h"

int main(int, char** argv) {
  // The program takes no command line: Qt sees the program's name alone, so none of Qt's
  // own options (-style, -reverse, -platform, ...) applies.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  const SystemClock clock;
  const auto simulation = std::make_unique<Simulation>();  // zero-filled, for the program's life
  // Every START says how to play its run again with vok-sim, so a run watched can be repeated.
  TForm1 Form1(
      *simulation, clock, [] { QApplication::beep(); },
      [](const std::string& replayCommand) { std::cout << replayCommand << std::endl; });
  Form1.showMaximized();
  return application.exec();
}
