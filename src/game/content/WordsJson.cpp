// WordsJson.cpp — reading the packaged word list into records, and the three lookups.
#include "game/content/WordsJson.h"

#include "game/core/Json.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/Random.h"
#include "game/core/ResourceStore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <unordered_set>

namespace {

using platform::Log;

bool ReadTexts(json::Value list, std::vector<std::string>& out)
{
    if (!list.IsArray())
        return false;
    out.reserve(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i) {
        auto text = list[i].AsString();
        if (!text)
            return false;
        out.emplace_back(*text);
    }
    return true;
}

// Skipped records are reported once per process: the list is read afresh on every lookup, and the same
// damaged record would otherwise fill the log. A report is known by the record's index, what is wrong
// and which answer, so a record already reported costs no text on later reads (the packaged list never
// changes while the game runs).
enum class Fault : std::uint64_t { Record, RepeatedAnswer, RepeatedId };

std::unordered_set<std::uint64_t>& Reported()
{
    static std::unordered_set<std::uint64_t> keys;
    return keys;
}

// Lines about records wait here while a list is read batch by batch: the list may still turn out to be
// damaged further on, and then the only line is the one that says so, as with a whole read.
struct HeldLine {
    std::uint64_t key;
    std::string line;
};
std::vector<HeldLine>* heldLines = nullptr;

template <typename MakeLine>
void ReportOnce(std::size_t index, Fault fault, std::size_t answer, MakeLine line)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(index) << 24)
        ^ (static_cast<std::uint64_t>(fault) << 20) ^ static_cast<std::uint64_t>(answer);
    if (Reported().count(key))
        return;
    std::string text = std::string("WordsJson: ") + WordsJson::ResourcePath + ": " + line();
    if (heldLines) {
        heldLines->push_back({ key, std::move(text) });
        return;
    }
    Reported().insert(key);
    Log::Warn(text);
}

// Hands the records of "words" to `each` in document order, a batch at a time with the index of its
// first record; false, after one line saying why, when the list is missing or damaged. A long list is
// read a batch at a time and never held, parsed or laid out whole. When that read cannot vouch for the
// whole text, `restart` is called (the caller drops what it made of the records so far) and the whole
// text is parsed at once, which says where the damage is, or hands out the records in one batch.
bool ForEachRecordBatch(const json::OnBatch& each, const std::function<void()>& restart)
{
    const std::string path = WordsJson::ResourcePath;
    platform::ResourceStore* store = platform::Current().resources;
    if (!store) {
        Log::Warn("WordsJson: no resource store to read " + path + " from; the catalogue is empty");
        return false;
    }
    auto reader = store->OpenText(path);
    if (!reader) {
        Log::Warn("WordsJson: " + path + " is missing; the catalogue is empty");
        return false;
    }
    std::vector<HeldLine> held;
    heldLines = &held;
    const bool read = json::ReadArrayInBatches(
        [&reader](char* into, std::size_t size) { return reader->Read(into, size); }, "words", each);
    heldLines = nullptr;
    if (read && !reader->Failed()) {
        for (HeldLine& h : held)
            if (Reported().insert(h.key).second)
                Log::Warn(h.line);
        return true;
    }
    restart();

    std::optional<std::string_view> text = reader->Whole();
    std::string copy; // A text the store does not keep is read once more, whole, on this rare path.
    if (!text && !reader->Failed()) {
        if (auto again = store->OpenText(path)) {
            std::vector<char> piece(1u << 16);
            while (std::size_t n = again->Read(piece.data(), piece.size()))
                copy.append(piece.data(), n);
            if (!again->Failed())
                text = copy;
        }
    }
    if (!text) {
        Log::Warn("WordsJson: " + path + " is missing; the catalogue is empty");
        return false;
    }
    json::Document doc = json::Document::Parse(*text);
    if (!doc.Ok()) {
        Log::Warn("WordsJson: " + path + " is damaged (" + doc.Error() + "); the catalogue is empty");
        return false;
    }
    json::Value words = doc.Root()["words"];
    if (!words.IsArray()) {
        Log::Warn("WordsJson: " + path + " has no \"words\" list; the catalogue is empty");
        return false;
    }
    each(words, 0);
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Makes an answer what the board needs: lower case, without surrounding blanks. False when what is left
// is empty or holds anything but the letters a to z (a board tile is one letter; a UTF-8 letter would
// split into byte tiles no one can type).
bool NormaliseAnswer(std::string& answer)
{
    std::string_view text = answer;
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    for (char c : text)
        if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z'))
            return false; // The answer is left as written, for the line that names it.
    if (text.size() != answer.size())
        answer = std::string(text);
    for (char& c : answer)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return true;
}

// Record `index` of "words" as a playable Word, or none after one line (once per process) naming the
// record and what is wrong with it. The one rule for both the full read and the lookup by id, so the two
// always agree; the only rule it cannot see, a repeated id, the full read applies on top.
std::optional<Word> ToWord(json::Value record, std::size_t index)
{
    Word word;
    bool hasId = false;
    // The record's name is made only for a line: most records never need it.
    auto which = [&] {
        return "the record at index " + std::to_string(index)
            + (hasId ? " (id " + std::to_string(word.id) + ")" : std::string());
    };
    auto skip = [&which, index](const std::string& what) {
        ReportOnce(index, Fault::Record, 0, [&] { return which() + " " + what + "; it is skipped"; });
        return std::nullopt;
    };
    if (!record.IsObject())
        return skip("is not an object");
    auto id = record["id"].AsInt();
    if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max())
        return skip("has no 32-bit integer \"id\"");
    word.id = static_cast<int>(*id);
    hasId = true;
    if (word.id < 1)
        return skip("has an id below 1, which no level can have");
    std::vector<std::string>& answers = word.correct_options;
    if (!ReadTexts(record["correct_options"], answers))
        return skip("has no list of texts \"correct_options\"");
    if (answers.empty())
        return skip("has no answers");
    // A missing meanings list leaves the level playable with blank meanings; a damaged one is refused.
    json::Value meanings = record["meanings"];
    if (!meanings.IsMissing() && !meanings.IsNull() && !ReadTexts(meanings, word.meanings))
        return skip("has no list of texts \"meanings\"");

    // Letter counts, not sorted copies: the check runs on every record of every read.
    std::array<int, 26> letters {};
    for (std::size_t i = 0; i < answers.size();) {
        if (!NormaliseAnswer(answers[i]))
            return skip("has an answer that is not a word of the letters a to z (\""
                + platform::EscapeControl(answers[i]) + "\")");
        std::array<int, 26> counts {};
        for (char c : answers[i])
            ++counts[static_cast<std::size_t>(c - 'a')];
        if (i == 0)
            letters = counts;
        else if (counts != letters)
            return skip("has answers that are not anagrams of one another (\"" + answers[0] + "\" and \""
                + answers[i] + "\")");
        // A repeat could never be found a second time; it and its meaning are left out.
        if (std::find(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(i), answers[i])
            != answers.begin() + static_cast<std::ptrdiff_t>(i)) {
            ReportOnce(index, Fault::RepeatedAnswer, i, [&] {
                return which() + " repeats the answer \"" + answers[i] + "\"; the repeat is left out";
            });
            answers.erase(answers.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < word.meanings.size())
                word.meanings.erase(word.meanings.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    return word;
}

} // namespace

namespace {

// Every playable record, in document order, to `keep`; `restart` as for ForEachRecordBatch. The first
// playable record with an id is that level; a later one with the same id could never be opened, and
// counting it would show a level button that leads nowhere.
void ForEachPlayable(const std::function<void(Word&&)>& keep, const std::function<void()>& restart)
{
    // Ids usually rise through the list, and an id above every earlier one is new without a look-up;
    // the set of ids is made only once the list goes back on itself.
    int highest = 0;
    std::vector<int> kept;
    std::unordered_set<int> ids;
    auto batch = [&](json::Value records, std::size_t first) {
        for (std::size_t i = 0; i < records.Size(); ++i) {
            const std::size_t index = first + i;
            auto word = ToWord(records[i], index);
            if (!word)
                continue;
            bool repeated = false;
            if (word->id > highest)
                highest = word->id;
            else {
                if (ids.empty())
                    ids.insert(kept.begin(), kept.end());
                repeated = !ids.insert(word->id).second;
            }
            if (!ids.empty() && !repeated)
                ids.insert(word->id);
            if (repeated) {
                ReportOnce(index, Fault::RepeatedId, 0, [&] {
                    return "the record at index " + std::to_string(index) + " repeats id "
                        + std::to_string(word->id) + "; the first one is the level, this one is skipped";
                });
                continue;
            }
            kept.push_back(word->id);
            keep(std::move(*word));
        }
    };
    ForEachRecordBatch(batch, [&] {
        highest = 0;
        kept.clear();
        ids.clear();
        restart();
    });
}

} // namespace

WordsJson WordsJson::Read()
{
    WordsJson list;
    ForEachPlayable(
        [&list](Word&& word) { list.words.push_back(std::move(word)); }, [&list] { list.words.clear(); });
    return list;
}

std::vector<LevelEntry> WordsJson::GetLevels()
{
    std::vector<LevelEntry> levels;
    ForEachPlayable(
        [&levels](Word&& word) {
            levels.push_back({ word.id, static_cast<int>(word.correct_options.size()) });
        },
        [&levels] { levels.clear(); });
    return levels;
}

std::vector<Word> WordsJson::GetWords() { return Read().words; }

void WordsJson::ForgetReportedRecords() { Reported().clear(); }

std::optional<Word> WordsJson::GetWordFromId(int wordId)
{
    // Every record is read, so a damaged list fails here exactly as in a full read; but only the ids are
    // looked at, on the parser's tape, and only a record whose id matches is built (and checked by the
    // same rule as the full read: an unplayable one is skipped, and the walk goes on; the first playable
    // match is the one the full read keeps). Other damaged records are not reported here; they change no
    // answer.
    std::optional<Word> found;
    auto batch = [&found, wordId](json::Value records, std::size_t first) {
        for (auto i = records.FindElement("id", wordId); i && !found;
             i = records.FindElement("id", wordId, *i + 1))
            found = ToWord(records[*i], first + *i);
    };
    if (!ForEachRecordBatch(batch, [&found] { found.reset(); }))
        return std::nullopt;
    return found;
}

std::optional<Word> WordsJson::GetRandomWord()
{
    // The level index is read once per call, and only the record picked is built: the packaged bytes
    // cannot change between the two reads.
    std::vector<LevelEntry> list = GetLevels();
    const int count = static_cast<int>(list.size());
    PlayStats::TotalWordPuzzles = count;
    if (count == 0)
        return std::nullopt;

    // The give-up rules count distinct ids of this list that are won, against the distinct ids of the
    // list: raw counts would be thrown by an id won twice (showedId keeps duplicates) or by a stale id
    // no longer in the list, and the pick would then return a won puzzle or never end.
    std::set<int> listIds;
    for (const LevelEntry& entry : list)
        listIds.insert(entry.id);
    std::size_t won = 0;
    for (int id : listIds)
        won += std::find(showedId.begin(), showedId.end(), id) != showedId.end() ? 1 : 0;
    const std::size_t distinct = listIds.size();

    for (;;) {
        const LevelEntry& pick = list[static_cast<std::size_t>(platform::SharedRandom().Range(0, count))];
        if (std::find(showedId.begin(), showedId.end(), pick.id) != showedId.end()) {
            if (won == distinct)
                return std::nullopt;
            continue;
        }
        if (pick.id == previousId) {
            if (won + 1 == distinct)
                return std::nullopt;
            continue;
        }
        if (won != distinct)
            previousId = pick.id;
        return GetWordFromId(pick.id);
    }
}
