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

const TViewSettings& View() {
    return Settings();
}

void InitView(int aWidth) {
    const int zoom = ReadClampedZoom(QStringLiteral("DisplayZoom"));
    TViewSettings& view = Settings();
    view.DisplayLarge = aWidth >= kLargeDisplayWidth;
    view.DisplayIconUser = view.DisplayLarge;
    view.SpaceBetweenSections = 5;
    if (view.DisplayLarge) {
        view.SpaceBetweenButtons = 4;
        view.ButtonHeight = 76;
        view.FontName = QStringLiteral("Dosis-Medium");
        view.FontSize = Zoomed(zoom, 60);
        view.FontSizeLarge = Zoomed(zoom, 80);
        view.FontSizeLargest = Zoomed(zoom, 110);
        view.FontSizeCalculator = Zoomed(zoom, 90);
    } else {
        view.SpaceBetweenButtons = 2;
        view.ButtonHeight = Zoomed(zoom, 325);
        view.FontName = QStringLiteral("Tahoma");
        view.FontSize = Zoomed(zoom, 45);
        view.FontSizeLarge = Zoomed(zoom, 55);
        view.FontSizeLargest = Zoomed(zoom, 65);
        view.FontSizeCalculator = Zoomed(zoom, 55);
    }
}
