/*
 * Makes an offscreen QGuiApplication and mutes Qt's messages, unless an application already
 * exists.
 */
#include "platform/qt/offscreen_application.h"

OffscreenApplication::OffscreenApplication() {
  if (QGuiApplication::instance()) return;
  previousHandler_ =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) qFatal("%s", qPrintable(message));
      });
  app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

OffscreenApplication::~OffscreenApplication() {
  // app_ is set only where the constructor also replaced the handler.
  if (app_) qInstallMessageHandler(previousHandler_);
}
