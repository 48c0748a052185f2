// WindowPlacementTest.cpp — the remembered window placement: checked on read, written only as it changed.
#include "backends/desktop/WindowPlacement.h"

#include "backends/store/MemoryPreferenceStore.h"

#include <gtest/gtest.h>
#include <optional>

using namespace desktop;

namespace {

// The usable areas of two displays side by side: 1920 x 1080 and, to its right, 1080 x 1920.
const std::vector<ScreenRect> Displays { { 0, 0, 1920, 1080 }, { 1920, 0, 1080, 1920 } };

// Each row puts its own values in an empty store, reads them back through ReadPlacement against
// Displays and compares the result. Width and height stand or fall together, as do x and y: 100 x
// 900 gives 450 x 800, and x without y gives a centred window. The two pairs are judged apart, so
// a bad size still keeps the position 100,50.
TEST(WindowPlacement, RemembersOnlyWhatFitsADisplay)
{
    struct Case {
        const char* what;
        std::optional<int> width, height, x, y, full; // Stored; nullopt: absent.
        // Where centred is true, the 0, 0 for x and y only fill the row and are not compared.
        WindowPlacement expected;
    };
    using N = std::optional<int>;
    const N no = std::nullopt;
    // A position needs enough of the window on a display. At 1900,-880 a 600 x 900 window shows a
    // strip only 20 high, so it is centred; at -500,-800 it shows 100 x 100 and stays, partly
    // outside. An oversized window goes to the display with the larger overlap: 2000 x 2000 at
    // 1500,100 covers 420 x 980 of the first and 1080 x 1820 of the second, so it becomes 1080 x
    // 1920 at 1920,0.
    const Case cases[] = {
        //  what                         width height  x      y     full  {w, h, centred, x, y, full}
        { "nothing stored", no, no, no, no, no, { 450, 800, true, 0, 0, false } },
        { "all stored", 600, 900, 100, 50, 0, { 600, 900, false, 100, 50, false } },
        { "on the second display", 600, 900, 2000, 900, 1, { 600, 900, false, 2000, 900, true } },
        { "too narrow", 100, 900, 100, 50, no, { 450, 800, false, 100, 50, false } },
        { "too short", 600, 200, 100, 50, no, { 450, 800, false, 100, 50, false } },
        { "absurdly large", 600, 900000, 100, 50, no, { 450, 800, false, 100, 50, false } },
        { "negative size", -600, -900, 100, 50, no, { 450, 800, false, 100, 50, false } },
        { "width without height", 600, no, 100, 50, no, { 450, 800, false, 100, 50, false } },
        { "off every display", 600, 900, 5000, 50, no, { 600, 900, true, 0, 0, false } },
        { "above every display", 600, 900, 100, -2000, no, { 600, 900, true, 0, 0, false } },
        { "a sliver left on screen", 600, 900, 1900, -880, no, { 600, 900, true, 0, 0, false } },
        { "a corner left on screen", 600, 900, -500, -800, no, { 600, 900, false, -500, -800, false } },
        { "x without y", 600, 900, 100, no, no, { 600, 900, true, 0, 0, false } },
        { "full screen not 0 or 1", no, no, no, no, 7, { 450, 800, true, 0, 0, false } },
        // Larger than the display that holds most of it: kept within its usable area, and moved inside.
        { "larger than every display", 16384, 16384, 100, 50, no, { 1080, 1920, false, 1920, 0, false } },
        { "taller than its display", 600, 1500, 100, 50, no, { 600, 1080, false, 100, 0, false } },
        { "mostly on the tall display", 2000, 2000, 1500, 100, no, { 1080, 1920, false, 1920, 0, false } },
        { "larger, centred", 3000, 3000, no, no, 1, { 1920, 1080, true, 0, 0, true } },
        { "as large as its display", 1920, 1080, 0, 0, no, { 1920, 1080, false, 0, 0, false } },
    };
    for (const Case& c : cases) {
        // A new store for each row, so that a key left absent here cannot still hold the previous
        // row's value.
        platform::MemoryPreferenceStore prefs;
        auto put = [&](std::string_view key, std::optional<int> v) {
            // An absent value writes no key at all, which is a different case from a stored 0.
            if (v)
                prefs.SetInt(key, *v);
        };
        put(windowkeys::Width, c.width);
        put(windowkeys::Height, c.height);
        put(windowkeys::X, c.x);
        put(windowkeys::Y, c.y);
        put(windowkeys::FullScreen, c.full);
        WindowPlacement p = ReadPlacement(prefs, Displays, WindowPlacement {});
        EXPECT_EQ(p.width, c.expected.width) << c.what;
        EXPECT_EQ(p.height, c.expected.height) << c.what;
        EXPECT_EQ(p.centred, c.expected.centred) << c.what;
        if (!c.expected.centred) {
            EXPECT_EQ(p.x, c.expected.x) << c.what;
            EXPECT_EQ(p.y, c.expected.y) << c.what;
        }
        EXPECT_EQ(p.fullScreen, c.expected.fullScreen) << c.what;
    }
}

// A string under an integer key spoils its whole pair: the valid height 900 is dropped with the
// width "600", and the valid y 50 with the x "left".
TEST(WindowPlacement, MistypedKeysReadAsNotRemembered)
{
    platform::MemoryPreferenceStore prefs;
    prefs.SetString(windowkeys::Width, "600");
    prefs.SetInt(windowkeys::Height, 900);
    prefs.SetString(windowkeys::X, "left");
    prefs.SetInt(windowkeys::Y, 50);
    WindowPlacement p = ReadPlacement(prefs, Displays, WindowPlacement {});
    EXPECT_EQ(p.width, 450);
    EXPECT_EQ(p.height, 800);
    EXPECT_TRUE(p.centred);
}

// Both saves go to one store, so the second also shows that a position can be added where the
// first left none.
TEST(WindowPlacement, SavedPlacementReadsBackAndACentredWindowKeepsNoPosition)
{
    platform::MemoryPreferenceStore prefs;
    WindowPlacement centred;
    centred.width = 500;
    centred.height = 880;
    SavePlacement(prefs, centred);
    EXPECT_FALSE(prefs.HasKey(windowkeys::X));
    EXPECT_FALSE(prefs.HasKey(windowkeys::Y));
    // Full screen is written even when off, unlike the position of a centred window.
    EXPECT_EQ(prefs.GetInt(windowkeys::FullScreen), 0);

    // At 1950,40 with 520 x 900 the window lies wholly inside the second display, so reading it
    // back has nothing to clamp or move.
    WindowPlacement moved { 520, 900, false, 1950, 40, true };
    SavePlacement(prefs, moved);
    WindowPlacement p = ReadPlacement(prefs, Displays, WindowPlacement {});
    EXPECT_EQ(p.width, 520);
    EXPECT_EQ(p.height, 900);
    EXPECT_FALSE(p.centred);
    EXPECT_EQ(p.x, 1950);
    EXPECT_EQ(p.y, 40);
    EXPECT_TRUE(p.fullScreen);
}

// What is stored is the frame's corner, not the inside's. With the title bar, 101,80 less the
// borders 1 and 20 is saved as 100,60; opening there puts the inside at 101,80 again.
TEST(WindowPlacement, ComesBackWhereItWasWhateverTheFrame)
{
    // A window manager puts a new window's frame where the window is asked to open, and SDL reports where
    // the inside of the frame is. The player left the window's inside at 101,80.
    struct Case {
        const char* what;
        FrameBorders borders;
    };
    const Case cases[] = {
        // what                  {top, left, bottom, right}
        { "no window manager", { 0, 0, 0, 0 } },
        { "a title bar", { 20, 1, 1, 1 } },
        { "a thick frame", { 32, 6, 6, 6 } },
    };
    for (const Case& c : cases) {
        platform::MemoryPreferenceStore prefs;
        const ScreenRect left { 101, 80, 450, 800 };
        SavePlacement(prefs, WindowedPlacement(left, c.borders));
        // Several launches, because an offset left in would add up: 20 pixels further down each
        // time with the title bar.
        for (int launch = 1; launch <= 3; ++launch) {
            WindowPlacement p = ReadPlacement(prefs, Displays, WindowPlacement {});
            // A centred result would carry no position, and the sums below would mean nothing.
            ASSERT_FALSE(p.centred) << c.what;
            // Plays the window manager's part: the frame opens at the stored corner and the inside
            // sits further in by the left and top borders.
            ScreenRect shown { p.x + c.borders.left, p.y + c.borders.top, p.width, p.height };
            EXPECT_EQ(shown.x, left.x) << c.what << ", launch " << launch;
            EXPECT_EQ(shown.y, left.y) << c.what << ", launch " << launch;
            // Leaving full screen moves the inside back to where it was.
            ScreenRect back = InsideOf(p, c.borders);
            EXPECT_EQ(back.x, left.x) << c.what;
            EXPECT_EQ(back.y, left.y) << c.what;
            // Saves what this launch showed, so the next one starts from it and not from the first
            // save.
            SavePlacement(prefs, WindowedPlacement(shown, c.borders));
        }
    }
}

} // namespace
