// WordsJson.h — the packaged word list and its lookups by position, id and random pick.
#pragma once

#include "content/Word.h"

#include <optional>
#include <vector>

// Holds the play screen's count of puzzles until the play-screen controller (NewGameManager) exists
// and takes the static over; the random pick stores the size of the list here.
struct PlayStats {
    static inline int TotalWordPuzzles = 0;
};

// Every lookup reads the list afresh from the resource store (the bytes are kept there, the parse is
// not): no screen ever holds a stale copy. A missing or damaged list logs one line and reads as empty;
// a record that lacks a key or has a value of the wrong type logs one line naming its index and is
// skipped, the others are kept.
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
    // The first record in document order whose id is wordId, or none.
    static std::optional<Word> GetWordFromId(int wordId);
    // A record that is neither won (in showedId) nor the previous pick, or none when those account for
    // every id of the list (or the list is empty). Stores the list's size in PlayStats.
    static std::optional<Word> GetRandomWord();

    // The whole list read now; empty when it is missing or damaged.
    static WordsJson Read();
};
