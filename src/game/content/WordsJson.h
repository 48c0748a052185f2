// WordsJson.h — the packaged word list and its lookups by position, id and random pick.
#pragma once

#include "game/content/GlobalData.h"
#include "game/content/Word.h"

#include <optional>
#include <vector>

// Holds the play screen's count of puzzles until the play-screen controller (NewGameManager) exists
// and takes the static over; the random pick stores the size of the list here.
struct PlayStats {
    static inline int TotalWordPuzzles = 0;
};

// Every lookup reads the list afresh from the resource store (which keeps the bytes of a small list and
// reads a big one from its file), a batch of records at a time: no screen ever holds a stale copy, and
// no read holds the whole list parsed. A missing or damaged list logs one line and reads as empty.
// Every record is checked as it is read, by one rule for every lookup: answers are made lower case and
// lose surrounding blanks, and a repeated answer is left out; a record that cannot be played (no 32-bit
// id of 1 or more, no answers, an answer that is not made of the letters a to z, answers that are not
// anagrams of one another, meanings that are not a list of texts; a missing meanings list is played with
// blank meanings) or that repeats the id of an earlier playable record is skipped, with one line naming
// its index, its id and why, once per process. Ids are kept as written: level N is the record with id N,
// and a skipped id is simply not a level.
class WordsJson {
public:
    static constexpr const char* ResourcePath = "Words_lists/finding-words.json";

    std::vector<Word> words; // In document order.

    // Ids of the puzzles won; the well-done step appends (duplicates and all), the last-level panel
    // empties it.
    static inline std::vector<int> showedId;
    // The id the last random pick returned.
    static inline int previousId = -1;

    // A new list with every record, in document order.
    static std::vector<Word> GetWords();
    // The same records as GetWords, by id and answer count only: what the menus need, in a few bytes a
    // level, and read without holding the whole list.
    static std::vector<LevelEntry> GetLevels();
    // The first record in document order whose id is wordId, or none.
    static std::optional<Word> GetWordFromId(int wordId);
    // A record that is neither won (in showedId) nor the previous pick, or none when those account for
    // every id of the list (or the list is empty). Stores the list's size in PlayStats. The game's
    // level flow never picks at random (a level is played by its id); only the tests and the fuzzer
    // call it.
    static std::optional<Word> GetRandomWord();

    // The whole list read now; empty when it is missing or damaged.
    static WordsJson Read();

    // Tests: report skipped records again, as a new process would.
    static void ForgetReportedRecords();
};
