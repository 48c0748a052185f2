// BoardTest.cpp — the board model on plain data: the matching rule and its walks, the hint's choice, a
// found word, and the shuffle's orders and move rule.
#include "game/play/Board.h"

#include "../CaseNames.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Rows are written as text. Answer row: one letter per slot, '_' for an empty slot. Question row: one
// letter per tile, lower case for a used (crossed) one.
Board Make(
    const std::vector<std::string>& answers, std::string_view answerRow, std::string_view questionRow = "")
{
    Board b;
    b.answersToShow = answers;
    for (std::size_t i = 0; i < answerRow.size(); ++i) {
        const bool filled = answerRow[i] != '_';
        b.answer.push_back({ filled ? std::string(1, answerRow[i]) : std::string(), filled,
            Board::SlotCorrectLetters(answers, static_cast<int>(i)) });
    }
    for (char c : questionRow) {
        const bool used = c >= 'a' && c <= 'z';
        b.question.push_back({ std::string(1, used ? static_cast<char>(c - 'a' + 'A') : c),
            used ? Board::State::Used : Board::State::Free });
    }
    return b;
}

std::string AnswerRow(const Board& b)
{
    std::string s;
    for (const auto& a : b.answer)
        s += a.filled ? a.letter : "_";
    return s;
}

std::string QuestionRow(const Board& b)
{
    std::string s;
    for (const auto& q : b.question)
        s += q.Used() ? static_cast<char>(q.letter[0] - 'A' + 'a') : q.letter[0];
    return s;
}

// Hands out the scripted numbers in turn and counts the draws; a draw past the script fails the test.
struct Script {
    std::vector<int> values;
    std::size_t used = 0;
    Board::Draw Draw()
    {
        return [this](int n) {
            EXPECT_LT(used, values.size()) << "one draw too many";
            const int v = used < values.size() ? values[used] : 0;
            ++used;
            EXPECT_LT(v, n);
            return v;
        };
    }
};

std::string Joined(const std::vector<std::string>& list)
{
    std::string s;
    for (const auto& e : list)
        s += (s.empty() ? "" : ",") + e;
    return s;
}

const std::vector<std::string> Tea { "tea", "eat", "ate" };

// --- The matching rule -----------------------------------------------------------------------------

struct FitCase {
    const char* row; // Answer row (answers tea, eat, ate).
    std::size_t at;
    const char* probe;
    bool byCandidates;
    std::optional<bool> verdict;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.row << " at " << c.at << " probe " << testsupport::Quoted(c.probe)
        << (c.byCandidates ? " cand" : " own");
}

class BoardMatchingRule : public ::testing::TestWithParam<FitCase> { };

TEST_P(BoardMatchingRule, JudgesOneSlot)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(Make(Tea, c.row).Fits(c.at, c.probe, c.byCandidates), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(Table, BoardMatchingRule,
    ::testing::Values(
        //      row    at  probe  by candidates  verdict
        FitCase { "T__", 0, "t", true, true }, FitCase { "E__", 0, "e", true, true },
        FitCase { "X__", 0, "x", true, std::nullopt }, // No answer fits: no verdict at all.
        FitCase { "_A_", 1, "_a", true, true }, // "eat" fits "_a" and has "a" at 1.
        FitCase { "TA_", 1, "a", true, false }, // A short probe finds "ate", whose "t" is not "a".
        FitCase { "___", 1, "__", true, std::nullopt }, // No letter in the probe matches nothing.
        FitCase { "T__", 1, "t_", true, false }, // An empty slot is never right.
        FitCase { "_E_", 1, "_", false, true }, // Its own letters: tea has "e" at 1.
        FitCase { "_T_", 1, "_", false, true }, // ate has "t" at 1.
        FitCase { "_X_", 1, "_", false, false }, FitCase { "___", 0, "", false, false }),
    testsupport::PrintedName());

// --- The walks over it -----------------------------------------------------------------------------

struct WalkCase {
    const char* row; // Answer row (answers tea, eat, ate).
    std::vector<std::string> before; // Candidates before the walk.
    std::vector<std::string> after; // Candidates the walk leaves.
    const char* duplicate; // The letter DuplicateWrongSlot looks for ...
    int duplicateAt; // ... and the slot it names.
    int wrongAt; // WrongSlot, judged against the candidates before.
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.row << " from " << Joined(c.before); }

class BoardWalks : public ::testing::TestWithParam<WalkCase> { };

TEST_P(BoardWalks, CandidatesDuplicateAndWrongSlot)
{
    const WalkCase& c = GetParam();
    Board b = Make(Tea, c.row);
    b.expectedStrings = c.before;
    EXPECT_EQ(b.Candidates(), c.after);
    EXPECT_EQ(b.DuplicateWrongSlot(c.duplicate), c.duplicateAt);
    EXPECT_EQ(b.WrongSlot(), c.wrongAt);
}

INSTANTIATE_TEST_SUITE_P(Table, BoardWalks,
    ::testing::Values(
        //        row    before    after     dup  at  wrong
        WalkCase { "T__", {}, { "tea" }, "T", -1, -1 }, WalkCase { "EAT", {}, { "eat" }, "E", -1, -1 },
        WalkCase { "XQZ", {}, {}, "Q", 1, 0 }, // Nothing fits; every letter is wrong.
        WalkCase { "_A_", {}, { "eat" }, "A", -1, -1 }, // The list fills mid-walk.
        // The list fills at slot 0, so slot 1 is judged by a probe of its own letter only.
        WalkCase { "TA_", {}, { "tea" }, "A", -1, -1 }, // By its own letters the A is right.
        // No verdict on the first slot ends the walk with the list kept.
        WalkCase { "___", { "ate" }, { "ate" }, "A", -1, -1 },
        // Judged against "tea": the second E is wrong; the walk drops "tea" at slot 1 and so its E.
        WalkCase { "TEE", { "tea" }, { "tea" }, "E", 2, 2 },
        // With candidates the duplicate walk goes on past a slot with no verdict: "_" then "_A".
        WalkCase { "_AA", { "eat" }, { "eat" }, "A", 2, 2 },
        WalkCase { "ATE", { "tea" }, { "ate" }, "A", -1, 0 }), // Wrong for "tea", right for the walk.
    testsupport::PrintedName());

// --- The hint --------------------------------------------------------------------------------------

struct HintCase {
    const char* name;
    const char* answerRow;
    const char* questionRow;
    std::vector<std::string> before; // Candidates before the hint.
    std::vector<int> draws;
    Board::Hint::Outcome outcome;
    int at;
    const char* answerAfter;
    const char* questionAfter;
    std::vector<std::string> after; // Candidates after.
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class BoardHint : public ::testing::TestWithParam<HintCase> { };

TEST_P(BoardHint, PlacesTheCandidatesLetter)
{
    const HintCase& c = GetParam();
    Board b = Make(Tea, c.answerRow, c.questionRow);
    b.expectedStrings = c.before;
    Script script { c.draws };
    const Board::Hint hint = b.GiveHint(script.Draw());
    EXPECT_EQ(script.used, c.draws.size());
    EXPECT_EQ(hint.outcome, c.outcome);
    EXPECT_EQ(hint.at, c.at);
    EXPECT_EQ(AnswerRow(b), c.answerAfter);
    EXPECT_EQ(QuestionRow(b), c.questionAfter);
    EXPECT_EQ(b.expectedStrings, c.after);
}

using O = Board::Hint::Outcome;
INSTANTIATE_TEST_SUITE_P(Table, BoardHint,
    ::testing::Values(
        // No candidate: the first answer still to find; the filled slot 0 is drawn again.
        HintCase { "empty_row", "___", "AET", {}, { 2 }, O::Placed, 2, "__A", "aET", { "tea" } },
        HintCase {
            "redraws_filled", "T__", "AEt", { "tea" }, { 0, 0, 1 }, O::Placed, 1, "TE_", "Aet", { "tea" } },
        // Full with a wrong letter: E over the A, the wrong second E goes, the A is freed.
        HintCase { "mends_wrong", "TAE", "tae", { "tea" }, {}, O::Placed, 1, "TE_", "tAe", { "tea" } },
        HintCase {
            "nothing_to_mend", "TEA", "tea", { "tea" }, {}, O::NothingToMend, -1, "TEA", "tea", { "tea" } },
        HintCase { "no_board", "", "", {}, {}, O::NoBoard, -1, "", "", {} }),
    testsupport::PrintedName());

TEST(BoardHint, FollowsTheRowsCandidateAndStopsOnUnevenData)
{
    // "a" in slot 0 makes "ate" the candidate: its "t" goes into the drawn slot 1.
    Board b = Make(Tea, "A__", "aET");
    Script script { { 1 } };
    EXPECT_EQ(b.GiveHint(script.Draw()).outcome, O::Placed);
    EXPECT_EQ(AnswerRow(b), "AT_");
    EXPECT_EQ(QuestionRow(b), "aEt");
    EXPECT_EQ(b.expectedStrings, std::vector<std::string> { "ate" });

    // An answer shorter than the row: nothing placed, the candidates worked out, the source named.
    Board uneven = Make({ "at" }, "A__", "aTX");
    Script draws { { 2 } };
    const Board::Hint hint = uneven.GiveHint(draws.Draw());
    EXPECT_EQ(hint.outcome, O::NoLetterThere);
    EXPECT_EQ(hint.source, "at");
    EXPECT_EQ(hint.at, 2);
    EXPECT_EQ(hint.drawn, 2);
    EXPECT_EQ(AnswerRow(uneven), "A__");
    EXPECT_EQ(uneven.expectedStrings, std::vector<std::string> { "at" });
}

TEST(BoardHint, ARandomSlotIsNeverDrawnOnAFullRow)
{
    Script none;
    EXPECT_EQ(Make(Tea, "TEA").RandomEmptySlot(none.Draw()), -1);
    EXPECT_EQ(none.used, 0u);
    Script some { { 0, 2, 1 } };
    EXPECT_EQ(Make(Tea, "T_A").RandomEmptySlot(some.Draw()), 1);
    EXPECT_EQ(some.used, 3u);
}

// --- A found word ----------------------------------------------------------------------------------

TEST(BoardFound, LeavesTheListsOnceAndTheCorrectLettersItReaches)
{
    Board b = Make({ "tea", "eat", "ate", "at" }, "___");
    b.answersToShow.push_back("eat"); // A stale copy stays: one find takes one entry.
    b.Found("eat");
    b.Found("at");
    b.Found("at"); // Found twice: joins the found list once.
    EXPECT_EQ(b.answersToShow, (std::vector<std::string> { "tea", "ate", "eat" }));
    EXPECT_EQ(b.answersShowed, (std::vector<std::string> { "eat", "at" }));
    // "at" reaches two slots and "at" again takes the next A and T.
    EXPECT_EQ(Joined(b.answer[0].correctLetters), "T");
    EXPECT_EQ(Joined(b.answer[1].correctLetters), "E");
    EXPECT_EQ(Joined(b.answer[2].correctLetters), "A,E");
    Board longer = Make({ "tea" }, "__");
    longer.Found("tea"); // A word longer than the row stops at its end.
    EXPECT_TRUE(longer.answer[1].correctLetters.empty());
}

TEST(BoardFound, SpellStopsAtTheFirstEmptySlot)
{
    EXPECT_EQ(Make(Tea, "TEA").Spell().word, "tea");
    EXPECT_TRUE(Make(Tea, "TEA").Spell().full);
    EXPECT_EQ(Make(Tea, "T_A").Spell().word, "t");
    EXPECT_FALSE(Make(Tea, "T_A").Spell().full);
    EXPECT_TRUE(Make(Tea, "").Spell().full);
}

// --- The shuffle -----------------------------------------------------------------------------------

std::string Spelled(const Board& b, const std::vector<std::size_t>& order) { return b.QuestionWord(order); }

TEST(BoardShuffle, SpellsNoAnswerLeft)
{
    Board b = Make(Tea, "", "TEA");
    // Draws 0, 0 swap T with A, then A with E: "eat", an answer; then 2, 0 give "eta".
    Script script { { 0, 0, 2, 0 } };
    EXPECT_EQ(Spelled(b, b.ShuffledOrder(script.Draw())), "eta");
    EXPECT_EQ(script.used, 4u);
    EXPECT_EQ(Spelled(b, *b.FirstAcceptableOrder()), "aet");
    b.answersToShow = { "aet" }; // A found answer may come again; only those left are avoided.
    EXPECT_EQ(Spelled(b, *b.FirstAcceptableOrder()), "ate");
}

TEST(BoardShuffle, FallsBackToTheFirstAcceptableOrder)
{
    // Five of the six orders are answers, and a generator stuck on one draw never leaves "acb".
    Board b = Make({ "abc", "acb", "bac", "bca", "cab" }, "", "ABC");
    Script stuck { std::vector<int>(2000, 0) };
    EXPECT_EQ(Spelled(b, b.ShuffledOrder(stuck.Draw())), "cba");
    EXPECT_EQ(stuck.used, 2000u);
    // The repeated letter comes from its leftmost free place.
    Board twice = Make({ "aab" }, "", "BAA"); // "aab" is taken, so "aba".
    EXPECT_EQ(*twice.FirstAcceptableOrder(), (std::vector<std::size_t> { 1, 0, 2 }));
    EXPECT_EQ(Make({ "aa" }, "", "AA").FirstAcceptableOrder(), std::nullopt);
    EXPECT_EQ(Make({ "a" }, "", "A").FirstAcceptableOrder(), std::nullopt);
}

struct MoveCase {
    const char* row;
    const char* order;
    std::vector<std::size_t> moved; // The result, as places of the row before.
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.row << " to " << c.order; }

class BoardMoveRule : public ::testing::TestWithParam<MoveCase> { };

TEST_P(BoardMoveRule, EachLetterGoesToTheFirstPlaceOfItsLetter)
{
    EXPECT_EQ(Make({}, "", GetParam().row).MovedOrder(GetParam().order), GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Table, BoardMoveRule,
    ::testing::Values(
        //        row      order    moved
        MoveCase { "ABCD", "DCAB", { 3, 0, 2, 1 } }, // A later move shifts C, placed earlier.
        MoveCase { "APPLE", "PLEAP", { 2, 3, 4, 1, 0 } }, // Both P aim at place 0; the second wins.
        MoveCase { "AAB", "AAB", { 1, 0, 2 } }, // Same letters, yet the two A swap.
        MoveCase { "ABC", "XYZ", { 0, 1, 2 } }, // No letter in the order: nothing moves.
        MoveCase { "ABC", "CCCCB", { 2, 0, 1 } }, // B aims past the end, at the last place; then C.
        MoveCase { "", "A", {} }),
    testsupport::PrintedName());

} // namespace
