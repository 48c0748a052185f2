// ToastBandTest.cpp — a toast shows just above the banner, never over a control of the open screen, and
// holds its whole text as the desktop draws it.
#include "../TestWorld.h"
#include "backends/desktop/TextLayout.h"
#include "backends/standins/HostedAndroid.h"
#include "backends/standins/LinkOpener.h"

#include <SDL2/SDL_ttf.h>
#include <cmath>

using testworld::TestWorld;

namespace {

class ToastBand : public TestWorld {
protected:
    static bool Overlaps(const ui::Rect& a, const ui::Rect& b)
    {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    // The shown controls under the toast, by name.
    static void Covered(ui::Node& node, const ui::Rect& toast, std::vector<std::string>& out)
    {
        if (!node.ActiveSelf())
            return;
        if ((node.button || node.toggle) && Overlaps(node.worldRect, toast))
            out.push_back(node.Name());
        for (auto& child : node.Children())
            Covered(*child, toast, out);
    }

    // Shows a platform message and lays it out; returns its rectangle.
    ui::Rect ShowToast(const std::string& text = platform::LinkOpener::FailureMessage)
    {
        hostedAndroid->ShowMessage(text);
        Frames(1);
        EXPECT_TRUE(Shown("toastMessage"));
        return Overlay("toastMessage")->worldRect;
    }
};

} // namespace

TEST_F(ToastBand, SitsAboveTheBannerClearOfThePlayScreensControls)
{
    OpenPlay("levels45", 2);
    ui::Rect toast = ShowToast();
    EXPECT_FLOAT_EQ(toast.y, 1080);
    EXPECT_FLOAT_EQ(toast.y + toast.h, 1170); // Above the banner's bottom 100 px.
    std::vector<std::string> covered;
    Covered(*engine.Root(), toast, covered);
    EXPECT_EQ(covered, std::vector<std::string> {});
}

TEST_F(ToastBand, RisesAboveAControlThatAMenuPagePutsLow)
{
    OpenMenu();
    ui::Node* moreGames = engine.Root()->Find("moreGames");
    ASSERT_NE(moreGames, nullptr);
    engine.Root()->Find("mainMenu")->SetActive(false);
    moreGames->SetActive(true); // Its developer page button reaches into the toast's band.
    Frames(1);
    ui::Rect toast = ShowToast();
    std::vector<std::string> covered;
    Covered(*engine.Root(), toast, covered);
    EXPECT_EQ(covered, std::vector<std::string> {});
    EXPECT_LT(toast.y + toast.h, 1080);
    EXPECT_GT(toast.y, 0);
}

// The lines of `text` as the desktop draws a label `width` reference pixels wide at `scale` (the game's
// regular face at the label's size), and the height they take, in reference pixels.
struct Drawn {
    std::size_t lines = 0;
    float height = 0;
};

Drawn DrawnText(const std::string& text, float size, float width, float scale)
{
    EXPECT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
    const std::string font = std::string(LETTERLOOM_ASSETS_DIR) + "/fonts/DejaVuSans.ttf";
    TTF_Font* face = TTF_OpenFont(font.c_str(), int(std::lround(size * scale)));
    if (!face)
        return {};
    auto measure = [face](std::string_view t, bool) {
        std::string part(t);
        int w = 0, h = 0;
        TTF_SizeUTF8(face, part.c_str(), &w, &h);
        return w;
    };
    auto lines = desktop::BreakLines(desktop::ParseMarkup(text, false), int(width * scale), measure);
    Drawn drawn { lines.size(), float(lines.size()) * float(TTF_FontLineSkip(face)) / scale };
    TTF_CloseFont(face);
    return drawn;
}

TEST_F(ToastBand, GrowsToALongMessagesLinesAndStaysOffTheBanner)
{
    OpenPlay("levels45", 2);
    const std::string messages[] = {
        platform::LinkOpener::FailureMessage,
        "Could not open https://store.letterloom.example/apps/letterloom",
        "Could not open https://store.letterloom.example/apps/letterloom/details?id=com.letterloom.game"
        "&referrer=utm_source%3Dletterloom%26utm_medium%3Dmenu",
    };
    for (const std::string& text : messages) {
        SCOPED_TRACE(text);
        Seconds(4); // The toast before has gone.
        ui::Rect toast = ShowToast(text);
        EXPECT_LE(toast.y + toast.h, 1170); // Clear of the banner's bottom 100 px.
        EXPECT_GE(toast.h, 90);
        std::vector<std::string> covered;
        Covered(*engine.Root(), toast, covered);
        EXPECT_EQ(covered, std::vector<std::string> {});
        ui::Node* label = Overlay("toastText");
        ASSERT_NE(label, nullptr);
        // At the reference size and at the window sizes players use (450 x 800, 360 x 640).
        for (float scale : { 1.0f, 0.625f, 0.5f }) {
            Drawn drawn = DrawnText(text, label->label->size, label->worldRect.w, scale);
            ASSERT_GT(drawn.lines, 0u);
            EXPECT_LE(drawn.height, label->worldRect.h) << drawn.lines << " lines at scale " << scale;
        }
    }
}
