// The precompiled header of the test programs that draw (add_vok_test's QT): those of
// test_headers.h and Qt's that they use most.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>

#include "tests/test_headers.h"
