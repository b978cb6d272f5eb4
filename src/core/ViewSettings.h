#pragma once

#include <QString>

// The sizes every screen lays itself out with, computed from the width being laid out and
// the zoom setting. Written and read on the user-interface thread only.
struct TViewSettings {
    bool DisplayLarge = false;
    bool DisplayIconUser = false;
    int SpaceBetweenButtons = 0;
    int SpaceBetweenSections = 0;
    int ButtonHeight = 0;
    QString FontName;
    int FontSize = 0;
    int FontSizeLarge = 0;
    int FontSizeLargest = 0;
    int FontSizeCalculator = 0;
};

// The view settings for a layout width and a display zoom of 1 to 100; a layout at least
// 1100 pixels wide is a large display.
TViewSettings ComputeView(int aWidth, int aZoom);

// Recomputes the program-wide view settings for a layout width with the setting
// "DisplayZoom" (clamped to 1..100 and stored back when outside).
void InitView(int aWidth);

// The values of the last InitView.
const TViewSettings& ViewSettings();
