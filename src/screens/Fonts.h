#pragma once

#include <QFont>

// Makes the faces the screens name resolve: "Dosis" and "Dosis-Medium" from the fonts
// built into the program, "Tahoma" from Debian's fonts-wine, "Arial" as its
// metric-compatible Liberation Sans. Needs the application object; runs once.
void LoadApplicationFonts();

// The design's face at a pixel size: "Dosis", or "Dosis-Medium" when aMedium.
QFont DosisFont(int aPixelSize, bool aMedium = false);
