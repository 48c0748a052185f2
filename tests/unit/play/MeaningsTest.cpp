// MeaningsTest.cpp — the meanings panel: title case, the pages and toggles it builds and takes away, and
// the toggle row following the page.
#include "../CaseNames.h"
#include "../TestWorld.h"
#include "game/play/MeaningBlock.h"
#include "game/play/PaginationToggle.h"

using testworld::PlayWorld;

namespace {

struct TitleCase {
    const char* text;
    const char* shown;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << testsupport::Quoted(c.text); }

class ToTitleCase : public ::testing::TestWithParam<TitleCase> { };

struct MeaningPage {
    std::string answer, answerMeaning;
    bool operator==(const MeaningPage&) const = default;
};

std::vector<MeaningPage> Pages(NewGameManager& m)
{
    std::vector<MeaningPage> pages;
    for (auto& child : ui::PagedContent(*m.meaningBlockScrollRect)->Children()) {
        auto* page = child->GetBehaviour<MeaningBlock>();
        pages.push_back({ page->answer->text, page->answerMeaning->text });
    }
    return pages;
}

std::vector<bool> TogglesOn(NewGameManager& m)
{
    std::vector<bool> on;
    for (auto& child : m.paginationToggle->Children())
        on.push_back(child->GetBehaviour<PaginationToggle>()->IsOn());
    return on;
}

} // namespace

TEST_P(ToTitleCase, PutsOnlyTheFirstCharacterInCapitals)
{
    EXPECT_EQ(NewGameManager::ToTitleCase(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ToTitleCase,
    ::testing::Values(
        //         text                 shown
        TitleCase { "", "" }, TitleCase { "a small bird", "A small bird" },
        TitleCase { "Already up", "Already up" }, TitleCase { "x", "X" },
        TitleCase { "2 of them", "2 of them" },
        TitleCase { " a lead blank", " a lead blank" }, // Only the very first character counts.
        TitleCase { "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9" }), // Not a letter of a to z: unchanged.
    testsupport::PrintedName());

TEST_F(PlayWorld, MeaningPagesFollowTheAnswersInListOrder)
{
    NewGameManager& m = OpenPlay("tea", 1);
    // A repeated answer shows its first meaning; a list of meanings shorter than the answers leaves
    // the pages past its end empty.
    m.answers = { "ten", "net", "ten", "tne" };
    m.meanings = { "a number", "a mesh" };
    m.SetMeaningBlocks();
    EXPECT_EQ(Pages(m),
        (std::vector<MeaningPage> {
            { "TEN", "A number" }, { "NET", "A mesh" }, { "TEN", "A number" }, { "TNE", "" } }));
    for (auto& page : ui::PagedContent(*m.meaningBlockScrollRect)->Children())
        EXPECT_FLOAT_EQ(page->scale, 0.9f);
    EXPECT_EQ(TogglesOn(m), (std::vector<bool> { true, false, false, false }));
    EXPECT_EQ(m.meaningBlockScrollRect->pagedView->page, 0);
    EXPECT_FALSE(m.MeaningPanel->ActiveSelf()) << "building does not open the panel";
    // Opening shows the first answer's meaning, whatever the view's unused starting page says.
    m.ShowMeaningBlocks();
    Frame();
    EXPECT_EQ(m.meaningBlockScrollRect->pagedView->page, 0);
    EXPECT_EQ(TogglesOn(m), (std::vector<bool> { true, false, false, false }));
}

TEST_F(PlayWorld, PageToggleRowFollowsThePageAndGoesWithThePages)
{
    NewGameManager& m = OpenPlay("tea", 1);
    m.SetMeaningBlocks();
    m.ShowMeaningBlocks();
    Frame();
    ui::Node& view = *m.meaningBlockScrollRect;
    // A tap on a toggle, also on the one already on, clicks and turns to its page.
    audio.sounds.clear();
    auto* third = m.paginationToggle->Child(2)->GetBehaviour<PaginationToggle>();
    third->OnToggleTapped.Raise(third);
    third->OnToggleTapped.Raise(third);
    EXPECT_EQ(view.pagedView->page, 2);
    EXPECT_EQ(TogglesOn(m), (std::vector<bool> { false, false, true }));
    EXPECT_EQ(audio.sounds, (std::vector<std::string> { "play buttonClick", "play buttonClick" }));
    // Reached another way (a swipe), the toggles follow too.
    ui::GoToPage(view, 1);
    EXPECT_EQ(TogglesOn(m), (std::vector<bool> { false, true, false }));
    m.HideMeaningBlocks();
    EXPECT_EQ(view.pagedView->page, 0);
    EXPECT_EQ(view.pagedView->offset, 0) << "a hidden view does not ease";
    EXPECT_EQ(TogglesOn(m), (std::vector<bool> { true, false, false }));

    m.UnsetMeaningBlocks();
    EXPECT_EQ(ui::PageCount(view), 0);
    EXPECT_EQ(m.paginationToggle->ChildCount(), 0u);
    EXPECT_TRUE(m.removedMeanings.empty());
    Frame(); // The pages and toggles are freed at the end of the frame.
    m.answers = { "ant", "tan" };
    m.meanings = { "an insect", "a colour" };
    m.SetMeaningBlocks();
    EXPECT_EQ(Pages(m), (std::vector<MeaningPage> { { "ANT", "An insect" }, { "TAN", "A colour" } }));
    EXPECT_EQ(TogglesOn(m), (std::vector<bool> { true, false }));
    ui::GoToPage(view, 1);
    EXPECT_EQ(TogglesOn(m), (std::vector<bool> { false, true }));
}
