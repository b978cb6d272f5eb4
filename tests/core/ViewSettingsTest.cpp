/*
 * Checks how ComputeView turns a screen width and a zoom percentage into button, spacing and font
 * figures, and how InitView reads the stored DisplayZoom, clamps it to 1..100 and writes the
 * clamped value back before computing.
 */
#include "core/ViewSettings.h"

#include "TestSupport.h"
#include "core/LocalSettings.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ViewSettings, FiguresByWidthAndZoom) {
    struct Case {
        int width;
        int zoom;
        bool large;
        int space;
        int height;
        const char* font;
        int sizes[4]; // normal, large, largest, calculator
    };
    // Width 1100 is the first large width and 1099 falls back to Tahoma; large fonts scale with
    // zoom (12 at 50, 24 at 100) while the large height stays 76, and the small height follows
    // zoom: 65 at 50, 32 at 25, 1 at 1.
    const Case cases[] = {
        {1100, 50, true, 4, 76, "Dosis-Medium", {12, 16, 22, 18}},
        {1099, 50, false, 2, 65, "Tahoma", {9, 11, 13, 11}},
        {1920, 100, true, 4, 76, "Dosis-Medium", {24, 32, 44, 36}},
        {800, 1, false, 2, 1, "Tahoma", {0, 0, 0, 0}},
        // z = 1: 4.5 and 6.5 are ties and go to the even neighbour.
        {800, 25, false, 2, 32, "Tahoma", {4, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.zoom);
        const TViewSettings view = ComputeView(c.width, c.zoom);
        EXPECT_EQ(view.DisplayLarge, c.large);
        EXPECT_EQ(view.DisplayIconUser, c.large);
        EXPECT_EQ(view.SpaceBetweenButtons, c.space);
        EXPECT_EQ(view.SpaceBetweenSections, 5);
        EXPECT_EQ(view.ButtonHeight, c.height);
        EXPECT_EQ(view.FontName, QString::fromLatin1(c.font));
        EXPECT_EQ(view.FontSize, c.sizes[0]);
        EXPECT_EQ(view.FontSizeLarge, c.sizes[1]);
        EXPECT_EQ(view.FontSizeLargest, c.sizes[2]);
        EXPECT_EQ(view.FontSizeCalculator, c.sizes[3]);
    }
}

TEST(ViewSettings, InitViewReadsAndClampsTheDisplayZoom) {
    ScopedWorkDir dir;
    ScopedEnv home("TAVERNICA_HOME", dir.path());

    // With no DisplayZoom stored, 1280 wide gives 12, the large figure at zoom 50.
    InitView(1280);
    EXPECT_EQ(ViewSettings().FontSize, 12);

    SetLocalSeting(u"DisplayZoom"_s, 100);
    InitView(1280);
    EXPECT_EQ(ViewSettings().FontSizeLargest, 44);

    // Zoom 0 is raised to 1 and 250 lowered to 100, and each clamped value is stored back.
    SetLocalSeting(u"DisplayZoom"_s, 0);
    InitView(1000);
    EXPECT_EQ(ViewSettings().ButtonHeight, 1);
    EXPECT_EQ(GetLocalSeting(u"DisplayZoom"_s, 50), 1);

    SetLocalSeting(u"DisplayZoom"_s, 250);
    InitView(1000);
    EXPECT_EQ(ViewSettings().ButtonHeight, 130);
    EXPECT_EQ(GetLocalSeting(u"DisplayZoom"_s, 50), 100);
}
