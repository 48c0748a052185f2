// BannerRoomTest.cpp — the banner strip along the bottom of the screen never lies over a control of the
// play screen, with every panel shown and the widest board laid out, nor of the main menu and its level
// page with a page of level cards.
#include "../PackagedLevels.h"
#include "../TestWorld.h"

using testworld::MenuWorld;
using testworld::PlayWorld;

namespace {

// The banner's strip: the bottom 100 reference pixels of the 720 x 1280 screen.
constexpr float BannerTop = 1280 - 100;

bool IsControl(const ui::Node& n) { return n.button || n.toggle || n.slider || n.scrollView || n.pagedView; }

// The templates themselves stay hidden; their copies (the slots of both rows) are checked.
bool IsTemplate(const ui::Node& n) { return n.Name().ends_with("Template") && !n.IsTemplateCopy(); }

void ShowAll(ui::Node& n)
{
    if (IsTemplate(n))
        return;
    n.SetActive(true);
    for (auto& c : n.Children())
        ShowAll(*c);
}

// Counts the controls under `n` (templates left out), failing on each that reaches into the banner.
int CheckControlsClearOfTheBanner(ui::Node& n)
{
    if (IsTemplate(n))
        return 0;
    int controls = 0;
    if (IsControl(n)) {
        ++controls;
        EXPECT_LE(n.worldRect.y + n.worldRect.h, BannerTop + 0.01f) << n.Name() << " reaches into the banner";
    }
    for (auto& c : n.Children())
        controls += CheckControlsClearOfTheBanner(*c);
    return controls;
}

} // namespace

TEST_F(PlayWorld, NoControlOfThePlayScreenLiesUnderTheBanner)
{
    struct Board {
        const char* list;
        int level;
        std::size_t letters;
    };
    // "letter": the longest single line; the packaged list's first eight-letter word takes two lines,
    // the tallest board.
    const int firstEight = testworld::FirstPackagedLevelOfEachLength().at(8);
    for (const Board& board : { Board { "tea", 3, 6 }, Board { "packaged", firstEight, 8 } }) {
        SCOPED_TRACE(std::string(board.list) + " level " + std::to_string(board.level));
        NewGameManager& m = OpenPlay(board.list, board.level);
        ASSERT_EQ(m.questionSlots.size(), board.letters);
        ShowAll(m.GetNode());
        engine.Layout();
        const int controls = CheckControlsClearOfTheBanner(m.GetNode());
        // Twenty buttons and views on the screen and its panels, and the slots of both rows.
        EXPECT_GE(controls, 20 + 2 * static_cast<int>(board.letters));
    }
}

TEST_F(MenuWorld, NoControlOfTheMenuOrTheLevelPageLiesUnderTheBanner)
{
    prefs.SetInt("NextLevel", 25); // Page 2 of 3: Prev and Next both on, a full page of cards.
    OpenMenu("levels45");
    TapOperation("LoadLevel");
    Frame();
    ASSERT_NE(Page(), nullptr);
    ASSERT_EQ(Page()->btnContent->ChildCount(), 20u);
    ui::Node& screen = Menu().GetNode();
    ShowAll(screen);
    engine.Layout();
    const int controls = CheckControlsClearOfTheBanner(screen);
    // The menu's buttons and panels, the page's back, sound, Prev and Next, and the twenty cards.
    EXPECT_GE(controls, 32);
}
