// LevelRecord.h — a level's saved progress ("LevelDet-N"): its percentage, found words and labels.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class PreferenceStore;
}

// The record is "found/total|word_word" (2/5|ant_tan), or empty text after a replay. The play screen
// (and the level page) call these with the live store; tests pass a memory store. A record in neither
// form (no "/", counts that are not plain decimal numbers, negative, found above total) reads as 0 %
// with no found words and is left as it is until the next accepted word rewrites it.
namespace progress {

// The completion percentage of a record text: found × 100 / total, truncated; 0 for an empty or
// malformed record and for a total of 0.
int PercentOf(std::string_view record);

// The percentage of the level's stored record (0 when there is none).
int GetGamePercent(const platform::PreferenceStore& store, int level);

// The level's best result kept beside its record ("LevelBest-N"): written when a complete record gives
// way to a lower one (a replay of a won level), so that the level page keeps showing the win. None when
// absent, of the wrong type or outside 0 to 100: a store from before the key shows its record alone.
std::optional<int> BestPercent(const platform::PreferenceStore& store, int level);

// What the level page shows for a level: its record's percentage, or the best kept beside it where that
// is higher.
int ShownPercent(const platform::PreferenceStore& store, int level);

// The found words of a record text, as stored and in order (no duplicate test); none for a completed
// (100 %) record, so that a won level starts again from nothing, and none for a malformed record.
std::vector<std::string> FoundWords(std::string_view record);

// Appends the found words of the level's record to answersShowed, then logs one line per entry of
// answersShowed ("ant --- answerShowed GetWordsDet").
void GetWordsDet(const platform::PreferenceStore& store, int level, std::vector<std::string>& answersShowed);

// The stored words that still count on the current puzzle: its answers, each once, in stored order. A
// record kept from an earlier puzzle at this level (the list was revised) may hold words that are no
// longer answers, or every answer of the new puzzle: then none count, so that the old record never wins
// the level by itself and the level starts again from nothing, as a won level does.
std::vector<std::string> RestorableWords(
    const std::vector<std::string>& stored, const std::vector<std::string>& answers);

// The progress form for the current board: found = answers − unfound, then the first `found` distinct
// entries of answersShowed that are answers of the puzzle, joined by "_". A stale stored word (no
// longer an answer) or a repeated one is passed over rather than written in place of a found answer.
std::string RecordText(const std::vector<std::string>& answers, const std::vector<std::string>& answersToShow,
    const std::vector<std::string>& answersShowed);

// Writes the level's record: empty text for a replay, else RecordText; no save follows. Logs
// "SavedMainGame UpdateGameDetails -- N -- <stored text>". A complete record that gives way to a lower
// one first leaves its percentage as the level's best (BestPercent). The caller renews the hint
// allowance and clears its replay flag.
void UpdateGameDetails(platform::PreferenceStore& store, int level, bool isReplay,
    const std::vector<std::string>& answers, const std::vector<std::string>& answersToShow,
    const std::vector<std::string>& answersShowed);

// The four count labels of the play screen.
struct CountLabels {
    std::string completeGame; // total
    std::string completedGame; // found
    std::string completedPercent; // found × 100 / total, truncated, then "%"
    std::string counterText; // found "/" total
};
CountLabels SetPercentageCounter(std::size_t total, std::size_t unfound);

// A level won in its last second: the well-done panel unlocks the next level a second after the last
// word, so a game ended inside that second (killed, the tab closed) leaves the level complete and still
// the next to play. When the record of level "NextLevel" holds every answer of its puzzle on the loaded
// list, this unlocks the level after it as the panel would (nothing else a win or a continue moves is
// touched), saves, logs one line and answers true. Needs the level list loaded (GlobalData::levels).
bool SettleUnsavedWin(platform::PreferenceStore& store);

// "NextLevel" as the game uses it: 1 when absent, and 1 for a damaged value of 0 or below. The key
// itself is never rewritten here.
int ReadNextLevel(const platform::PreferenceStore& store);

} // namespace progress
