// Board.h — the board's rules on plain data: the two rows, the answers still to find, and what a check,
// a hint and a shuffle make of them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A snapshot of the board with no nodes. The play screen reads its rows into a Board, asks it or lets it
// change the snapshot, and then makes its nodes show the result; tests build one by hand. Letters on the
// rows are upper case, answers lower case, as the word list and the driver's dump have them.
//
// Randomness stays with the caller's generators: the rules that draw take a Draw.
class Board {
public:
    // A whole number in [0, n), from the caller's generator.
    using Draw = std::function<int(int n)>;

    // A letter of the question row. A selected letter is still free: only a placed one is used.
    enum class State { Free, Selected, Used };
    struct QuestionLetter {
        std::string letter;
        State state = State::Free;
        bool Used() const { return state == State::Used; }
    };
    // A slot of the answer row. `letter` is what the slot holds; a slot emptied by hand or by a hint holds
    // "" and is not filled.
    struct AnswerSlot {
        std::string letter;
        bool filled = false;
        std::vector<std::string> correctLetters; // Letters the answers still to find have here.
    };

    std::vector<QuestionLetter> question; // In row order (the shuffle reorders the row).
    std::vector<AnswerSlot> answer;
    std::vector<std::string> answersToShow; // The answers still to find.
    std::vector<std::string> answersShowed; // The answers found, in the order they were found.
    std::vector<std::string> expectedStrings; // The candidates: answers the row is taken to be spelling.

    // --- Matching ----------------------------------------------------------------------------------
    // The entries of `answers` that have every letter of `pattern` at its position (compared lower-cased;
    // any other character is a wildcard). A pattern with no letter matches nothing, not everything, and a
    // position past the end of an entry matches nothing.
    static std::vector<std::string> MatchingStrings(
        std::string_view pattern, const std::vector<std::string>& answers);
    std::vector<std::string> MatchingStrings(std::string_view pattern) const
    {
        return MatchingStrings(pattern, answersToShow);
    }
    // The letters (upper case) that the answers have at position `at`, one per answer long enough.
    static std::vector<std::string> SlotCorrectLetters(const std::vector<std::string>& answers, int at);

    // The matching rule, the one place that says whether the letter of answer slot `at` is right. With
    // candidates to go by, it is right when the first answer still to find that fits `probe` has it at
    // `at`, and there is no verdict when no answer fits the probe. Without, it is right when the slot's
    // correct letters hold it. An empty slot is never right. `probe` is the row as walked so far, this
    // slot included, each slot spelled by ProbeLetter.
    std::optional<bool> Fits(std::size_t at, std::string_view probe, bool byCandidates) const;
    static std::string ProbeLetter(const AnswerSlot& slot);

    // The candidates the row makes, walking it from the left. Each slot is judged by the matching rule
    // with the candidates as the walk has left them; the right letters, in their places, become the
    // pattern the candidates are matched again from. The probe holds only the slots walked since the
    // candidates were first there, and a slot with no verdict ends the walk with the candidates kept.
    std::vector<std::string> Candidates() const;
    // The first filled slot whose letter is not at its place in the first candidate (or, with no
    // candidate, not among its correct letters); -1 when there is none.
    int WrongSlot() const;
    // The first filled slot holding `letter` that the matching rule, with the candidates as they are,
    // finds not right; -1 when there is none.
    int DuplicateWrongSlot(const std::string& letter) const;

    // --- Letters in use ----------------------------------------------------------------------------
    // The first question letter `letter` that is used (or, with used false, not used); -1 when none.
    int FirstLetter(const std::string& letter, bool used) const;
    struct Counts {
        int used = 0; // Used question letters of the kind.
        int placed = 0; // Filled answer slots holding it.
    };
    Counts UsedLetterCounts(const std::string& letter) const;

    // What the answer row spells (lower case) up to its first empty slot, and whether it is full. An empty
    // row is full and spells "".
    struct Spelled {
        std::string word;
        bool full = true;
    };
    Spelled Spell() const;
    // A found word leaves the answers still to find (once), joins the found ones (once), and leaves its
    // letters' places in the correct letters of the slots it reaches.
    void Found(const std::string& word);

    // --- Hints -------------------------------------------------------------------------------------
    // An empty answer slot drawn at random, drawing again until one comes up; -1, drawing nothing, when
    // no slot is empty.
    int RandomEmptySlot(const Draw& draw) const;
    struct Hint {
        enum class Outcome {
            NoBoard, // No answer row, or no answer left to find.
            NothingToMend, // The row is full and every letter is right.
            NoLetterThere, // The answer the hint follows has no letter at the slot (uneven data).
            Placed,
        };
        Outcome outcome = Outcome::NoBoard;
        int drawn = -1; // The random slot drawn, when one was.
        int at = -1; // The slot the hint letter is for.
        std::string source; // The answer it follows.
    };
    // A hint: over the first wrong letter if there is one, else into a random empty slot, the letter the
    // first candidate has there. A wrong copy of that letter elsewhere goes, every placed letter keeps one
    // used question letter of its kind, a replaced letter is freed, and the candidates follow the row.
    // Changes nothing but the candidates (and those only from NoLetterThere on) when it places nothing.
    Hint GiveHint(const Draw& draw);

    // --- Shuffle -----------------------------------------------------------------------------------
    // Whether the question letters in this order (lower case) spell no answer still to find.
    bool AcceptableOrder(std::string_view word) const;
    // The first acceptable order of the question row in sorted order of its letters, as places of the
    // current row (each letter taken from its leftmost place not yet taken); none when every order
    // spells an answer still to find.
    std::optional<std::vector<std::size_t>> FirstAcceptableOrder() const;
    // The question row in an acceptable order, as places of the current row: the first of up to 1000
    // shuffles that is acceptable, else FirstAcceptableOrder. Ask FirstAcceptableOrder first, before
    // making a generator: with no acceptable order this gives the row as it is after every attempt.
    std::vector<std::size_t> ShuffledOrder(const Draw& draw) const;
    // The shuffle's move rule: each letter, in row order, moves to the first place of its letter in
    // `order`, shifting the others. The result, as places of the current row, need not spell `order`.
    std::vector<std::size_t> MovedOrder(std::string_view order) const;
    // What the question row spells in the given order of its places, lower case.
    std::string QuestionWord(const std::vector<std::size_t>& order) const;
};
