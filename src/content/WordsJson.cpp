// WordsJson.cpp — reading the packaged word list into records, and the three lookups.
#include "content/WordsJson.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/ResourceStore.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace {

using platform::Log;

// The parsed list, or none after logging why there is none.
std::optional<json::Document> ParseList()
{
    const std::string path = WordsJson::ResourcePath;
    platform::ResourceStore* store = platform::Current().resources;
    if (!store) {
        Log::Warn("WordsJson: no resource store to read " + path + " from; the catalogue is empty");
        return std::nullopt;
    }
    auto text = store->GetText(path);
    if (!text) {
        Log::Warn("WordsJson: " + path + " is missing; the catalogue is empty");
        return std::nullopt;
    }
    json::Document doc = json::Document::Parse(*text);
    if (!doc.Ok()) {
        Log::Warn("WordsJson: " + path + " is damaged (" + doc.Error() + "); the catalogue is empty");
        return std::nullopt;
    }
    if (!doc.Root()["words"].IsArray()) {
        Log::Warn("WordsJson: " + path + " has no \"words\" list; the catalogue is empty");
        return std::nullopt;
    }
    return doc;
}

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

// Record `index` of "words" as a Word, or none after one line saying what is wrong with it.
std::optional<Word> ToWord(json::Value record, std::size_t index)
{
    auto skip = [index](const std::string& what) {
        Log::Warn(std::string("WordsJson: ") + WordsJson::ResourcePath + ": the record at index "
            + std::to_string(index) + " " + what + "; it is skipped");
        return std::nullopt;
    };
    if (!record.IsObject())
        return skip("is not an object");
    auto id = record["id"].AsInt();
    if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max())
        return skip("has no 32-bit integer \"id\"");
    Word word;
    word.id = static_cast<int>(*id);
    if (!ReadTexts(record["correct_options"], word.correct_options))
        return skip("has no list of texts \"correct_options\"");
    if (!ReadTexts(record["meanings"], word.meanings))
        return skip("has no list of texts \"meanings\"");
    return word;
}

} // namespace

WordsJson WordsJson::Read()
{
    WordsJson list;
    auto doc = ParseList();
    if (!doc)
        return list;
    json::Value words = doc->Root()["words"];
    list.words.reserve(words.Size());
    for (std::size_t i = 0; i < words.Size(); ++i) {
        if (auto word = ToWord(words[i], i))
            list.words.push_back(std::move(*word));
    }
    return list;
}

std::vector<Word> WordsJson::GetWords() { return Read().words; }

std::optional<Word> WordsJson::GetWordFromId(int wordId)
{
    // The whole text is parsed, so a damaged list fails here exactly as in a full read; then only the
    // ids are looked at, on the parser's tape, until one matches, and only that record is built (and
    // checked: a damaged one is skipped, as the full read skips it, and the walk goes on). Other
    // damaged records are not reported here; they change no answer.
    auto doc = ParseList();
    if (!doc)
        return std::nullopt;
    json::Value words = doc->Root()["words"];
    for (auto i = words.FindElement("id", wordId); i; i = words.FindElement("id", wordId, *i + 1)) {
        if (auto word = ToWord(words[*i], *i))
            return word;
    }
    return std::nullopt;
}

std::optional<Word> WordsJson::GetRandomWord()
{
    // Read once per call: the packaged bytes cannot change between the draws of one pick.
    std::vector<Word> list = GetWords();
    const int count = static_cast<int>(list.size());
    PlayStats::TotalWordPuzzles = count;
    if (count == 0)
        return std::nullopt;

    // The give-up rules count distinct ids of this list that are won, against the distinct ids of the
    // list: raw counts would be thrown by an id won twice (showedId keeps duplicates) or by a stale id
    // no longer in the list, and the pick would then return a won puzzle or never end.
    std::set<int> listIds;
    for (const Word& word : list)
        listIds.insert(word.id);
    std::size_t won = 0;
    for (int id : listIds)
        won += std::find(showedId.begin(), showedId.end(), id) != showedId.end() ? 1 : 0;
    const std::size_t distinct = listIds.size();

    for (;;) {
        const Word& pick = list[static_cast<std::size_t>(platform::SharedRandom().Range(0, count))];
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
        return pick;
    }
}
