#include "core/ViewSettings.h"

#include "core/LocalSettings.h"

namespace {

constexpr int kLargeDisplayWidth = 1100;

TViewSettings& Settings() {
    static TViewSettings instance;
    return instance;
}

// 4 × zoom / 100 × tenths / 10, rounded to the nearest integer with ties to even. Kept in
// integers so that ties are exact.
int Zoomed(int aZoom, int aTenths) {
    const int numerator = 4 * aZoom * aTenths;
    constexpr int denominator = 1000;
    const int whole = numerator / denominator;
    const int rest = numerator % denominator;
    if (rest * 2 > denominator || (rest * 2 == denominator && whole % 2 != 0))
        return whole + 1;
    return whole;
}

} // namespace

const TViewSettings& ViewSettings() {
    return Settings();
}

void InitView(int aWidth) {
    Settings() = ComputeView(aWidth, ReadClampedZoom(QStringLiteral("DisplayZoom")));
}

TViewSettings ComputeView(int aWidth, int aZoom) {
    TViewSettings view;
    view.DisplayLarge = aWidth >= kLargeDisplayWidth;
    view.DisplayIconUser = view.DisplayLarge;
    view.SpaceBetweenSections = 5;
    if (view.DisplayLarge) {
        view.SpaceBetweenButtons = 4;
        view.ButtonHeight = 76;
        view.FontName = QStringLiteral("Dosis-Medium");
        view.FontSize = Zoomed(aZoom, 60);
        view.FontSizeLarge = Zoomed(aZoom, 80);
        view.FontSizeLargest = Zoomed(aZoom, 110);
        view.FontSizeCalculator = Zoomed(aZoom, 90);
    } else {
        view.SpaceBetweenButtons = 2;
        view.ButtonHeight = Zoomed(aZoom, 325);
        view.FontName = QStringLiteral("Tahoma");
        view.FontSize = Zoomed(aZoom, 45);
        view.FontSizeLarge = Zoomed(aZoom, 55);
        view.FontSizeLargest = Zoomed(aZoom, 65);
        view.FontSizeCalculator = Zoomed(aZoom, 55);
    }
    return view;
}
