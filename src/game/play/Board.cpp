// Board.cpp — the board's rules on plain data: matching, candidates, hints and the shuffle.
#include "game/play/Board.h"

#include "game/play/ExtensionClass.h"

#include <algorithm>
#include <numeric>

namespace {

// Attempts of one shuffle before the first acceptable order in sorted order is taken instead. Only rows
// with very few acceptable orders ever get near it.
constexpr int MaxShuffleAttempts = 1000;

bool Contains(const std::vector<std::string>& list, std::string_view item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Whether `word` has the (lower-case) letter `lower` at position i; a position past its end has none.
bool HasAt(const std::string& word, std::size_t i, const std::string& lower)
{
    return !lower.empty() && i < word.size() && word.compare(i, lower.size(), lower) == 0;
}

} // namespace

// Only the letters of the pattern constrain an answer; any other character leaves its position
// open. "c_t" keeps "cat" and "cut", and also "cart" fails only because its third letter is r. The
// pattern is lowered but the answers are not, so they have to be in lower case already.
std::vector<std::string> Board::MatchingStrings(
    std::string_view pattern, const std::vector<std::string>& answers)
{
    struct Constraint {
        std::size_t at;
        char letter;
    };
    std::vector<Constraint> constraints;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (ExtensionClass::IsLetter(pattern[i]))
            constraints.push_back({ i, ExtensionClass::ToLower(pattern[i]) });
    std::vector<std::string> matches;
    // A pattern without letters, such as "___", matches nothing rather than everything; Fits and
    // Candidates build on that empty result.
    if (constraints.empty())
        return matches;
    for (const auto& answer : answers) {
        bool fits = true;
        for (const auto& c : constraints)
            if (c.at >= answer.size() || answer[c.at] != c.letter) {
                fits = false;
                break;
            }
        if (fits)
            matches.push_back(answer);
    }
    return matches;
}

// Keeps one entry per answer, repeats included: "cat" and "cot" give C, C at position 0. Found
// relies on the repeats, since it takes away one copy for the word found.
std::vector<std::string> Board::SlotCorrectLetters(const std::vector<std::string>& answers, int at)
{
    std::vector<std::string> letters;
    if (at < 0)
        return letters;
    const auto p = static_cast<std::size_t>(at);
    for (const auto& answer : answers)
        if (answer.size() > p)
            letters.emplace_back(1, ExtensionClass::ToUpper(answer[p]));
    return letters;
}

// The underscore holds the place of an empty slot, so that later letters in the probe stay at
// their own positions.
std::string Board::ProbeLetter(const AnswerSlot& slot)
{
    return slot.letter.empty() ? std::string("_") : ExtensionClass::ToLowerInvariant(slot.letter);
}

// Judges one slot in one of two ways: by its own correctLetters, or by the first answer that
// matches the probe. No value means that no answer matches the probe, which is different from
// false: Candidates stops there, while DuplicateWrongSlot counts it as wrong.
std::optional<bool> Board::Fits(std::size_t at, std::string_view probe, bool byCandidates) const
{
    if (at >= answer.size())
        return false;
    const AnswerSlot& slot = answer[at];
    if (!byCandidates)
        return Contains(slot.correctLetters, slot.letter);
    const std::vector<std::string> matches = MatchingStrings(probe);
    if (matches.empty())
        return std::nullopt;
    return HasAt(matches.front(), at, ExtensionClass::ToLowerInvariant(slot.letter));
}

// Walks the row from the left and narrows the answers by the letters that fit, writing an
// underscore for the others. With C, X, T in the slots, "cat" expected and "cat" and "cot" to
// match, C gives both words; the probe "cx" then matches none, so the walk ends and both are
// returned.
std::vector<std::string> Board::Candidates() const
{
    std::vector<std::string> candidates = expectedStrings;
    std::string probe;
    std::string pattern;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const bool byCandidates = !candidates.empty();
        if (byCandidates)
            probe += ProbeLetter(answer[i]);
        const std::optional<bool> right = Fits(i, probe, byCandidates);
        // Breaking here keeps the candidates worked out from the slots before this one; an empty
        // first slot therefore returns expectedStrings unchanged.
        if (!right)
            break;
        pattern += *right && !answer[i].letter.empty() ? answer[i].letter : std::string("_");
        candidates = MatchingStrings(pattern);
    }
    return candidates;
}

// Returns the leftmost filled slot that disagrees, or -1. Only the first expected string is
// consulted, even when several are possible; without one, each slot is checked against its own
// correctLetters.
int Board::WrongSlot() const
{
    for (std::size_t i = 0; i < answer.size(); ++i) {
        const AnswerSlot& s = answer[i];
        if (!s.filled)
            continue; // An empty slot is never wrong.
        const bool right = !expectedStrings.empty()
            ? HasAt(expectedStrings.front(), i, ExtensionClass::ToLowerInvariant(s.letter))
            : Contains(s.correctLetters, s.letter);
        if (!right)
            return static_cast<int>(i);
    }
    return -1;
}

int Board::DuplicateWrongSlot(const std::string& letter) const
{
    const bool byCandidates = !expectedStrings.empty();
    std::string probe;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        // The probe grows at every slot, whether or not its letter is the one sought, because Fits
        // reads it by position.
        if (byCandidates)
            probe += ProbeLetter(answer[i]);
        const bool right = Fits(i, probe, byCandidates).value_or(false);
        if (answer[i].letter == letter && !right && answer[i].filled)
            return static_cast<int>(i);
    }
    return -1;
}

// The comparison is case-sensitive, and GiveHint passes the upper-case letter it placed. Equal
// letters are interchangeable, so the leftmost in the wanted state will do.
int Board::FirstLetter(const std::string& letter, bool used) const
{
    for (std::size_t i = 0; i < question.size(); ++i)
        if (question[i].letter == letter && question[i].Used() == used)
            return static_cast<int>(i);
    return -1;
}

Board::Counts Board::UsedLetterCounts(const std::string& letter) const
{
    Counts counts;
    for (const QuestionLetter& q : question)
        counts.used += q.letter == letter && q.Used() ? 1 : 0;
    for (const AnswerSlot& a : answer)
        counts.placed += a.letter == letter && a.filled ? 1 : 0;
    return counts;
}

// Stops at the first empty slot, so the word is only the part before the gap: C, empty, T gives
// "c" with full set to false.
Board::Spelled Board::Spell() const
{
    Spelled spelled;
    for (const AnswerSlot& a : answer) {
        if (!a.filled) {
            spelled.full = false;
            break;
        }
        spelled.word += ExtensionClass::ToLowerInvariant(a.letter);
    }
    return spelled;
}

// Moves the word to the shown answers and uses up its letters. With "cat" and "cot", finding "cat"
// leaves C at position 0 and O at position 1. Call it once per word, since every call removes a
// copy of each letter.
void Board::Found(const std::string& word)
{
    if (auto it = std::find(answersToShow.begin(), answersToShow.end(), word); it != answersToShow.end())
        answersToShow.erase(it);
    if (!Contains(answersShowed, word))
        answersShowed.push_back(word);
    // A word shorter than the row (a stale record, uneven data) has nothing at the later positions.
    for (std::size_t i = 0; i < answer.size() && i < word.size(); ++i) {
        const std::string letter(1, ExtensionClass::ToUpper(word[i]));
        auto& letters = answer[i].correctLetters;
        if (auto it = std::find(letters.begin(), letters.end(), letter); it != letters.end())
            letters.erase(it);
    }
}

// Needs a draw(n) that returns 0 to n - 1 and can reach every index; the number of draws varies
// with how full the row is.
int Board::RandomEmptySlot(const Draw& draw) const
{
    // Drawing again until an empty slot comes up never ends on a full row.
    if (std::none_of(answer.begin(), answer.end(), [](const AnswerSlot& a) { return !a.filled; }))
        return -1;
    const int n = static_cast<int>(answer.size());
    int at = 0;
    do
        at = draw(n);
    while (answer[static_cast<std::size_t>(at)].filled);
    return at;
}

// Mends the first wrong slot if there is one, otherwise fills a random empty slot. For "cat" with
// C, O, empty in the row, slot 1 is wrong: A replaces O, a free A in the question becomes used and
// a used O becomes free again.
Board::Hint Board::GiveHint(const Draw& draw)
{
    Hint hint;
    if (answer.empty() || answersToShow.empty())
        return hint;
    const bool anyEmpty
        = std::any_of(answer.begin(), answer.end(), [](const AnswerSlot& a) { return !a.filled; });
    // Judged against the candidates as they stand, before they are worked out again below.
    const int wrongAt = WrongSlot();
    if (!anyEmpty && wrongAt == -1) {
        hint.outcome = Hint::Outcome::NothingToMend;
        return hint;
    }
    if (anyEmpty)
        hint.drawn = RandomEmptySlot(draw);
    expectedStrings = Candidates();
    hint.source = !expectedStrings.empty() ? expectedStrings.front() : answersToShow.front();
    // Never -1 here: the early return above leaves either a wrong slot or an empty one that was
    // drawn.
    hint.at = wrongAt == -1 ? hint.drawn : wrongAt;
    const auto p = static_cast<std::size_t>(hint.at);
    // An answer may be shorter than the row. The slots and question letters are untouched in this
    // case, but expectedStrings has already been renewed.
    if (p >= hint.source.size()) {
        hint.outcome = Hint::Outcome::NoLetterThere;
        return hint;
    }
    // Copied before the slot is overwritten, as the old letter is needed below to free its
    // question letter.
    const std::string replaced = wrongAt == -1 ? std::string() : answer[p].letter;
    const std::string letter(1, ExtensionClass::ToUpper(hint.source[p]));
    answer[p].letter = letter;
    answer[p].filled = true;
    // Its used question letter stays used: the hint letter now stands for it.
    if (const int duplicate = DuplicateWrongSlot(letter); duplicate != -1) {
        // This has to come before the counting below. With the duplicate gone, one used letter
        // faces one placed letter, and no second question letter is taken.
        answer[static_cast<std::size_t>(duplicate)].letter.clear();
        answer[static_cast<std::size_t>(duplicate)].filled = false;
    }
    // Every placed letter stands for one used question letter of its kind.
    if (const Counts counts = UsedLetterCounts(letter); counts.used != counts.placed)
        if (const int free = FirstLetter(letter, false); free != -1)
            question[static_cast<std::size_t>(free)].state = State::Used;
    if (!replaced.empty())
        if (const int used = FirstLetter(replaced, true); used != -1)
            question[static_cast<std::size_t>(used)].state = State::Free;
    // The next hint's WrongSlot reads this list, so it has to take the new letter into account.
    expectedStrings = Candidates();
    hint.outcome = Hint::Outcome::Placed;
    return hint;
}

// The question row must not spell out an answer still to be found. Answers already found have left
// answersToShow and may appear.
bool Board::AcceptableOrder(std::string_view word) const { return !Contains(answersToShow, word); }

std::string Board::QuestionWord(const std::vector<std::size_t>& order) const
{
    std::string word;
    for (std::size_t at : order)
        word += ExtensionClass::ToLowerInvariant(question[at].letter);
    return word;
}

// Tries the letters in alphabetical order and then each following permutation, and returns nothing
// when every order spells an unfound answer.
std::optional<std::vector<std::size_t>> Board::FirstAcceptableOrder() const
{
    std::vector<std::size_t> row(question.size());
    std::iota(row.begin(), row.end(), std::size_t { 0 });
    std::string sorted = QuestionWord(row);
    std::sort(sorted.begin(), sorted.end());
    // Distinct orders only, so it stops within answersToShow.size() + 1 steps.
    while (!AcceptableOrder(sorted))
        if (!std::next_permutation(sorted.begin(), sorted.end()))
            return std::nullopt;
    std::vector<std::size_t> order;
    // Keeps equal letters apart when the word is turned back into indices: for B, A, A the word
    // "aab" becomes 1, 2, 0, each index used once.
    std::vector<bool> taken(question.size(), false);
    for (char c : sorted)
        for (std::size_t i = 0; i < question.size(); ++i)
            if (!taken[i] && ExtensionClass::ToLowerInvariant(question[i].letter) == std::string(1, c)) {
                order.push_back(i);
                taken[i] = true;
                break;
            }
    return order;
}

// Returns question indices by place and leaves the question itself as it is. If no order at all is
// acceptable, the present order comes back.
std::vector<std::size_t> Board::ShuffledOrder(const Draw& draw) const
{
    std::vector<std::size_t> row(question.size());
    std::iota(row.begin(), row.end(), std::size_t { 0 });
    for (int attempt = 0; attempt < MaxShuffleAttempts; ++attempt) {
        std::vector<std::size_t> a = row;
        // A Fisher-Yates shuffle from the end: draw(n) picks which of the first n entries goes to
        // place n - 1, and may pick the one already there.
        for (int n = static_cast<int>(a.size()); n >= 2; --n) {
            const int k = draw(n);
            std::swap(a[static_cast<std::size_t>(k)], a[static_cast<std::size_t>(n - 1)]);
        }
        if (AcceptableOrder(QuestionWord(a)))
            return a;
    }
    return FirstAcceptableOrder().value_or(row);
}

// Moves each question letter in turn to the place where it first occurs in the given order. C, A,
// T with "TAC" goes from 0, 1, 2 to 1, 2, 0 and then to 2, 1, 0. Letters that the order lacks are
// not moved themselves, but others may shift them.
std::vector<std::size_t> Board::MovedOrder(std::string_view order) const
{
    std::vector<std::size_t> row(question.size());
    std::iota(row.begin(), row.end(), std::size_t { 0 });
    if (row.empty())
        return row;
    const std::size_t last = row.size() - 1;
    for (std::size_t slot = 0; slot < question.size(); ++slot) {
        const std::string& letter = question[slot].letter;
        const std::size_t j = letter.empty() ? std::string_view::npos : order.find(letter);
        if (j == std::string_view::npos)
            continue;
        // A place past the end of the row is its last place.
        const std::size_t to = std::min(j, last);
        // The search always succeeds, as row holds every index once. After the erase it has `last`
        // entries, so inserting at `to` stays within range, at most at the end.
        auto from = std::find(row.begin(), row.end(), slot);
        row.erase(from);
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(to), slot);
    }
    return row;
}
