#pragma once

#include <QString>

// The sizes and fonts every screen lays itself out with, for one layout width.
struct TViewSettings {
    bool DisplayLarge = true;
    bool DisplayIconUser = true;
    int SpaceBetweenButtons = 4;
    int SpaceBetweenSections = 5;
    int ButtonHeight = 76;
    QString FontName = QStringLiteral("Dosis-Medium");
    int FontSize = 12;
    int FontSizeLarge = 16;
    int FontSizeLargest = 22;
    int FontSizeCalculator = 18;

    bool operator==(const TViewSettings&) const = default;
};

// The view settings for a layout width and a display zoom of 1 to 100.
TViewSettings ComputeView(int aWidth, int aZoom);

// Recomputes the program-wide view settings for a layout width with the setting
// "DisplayZoom" (clamped to 1..100 and stored back when outside).
void InitView(int aWidth);

// The program-wide view settings; the user-interface thread only.
const TViewSettings& ViewSettings();
