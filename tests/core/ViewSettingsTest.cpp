#include "core/ViewSettings.h"

#include "TestSupport.h"
#include "core/LocalSettings.h"

#include <gtest/gtest.h>

namespace {

struct ViewCase {
    int zoom;
    int width;
    bool large;
    int buttonHeight, fontSize, fontSizeLarge, fontSizeLargest, fontSizeCalculator;
};

TEST(ViewSettings, SizesFollowTheWidthAndTheZoom) {
    ScopedWorkDir dir;
    ScopedEnv home("TAVERNICA_HOME", dir.path());
    const ViewCase cases[] = {
        {50, 1100, true, 76, 12, 16, 22, 18},
        {50, 1099, false, 65, 9, 11, 13, 11},
        {100, 1920, true, 76, 24, 32, 44, 36},
        {1, 800, false, 1, 0, 0, 0, 0},
        // button heights 6.5 and 19.5: ties go to the even neighbour
        {5, 800, false, 6, 1, 1, 1, 1},
        {15, 800, false, 20, 3, 3, 4, 3},
    };
    for (const ViewCase& c : cases) {
        SetLocalSeting(u"DisplayZoom"_qs, c.zoom);
        InitView(c.width);
        const TViewSettings& view = ViewSettings();
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", width " << c.width);
        EXPECT_EQ(view.DisplayLarge, c.large);
        EXPECT_EQ(view.DisplayIconUser, c.large);
        EXPECT_EQ(view.ButtonHeight, c.buttonHeight);
        EXPECT_EQ(view.FontSize, c.fontSize);
        EXPECT_EQ(view.FontSizeLarge, c.fontSizeLarge);
        EXPECT_EQ(view.FontSizeLargest, c.fontSizeLargest);
        EXPECT_EQ(view.FontSizeCalculator, c.fontSizeCalculator);
        EXPECT_EQ(view.SpaceBetweenButtons, c.large ? 4 : 2);
        EXPECT_EQ(view.SpaceBetweenSections, 5);
        EXPECT_EQ(view.FontName, c.large ? u"Dosis-Medium"_qs : u"Tahoma"_qs);
    }
}

TEST(ViewSettings, AZoomOutOfRangeIsStoredBackClamped) {
    ScopedWorkDir dir;
    ScopedEnv home("TAVERNICA_HOME", dir.path());
    SetLocalSeting(u"DisplayZoom"_qs, 250);
    InitView(1200);
    EXPECT_EQ(ViewSettings().FontSize, 24);
    EXPECT_EQ(GetLocalSeting(u"DisplayZoom"_qs, 0), 100);
}

} // namespace
