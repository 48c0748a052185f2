// ShuffleTest.cpp — the letter shuffle: its move rule, its candidates, a row with no candidate, and the
// slide that draws the row into its new order.
#include "../CaseNames.h"
#include "../TestWorld.h"
#include "game/core/Random.h"
#include "game/play/ExtensionClass.h"

#include <cmath>
#include <map>
#include <set>

using testworld::PlayWorld;

namespace {

// Puts the slots of the question row into the order `letters` spells (upper case); returns the slots
// in that order.
std::vector<NewLetterSlot*> ArrangeRow(NewGameManager& m, std::string_view letters)
{
    std::vector<NewLetterSlot*> pool;
    for (auto& child : m.questionContent->Children())
        pool.push_back(child->GetBehaviour<NewLetterSlot>());
    std::vector<NewLetterSlot*> order;
    for (char c : letters)
        for (auto& slot : pool)
            if (slot && slot->questionBlock.Letter() == std::string(1, c)) {
                order.push_back(slot);
                slot = nullptr;
                break;
            }
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->GetNode().SetSiblingIndex(static_cast<int>(i));
    return order;
}

std::string Letters(const std::vector<NewLetterSlot*>& slots)
{
    std::string word;
    for (const NewLetterSlot* slot : slots)
        word += slot->questionBlock.Letter();
    return word;
}

ui::Node* Face(ui::Node& slot)
{
    for (auto& child : slot.Children())
        if (child->Name() == "slideFace")
            return child.get();
    return nullptr;
}

// Where a slot is drawn: its riding face while it slides, else the slot itself.
float DrawnX(ui::Node& slot)
{
    ui::Node* face = Face(slot);
    return face ? face->worldRect.x : slot.worldRect.x;
}

struct MoveCase {
    int level; // Of the "shuffle" fixture list.
    const char* row; // The row before the shuffle.
    const char* candidate; // The candidate's letters.
    const char* result; // The row after the moves.
    const char* from; // For each place of the result, the place its slot had in the row before.
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.row << " to " << c.candidate; }

class MoveRule : public PlayWorld, public ::testing::WithParamInterface<MoveCase> { };

} // namespace

TEST_P(MoveRule, EachSlotGoesToTheFirstPlaceOfItsLetter)
{
    const MoveCase& c = GetParam();
    NewGameManager& m = OpenPlay("shuffle", c.level);
    const auto before = ArrangeRow(m, c.row);
    ASSERT_EQ(Letters(before), c.row);
    m.MoveSlotsToOrder(c.candidate);
    const auto after = Row(m.questionContent);
    EXPECT_EQ(Letters(after), c.result);
    std::string from;
    for (NewLetterSlot* slot : after)
        from += static_cast<char>('0' + (std::find(before.begin(), before.end(), slot) - before.begin()));
    EXPECT_EQ(from, c.from);
}

INSTANTIATE_TEST_SUITE_P(Table, MoveRule,
    ::testing::Values(
        //       level  row      candidate  result   from
        MoveCase { 1, "ABCD", "DCAB", "DACB", "3021" }, // A later move shifts C, placed earlier.
        MoveCase { 2, "APPLE", "PLEAP", "PLEPA", "23410" }, // Both P aim at place 0; the second wins.
        MoveCase { 1, "ABCD", "ABCD", "ABCD", "0123" },
        MoveCase { 5, "AAB", "AAB", "AAB", "102" }), // Same letters, yet the two A swap.
    testsupport::PrintedName());

TEST_F(PlayWorld, ShuffleCandidatesNeverSpellAnAnswerLeftAndVary)
{
    NewGameManager& m = OpenPlay("tea", 1); // tea, eat, ate: three of the six orders are answers.
    const auto row = Row(m.questionContent);
    const std::set<NewLetterSlot*> rowSet(row.begin(), row.end());
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        auto candidate = m.GetShuffledSlots();
        ASSERT_TRUE(candidate);
        EXPECT_EQ(std::set<NewLetterSlot*>(candidate->begin(), candidate->end()), rowSet);
        seen.insert(ExtensionClass::ToLowerInvariant(Letters(*candidate)));
    }
    EXPECT_EQ(seen, (std::set<std::string> { "aet", "eta", "tae" }));
    // A found answer may be drawn again; the ones left may not.
    m.answersToShow = { "eat" };
    seen.clear();
    for (int i = 0; i < 60; ++i)
        seen.insert(ExtensionClass::ToLowerInvariant(Letters(*m.GetShuffledSlots())));
    EXPECT_EQ(seen.count("eat"), 0u);
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(PlayWorld, ShuffleDrawsEveryAttemptFromOneGenerator)
{
    // Five of the six orders of A, B, C are answers: a shuffle needs about six attempts, and with a
    // fresh default-seeded generator per attempt it would draw the same order for ever.
    NewGameManager& m = OpenPlay("shuffle", 3);
    ASSERT_EQ(Letters(Row(m.questionContent)), "CAB");
    platform::SeedSource::UseFixedSeed(7);
    platform::SeedSource::NextSeed();
    const std::uint64_t second = platform::SeedSource::NextSeed();
    for (int i = 0; i < 20; ++i) {
        platform::SeedSource::UseFixedSeed(7);
        auto candidate = m.GetShuffledSlots();
        ASSERT_TRUE(candidate);
        EXPECT_EQ(Letters(*candidate), "CAB");
        EXPECT_EQ(platform::SeedSource::NextSeed(), second) << "one shuffle took one seed";
    }
}

TEST_F(PlayWorld, ShuffleLeavesARowWithNoCandidateAsItIs)
{
    NewGameManager& m = OpenPlay("shuffle", 4); // "aa": its only order is the answer.
    const auto before = Row(m.questionContent);
    audio.sounds.clear();
    m.Shuffle();
    EXPECT_EQ(Row(m.questionContent), before);
    EXPECT_TRUE(Logged("Shuffle: every order of the letters 'aa' spells an answer still to find; the row "
                       "stays as it is"));
    EXPECT_EQ(audio.sounds, (std::vector<std::string> { "play buttonClick" }));
    EXPECT_EQ(m.GetShuffledSlots(), std::nullopt);
    for (NewLetterSlot* slot : before)
        EXPECT_EQ(Face(slot->GetNode()), nullptr);
}

TEST_F(PlayWorld, ShuffleClearsTheSelectionAndKeepsCrossesWithTheirSlots)
{
    NewGameManager& m = OpenPlay("shuffle", 1);
    ArrangeRow(m, "ABCD");
    auto row = Row(m.questionContent);
    m.OnQuestionBlockTapped(*row[1]); // B goes to the answer row...
    m.OnAnswerBlockTapped(*Row(m.answerContent)[0]);
    m.OnQuestionBlockTapped(*row[3]); // ...and D is selected.
    ASSERT_TRUE(row[1]->isCrossed);
    ASSERT_EQ(m.currentQnsSlot, row[3]);
    m.Shuffle();
    EXPECT_EQ(m.currentQnsSlot, nullptr);
    EXPECT_FALSE(row[3]->isDisabled);
    EXPECT_FALSE(row[3]->disabledImage->ActiveInHierarchy());
    EXPECT_NE(Letters(Row(m.questionContent)), "ABCD") << "abcd is the answer left";
    EXPECT_TRUE(row[1]->isCrossed);
    EXPECT_FALSE(row[1]->letterExists);
    EXPECT_TRUE(row[1]->cross->ActiveSelf());
    EXPECT_FALSE(row[1]->questionBlock.Node()->ActiveSelf());
    // Taking the letter back frees the crossed slot wherever it now stands.
    m.OnAnswerBlockTapped(*Row(m.answerContent)[0]);
    EXPECT_FALSE(row[1]->isCrossed);
    EXPECT_TRUE(row[1]->letterExists);
}

TEST_F(PlayWorld, ShuffledRowSlidesIntoPlaceWithoutWaitingForIt)
{
    NewGameManager& m = OpenPlay("shuffle", 1);
    ArrangeRow(m, "ABCD");
    Frame();
    std::map<ui::Node*, float> oldX;
    for (auto& child : m.questionContent->Children())
        oldX[child.get()] = child->worldRect.x;
    // How the template's parts sit in a slot, to compare with the slots at rest.
    auto partsOf = [](ui::Node& slot) {
        std::vector<std::pair<std::string, float>> parts;
        for (auto& part : slot.Children())
            parts.emplace_back(part->Name(), part->worldRect.x - slot.worldRect.x);
        return parts;
    };
    const auto parts = partsOf(*m.questionContent->Child(0));
    m.Shuffle();
    const auto order = Row(m.questionContent); // Final at once: taps and walks see it.
    engine.Layout();
    for (NewLetterSlot* slot : order) // Drawn where they were.
        EXPECT_NEAR(DrawnX(slot->GetNode()), oldX[&slot->GetNode()], 0.01f);
    Frames(5);
    int between = 0;
    for (NewLetterSlot* slot : order) {
        ui::Node& node = slot->GetNode();
        const float from = oldX[&node], to = node.worldRect.x, at = DrawnX(node);
        if (from != to) {
            EXPECT_GT(std::fabs(at - from), 0.5f);
            EXPECT_GT(std::fabs(to - at), 0.5f);
            EXPECT_LT(std::fabs(at - from), std::fabs(to - from));
            ++between;
        }
    }
    EXPECT_GT(between, 0);
    // A second shuffle mid-way goes on from where the tiles are drawn.
    std::map<ui::Node*, float> drawn;
    for (auto& child : m.questionContent->Children())
        drawn[child.get()] = DrawnX(*child);
    m.Shuffle();
    engine.Layout();
    for (auto& [node, x] : drawn)
        EXPECT_NEAR(DrawnX(*node), x, 0.01f);
    Seconds(0.25);
    Frame();
    // At rest every slot has its own look and parts back, as the template made them.
    engine.Layout();
    for (auto& child : m.questionContent->Children()) {
        EXPECT_EQ(Face(*child), nullptr);
        EXPECT_TRUE(child->image);
        EXPECT_EQ(partsOf(*child), parts);
    }
}

TEST_F(PlayWorld, BoardTakenAwayMidSlideLeavesTheNewBoardAlone)
{
    NewGameManager& m = OpenPlay("tea", 3); // Six letters.
    m.Shuffle();
    Frames(3);
    const float fitted = m.questionContent->scale;
    m.RemoveBothSlots();
    m.SetGameField();
    Seconds(0.5);
    EXPECT_EQ(m.questionContent->scale, fitted);
    ASSERT_EQ(m.questionContent->ChildCount(), 6u);
    for (auto& child : m.questionContent->Children())
        EXPECT_EQ(Face(*child), nullptr);
}
