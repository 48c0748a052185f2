// BoardLookTest.cpp — how the play screen lays out the board for the player: tile sizes and lines for
// every word length of the packaged list, the shuffle's slide across lines, the controls row and the hint
// badge.
#include "../PackagedLevels.h"
#include "../TestWorld.h"

#include <algorithm>
#include <cmath>
#include <map>

using testworld::PlayWorld;

namespace {

// The reference screen and the room the board keeps from its edges.
constexpr float ScreenW = 720;
constexpr float EdgeRoom = 24;
constexpr float MinTile = 96;
// No fixture folder has this name, so the packaged word list is played.
const std::string Packaged = "packaged";

// Lines of a row as drawn: the slots' worlds grouped by their top edge, in row order.
std::map<int, std::vector<ui::Rect>> Lines(const std::vector<NewLetterSlot*>& row)
{
    std::map<int, std::vector<ui::Rect>> lines;
    for (const NewLetterSlot* slot : row) {
        const ui::Rect r = slot->GetNode().worldRect;
        lines[static_cast<int>(std::lround(r.y))].push_back(r);
    }
    return lines;
}

bool ShownOn(NewGameManager& m, std::string_view name)
{
    const ui::Node* n = m.GetNode().Find(name);
    return n && n->ActiveInHierarchy();
}

} // namespace

// The first level of each word length in the packaged list: 3 to 8 letters.
TEST_F(PlayWorld, TilesStayBigAndInsideTheScreenForEveryWordLength)
{
    const std::map<std::size_t, int> firstOfLength = testworld::FirstPackagedLevelOfEachLength();
    ASSERT_EQ(firstOfLength.size(), 6u);
    ASSERT_EQ(firstOfLength.begin()->first, 3u);
    for (const auto& [length, level] : firstOfLength) {
        SCOPED_TRACE(std::to_string(length) + " letters, level " + std::to_string(level));
        NewGameManager& m = OpenPlay(Packaged, level);
        engine.Layout();
        const std::size_t n = m.questionSlots.size();
        ASSERT_GE(n, 3u);
        for (ui::Node* rowNode : { m.questionContent, m.answerContent }) {
            const std::vector<NewLetterSlot*> row = Row(rowNode);
            ASSERT_EQ(row.size(), n);
            const auto lines = Lines(row);
            // Two lines only where one would shrink the tiles, the first the longer by at most one.
            ASSERT_EQ(lines.size(), n <= 6 ? 1u : 2u);
            const std::size_t first = lines.begin()->second.size();
            EXPECT_EQ(first, (n + 1) / 2 * (lines.size() - 1) + n * (2 - lines.size()));
            for (const auto& [top, rects] : lines) {
                // The row's order reads left to right, line by line, and each line is centred.
                EXPECT_TRUE(std::is_sorted(rects.begin(), rects.end(),
                    [](const ui::Rect& a, const ui::Rect& b) { return a.x < b.x; }));
                const float left = rects.front().x, right = ScreenW - (rects.back().x + rects.back().w);
                EXPECT_NEAR(left, right, 1.0f) << "line at " << top;
                EXPECT_GE(left, EdgeRoom - 0.01f);
                for (const ui::Rect& r : rects)
                    EXPECT_GE(r.w, MinTile - 0.01f);
            }
            // Row order is line order: the slots of the first line come first.
            EXPECT_LT(
                row.front()->GetNode().worldRect.y, row.back()->GetNode().worldRect.y + (n > 6 ? 0 : 1));
        }
        // The answer tray holds every answer slot.
        const ui::Node* tray = m.GetNode().Find("answerTray");
        ASSERT_NE(tray, nullptr);
        for (const NewLetterSlot* slot : Row(m.answerContent)) {
            const ui::Rect r = slot->GetNode().worldRect;
            EXPECT_GE(r.y, tray->worldRect.y);
            EXPECT_LE(r.y + r.h, tray->worldRect.y + tray->worldRect.h);
        }
        // The question row's last line stays above the answer tray.
        EXPECT_LT(Row(m.questionContent).back()->GetNode().worldRect.y + MinTile, tray->worldRect.y);
    }
}

// On a two-line board the shuffle's slide starts every letter where it was drawn, across lines too, and
// ends with every letter on its new place.
TEST_F(PlayWorld, ShuffleOnTwoLinesSlidesFromWhereEachLetterWas)
{
    NewGameManager& m = OpenPlay(Packaged, testworld::FirstPackagedLevelOfEachLength().at(8));
    engine.Layout();
    const auto drawnAt = [](ui::Node& slot) {
        ui::Node* face = slot.Find("slideFace");
        return face ? face->worldRect : slot.worldRect;
    };
    std::map<ui::Node*, ui::Rect> before;
    for (NewLetterSlot* slot : Row(m.questionContent))
        before[&slot->GetNode()] = drawnAt(slot->GetNode());
    m.Shuffle();
    engine.Layout();
    int changedLine = 0;
    for (auto [node, was] : before) {
        const ui::Rect now = drawnAt(*node);
        EXPECT_NEAR(now.x, was.x, 0.5f) << node->SiblingIndex();
        EXPECT_NEAR(now.y, was.y, 0.5f) << node->SiblingIndex();
        changedLine += std::fabs(node->worldRect.y - was.y) > 1;
    }
    EXPECT_GT(changedLine, 0); // Some letter moved to the other line.
    Seconds(0.5);
    engine.Layout();
    for (NewLetterSlot* slot : Row(m.questionContent))
        EXPECT_EQ(slot->GetNode().Find("slideFace"), nullptr);
    EXPECT_EQ(Lines(Row(m.questionContent)).size(), 2u);
}

TEST_F(PlayWorld, ShuffleAndHintAreCentredAsAGroupWithABadgeForTheHintsPrice)
{
    NewGameManager& m = OpenPlay("tea", 3);
    engine.Layout();
    const ui::Node* shuffle = m.GetNode().Find("shuffleButton");
    ASSERT_NE(shuffle, nullptr);
    ASSERT_NE(m.hintButton, nullptr);
    const float left = shuffle->worldRect.x, right = m.hintButton->worldRect.x + m.hintButton->worldRect.w;
    EXPECT_NEAR((left + right) / 2, ScreenW / 2, 1.0f);
    EXPECT_NEAR(shuffle->worldRect.y + shuffle->worldRect.h / 2,
        m.hintButton->worldRect.y + m.hintButton->worldRect.h / 2, 0.5f);

    EXPECT_TRUE(ShownOn(m, "hintBadgeFree"));
    EXPECT_FALSE(ShownOn(m, "hintBadgeVideo"));
    m.OnHintButtonTap(); // The free hint of this word: the next one costs a video.
    Frame();
    EXPECT_FALSE(ShownOn(m, "hintBadgeFree"));
    EXPECT_TRUE(ShownOn(m, "hintBadgeVideo"));
}
