// LevelPageTest.cpp — the level page on the packaged 2,000-level list: buttons exist only around the
// shown page, whatever the length of the list, and paging keeps every shown button working.
#include "../TestWorld.h"
#include "game/menus/LevelContainer.h"

#include <algorithm>
#include <ostream>

namespace {

using testworld::MenuWorld;

class LevelPage : public MenuWorld {
protected:
    void OpenPage(int nextLevel)
    {
        prefs.SetInt("NextLevel", nextLevel);
        OpenMenu("packaged"); // No such fixture folder: the packaged list.
        ASSERT_EQ(GlobalData::levels.size(), 2000u);
        TapOperation("LoadLevel");
        Frame();
        ASSERT_NE(Page(), nullptr);
    }
    // The levels that have a button, as the first and last of them and how many there are.
    struct Built {
        int first = 0, last = 0, count = 0;
        bool operator==(const Built&) const = default;
        friend void PrintTo(const Built& b, std::ostream* out)
        {
            *out << b.count << " buttons, levels " << b.first << " to " << b.last;
        }
    };
    Built ButtonsMade()
    {
        Built b;
        for (std::size_t i = 0; i < Page()->totalLevels.size(); ++i)
            if (Page()->totalLevels[i]) {
                b.first = b.first ? b.first : int(i) + 1;
                b.last = int(i) + 1;
                ++b.count;
            }
        return b;
    }
    std::vector<int> ShownLevels()
    {
        std::vector<int> levels;
        for (auto& child : Page()->btnContent->Children())
            for (auto& b : Page()->totalLevels)
                if (b && &b->GetNode() == child.get())
                    levels.push_back(b->Level());
        return levels;
    }
};

TEST_F(LevelPage, MakesButtonsOnlyForTheShownPageAndItsNeighbours)
{
    OpenPage(1000); // Page 50 of 100.
    EXPECT_EQ(Page()->pageNumber, 50);
    EXPECT_EQ(Page()->totalLevels.size(), 2000u);
    EXPECT_EQ(ButtonsMade(), (Built { 961, 1020, 60 }));
    EXPECT_EQ(Page()->inactiveObject->ChildCount(), 40u); // Pages 49 and 51, parked.
    ASSERT_EQ(ShownLevels().size(), 20u);
    EXPECT_EQ(ShownLevels().front(), 981);

    struct Step {
        const char* operation;
        int page;
        Built made;
    };
    const Step steps[] = {
        // operation  page  buttons made
        { "Next", 51, { 981, 1040, 60 } }, { "Next", 52, { 1001, 1060, 60 } },
        { "Prev", 51, { 981, 1040, 60 } }, // Page 50 again: made anew where it had been dropped.
    };
    for (const Step& s : steps) {
        TapOperation(s.operation);
        EXPECT_EQ(Page()->pageNumber, s.page) << s.operation;
        EXPECT_EQ(ButtonsMade(), s.made) << "page " << s.page;
        std::vector<int> shown = ShownLevels();
        ASSERT_EQ(shown.size(), 20u);
        EXPECT_EQ(shown.front(), (s.page - 1) * 20 + 1);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    }
}

TEST_F(LevelPage, TheEndsOfTheListHaveOneNeighbour)
{
    OpenPage(1);
    EXPECT_EQ(ButtonsMade(), (Built { 1, 40, 40 }));
    Page()->pageNumber = 99;
    Page()->Next();
    EXPECT_EQ(Page()->pageNumber, 100);
    EXPECT_EQ(ButtonsMade(), (Built { 1961, 2000, 40 }));
    EXPECT_EQ(ShownLevels().back(), 2000);
}

// Levels played long ago, on a page whose buttons were dropped and made again, still start with one tap.
TEST_F(LevelPage, AButtonMadeAgainStartsItsLevel)
{
    OpenPage(30); // Page 2.
    TapOperation("Prev");
    for (int i = 0; i < 4; ++i)
        TapOperation("Next"); // Page 5: page 1's buttons are gone.
    EXPECT_EQ(ButtonsMade().first, 61);
    Frame(); // Dropped buttons are freed at the end of a frame.
    for (int i = 0; i < 4; ++i)
        TapOperation("Prev");
    ASSERT_EQ(Page()->pageNumber, 1);
    EXPECT_EQ(Page()->DriverTarget("level", 30), nullptr); // Made, but parked on the next page.
    EXPECT_EQ(Page()->DriverTarget("level", 200), nullptr); // Not made at all.
    ui::Node* five = Page()->DriverTarget("level", 5);
    ASSERT_NE(five, nullptr);
    LevelContainer& button = *Page()->totalLevels[4];
    EXPECT_TRUE(button.wonImage->ActiveSelf());
    EXPECT_EQ(button.OnBlockPressed.SubscriberCount(), 1u);
    Tap(*five);
    Frame();
    EXPECT_EQ(engine.CurrentName(), "GamePlay");
    EXPECT_EQ(GlobalData::level, 5);
    EXPECT_EQ(GameMenu::playCount, 1);
}

} // namespace
