#pragma once

#include <QImage>

// The logo in the window's right panel, 97 x 81: the crossing seen from above, drawn here.
QImage MakeLogo();
