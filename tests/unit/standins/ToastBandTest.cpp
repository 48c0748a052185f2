// ToastBandTest.cpp — a toast shows just above the banner and never over a control of the open screen.
#include "../TestWorld.h"
#include "platform/standins/HostedAndroid.h"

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
    ui::Rect ShowToast()
    {
        hostedAndroid->ShowMessage("Could not open https://store.letterloom.example/apps/letterloom");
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
