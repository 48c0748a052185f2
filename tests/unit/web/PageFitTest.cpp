// PageFitTest.cpp — the canvas on a page: backing pixels for the device, and design points on the page.
#include "backends/web/PageFit.h"

#include <gtest/gtest.h>

namespace {

TEST(PageFit, BackingStoreHasTheDevicesPixels)
{
    struct Case {
        double w, h, ratio;
        int cssW, cssH, pixelW, pixelH;
    };
    const Case cases[] = {
        { 412, 915, 2.625, 412, 915, 1082, 2402 }, // A phone with an odd ratio: rounded to whole pixels.
        { 360, 740, 3, 360, 740, 1080, 2220 }, { 1280, 800, 1, 1280, 800, 1280, 800 },
        { 411.5, 914.7, 2, 411, 914, 822, 1828 }, // Zoomed: CSS sizes round down, never overflowing.
        { 400, 800, 0, 400, 800, 400, 800 }, // No ratio reported: 1.
        { 400, 800, -2, 400, 800, 400, 800 },
        { 0, 0, 2, 1, 1, 2, 2 }, // A collapsed frame still has a canvas.
    };
    for (const auto& c : cases) {
        auto fit = web::PageFit::For(c.w, c.h, c.ratio);
        EXPECT_EQ(fit.cssWidth, c.cssW) << c.w << "x" << c.h << "@" << c.ratio;
        EXPECT_EQ(fit.cssHeight, c.cssH) << c.w << "x" << c.h << "@" << c.ratio;
        EXPECT_EQ(fit.pixelWidth, c.pixelW) << c.w << "x" << c.h << "@" << c.ratio;
        EXPECT_EQ(fit.pixelHeight, c.pixelH) << c.w << "x" << c.h << "@" << c.ratio;
    }
}

TEST(PageFit, DesignPointsLandThroughTheLetterbox)
{
    // A phone in portrait: the width fits (scale 412/720) and the screen sits at the bottom, under
    // a bar that carries on its top edge.
    auto phone = web::PageFit::For(412, 915, 2.625);
    auto topLeft = phone.ToPage({ 0, 0 });
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 915 - 1280 * 412.0f / 720);
    auto bottomRight = phone.ToPage({ 720, 1280 });
    EXPECT_FLOAT_EQ(bottomRight.x, 412);
    EXPECT_NEAR(bottomRight.y, 915, 1e-3);

    // A wide desktop window: the height fits, bars left and right; the canvas's place on the page adds.
    auto wide = web::PageFit::For(1280, 800, 1);
    auto corner = wide.ToPage({ 720, 1280 }, 10, 20);
    EXPECT_FLOAT_EQ(corner.x, 10 + (1280 + 720 * 800.0f / 1280) / 2);
    EXPECT_FLOAT_EQ(corner.y, 20 + 800);
    // And back: a touch at that page point is the design point the game gets.
    auto back = wide.Box().ToReference({ corner.x - 10, corner.y - 20 });
    EXPECT_NEAR(back.x, 720, 1e-3);
    EXPECT_NEAR(back.y, 1280, 1e-3);
}

} // namespace
