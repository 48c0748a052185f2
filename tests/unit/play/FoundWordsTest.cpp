// FoundWordsTest.cpp — the found-words area's chips (found, blank, hinted) and the answer row's shake.
#include "game/play/FoundWords.h"

#include "../CaseNames.h"
#include "../TestWorld.h"

using testworld::PlayWorld;

namespace {

struct ChipCase {
    const char* answer;
    bool found;
    const char* hinted;
    const char* text;
};

// Names a case by its answer, whether found, and its hint record ("_" for no hint letter).
void PrintTo(const ChipCase& c, std::ostream* os)
{
    *os << c.answer << (c.found ? "Found" : "Open");
    for (const char* h = c.hinted; *h; ++h)
        *os << (*h == ' ' ? '_' : *h);
}

class ChipText : public ::testing::TestWithParam<ChipCase> { };

std::string LabelOf(ui::Node* chip)
{
    for (const auto& child : chip->Children())
        if (child->label)
            return child->label->text;
    return "(no label)";
}

} // namespace

TEST_P(ChipText, SpellsFoundWordsAndBlanksTheRest)
{
    const ChipCase& c = GetParam();
    EXPECT_EQ(foundwords::ChipText(c.answer, c.found, c.hinted), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, ChipText,
    ::testing::Values(
        //        answer   found  hinted  text
        ChipCase { "cat", true, "   ", "C A T" }, ChipCase { "cat", false, "   ", "_ _ _" },
        ChipCase { "tea", false, " E ", "_ E _" },
        ChipCase { "tea", false, "", "_ _ _" }, // No hint record: blanks, not a read past its end.
        ChipCase { "tea", true, "T  ", "T E A" }), // Found wins over the hint letters.
    testsupport::PrintedName());

TEST(FoundWordsShown, FollowsTheCatalogueOrderNotTheOrderFound)
{
    EXPECT_EQ(foundwords::Shown({ "tea", "eat", "ate" }, { "tea" }),
        (std::vector<std::string> { "", "eat", "ate" }));
    EXPECT_EQ(foundwords::Shown({ "tea", "eat" }, { "tea", "eat" }), (std::vector<std::string> { "", "" }));
    EXPECT_TRUE(foundwords::Shown({}, {}).empty());
}

TEST_F(PlayWorld, ChipsSpellFoundWordsAndShowHintLetters)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.5);
    ASSERT_EQ(m.foundWordChips.size(), 3u);
    EXPECT_EQ(LabelOf(m.foundWordChips[0]), "_ _ _");
    // Found, the chip spells the word; the others keep their blanks.
    Spell(m, "eat");
    EXPECT_EQ(LabelOf(m.foundWordChips[1]), "E A T");
    EXPECT_EQ(LabelOf(m.foundWordChips[0]), "_ _ _");
    Seconds(2.0); // The flash and the letters' return.
    m.OnHintButtonTap();
    ASSERT_GE(m.hintIndex, 0);
    // The first answer still to find, "tea", gives the letter, at the slot drawn.
    std::string expected = "_ _ _";
    expected[static_cast<std::size_t>(2 * m.hintIndex)] = "TEA"[m.hintIndex];
    EXPECT_EQ(LabelOf(m.foundWordChips[0]), expected);
    EXPECT_EQ(LabelOf(m.foundWordChips[1]), "E A T");
    EXPECT_EQ(LabelOf(m.foundWordChips[2]), "_ _ _");
}

TEST_F(PlayWorld, WrongWordShakesTheRowAndPutsItBack)
{
    NewGameManager& m = OpenPlay("tea", 1);
    Seconds(1.0);
    const float left = m.answerContent->rect.offsetMin.x;
    const float right = m.answerContent->rect.offsetMax.x;
    const float scale = m.answerContent->scale;
    m.EnableRed();
    float widest = 0;
    for (int f = 0; f < 30; ++f) {
        Frame();
        widest = std::max(widest, std::abs(m.answerContent->rect.offsetMin.x - left));
        EXPECT_FLOAT_EQ(m.answerContent->rect.offsetMax.x - m.answerContent->rect.offsetMin.x, right - left);
    }
    EXPECT_GT(widest, 4.0f);
    EXPECT_FLOAT_EQ(m.answerContent->rect.offsetMin.x, left);
    EXPECT_FLOAT_EQ(m.answerContent->scale, scale);

    // A board laid out mid-shake starts where the row belongs.
    m.EnableRed();
    Frames(5);
    ASSERT_NE(m.answerContent->rect.offsetMin.x, left);
    m.RemoveBothSlots();
    m.SetGameField();
    EXPECT_FLOAT_EQ(m.answerContent->rect.offsetMin.x, left);
    Frames(30);
    EXPECT_FLOAT_EQ(m.answerContent->rect.offsetMin.x, left);
}
