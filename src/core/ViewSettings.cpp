/*
 * Derives the layout sizes and fonts from a layout width and a zoom, and keeps one program-wide
 * copy that InitView replaces and ViewSettings reads.
 */
#include "core/ViewSettings.h"

#include "core/LocalSettings.h"
#include "core/NumberText.h"

namespace {

constexpr int kLargeWidth = 1100;

TViewSettings& current() {
    static TViewSettings settings;
    return settings;
}

// 4 × zoom / 100 × tenths / 10, rounded with ties to even; whole numbers up to the
// division keep the ties exact.
int Scaled(int aZoom, int aTenths) {
    // Zoom 50 with 60 tenths: 4*50*60 = 12000, /1000 = 12. Zoom 25 with 45 tenths: 4500/1000 =
    // 4.5, which rounds to the even 4.
    return static_cast<int>(RoundToEven(static_cast<Extended>(4 * aZoom * aTenths) / 1000));
}

} // namespace

TViewSettings ComputeView(int aWidth, int aZoom) {
    TViewSettings view;
    // At a width of 1100 or more, the large layout keeps a fixed button height; a narrower layout
    // scales the button height by the zoom as well.
    view.DisplayLarge = aWidth >= kLargeWidth;
    view.DisplayIconUser = view.DisplayLarge;
    view.SpaceBetweenSections = 5;
    if (view.DisplayLarge) {
        view.SpaceBetweenButtons = 4;
        view.ButtonHeight = 76;
        view.FontName = QStringLiteral("Dosis-Medium");
        view.FontSize = Scaled(aZoom, 60);
        view.FontSizeLarge = Scaled(aZoom, 80);
        view.FontSizeLargest = Scaled(aZoom, 110);
        view.FontSizeCalculator = Scaled(aZoom, 90);
    } else {
        view.SpaceBetweenButtons = 2;
        view.ButtonHeight = Scaled(aZoom, 325);
        view.FontName = QStringLiteral("Tahoma");
        view.FontSize = Scaled(aZoom, 45);
        view.FontSizeLarge = Scaled(aZoom, 55);
        view.FontSizeLargest = Scaled(aZoom, 65);
        view.FontSizeCalculator = Scaled(aZoom, 55);
    }
    return view;
}

void InitView(int aWidth) {
    current() = ComputeView(aWidth, ReadClampedZoom(QStringLiteral("DisplayZoom")));
}

const TViewSettings& ViewSettings() {
    return current();
}
