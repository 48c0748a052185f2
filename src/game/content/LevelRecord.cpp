// LevelRecord.cpp — reading and writing the per-level progress record.
#include "game/content/LevelRecord.h"

#include "game/content/Catalogue.h"
#include "game/content/PrefKeys.h"
#include "game/content/WordsJson.h"
#include "game/core/Log.h"
#include "game/core/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace progress {

namespace {

    struct Counts {
        long long found;
        long long total;
    };

    // A plain decimal count: digits only, no sign, fits 32 bits.
    std::optional<long long> ParseCount(std::string_view text)
    {
        // from_chars accepts a leading minus, so the first character is tested here to refuse
        // "-1".
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return std::nullopt;
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Trailing text is no error to from_chars: "2x" parses as 2 and stops at the x, so the end
        // pointer must be checked too. A number too large for int is reported through ec.
        if (ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

    // The counts of the part before the first "|": "found/total". None when it is not of that form.
    std::optional<Counts> ParseCounts(std::string_view head)
    {
        auto slash = head.find('/');
        if (slash == std::string_view::npos || head.find('/', slash + 1) != std::string_view::npos)
            return std::nullopt;
        auto found = ParseCount(head.substr(0, slash));
        auto total = ParseCount(head.substr(slash + 1));
        // Refusing found above total keeps every percentage worked out from these counts within 0
        // to 100.
        if (!found || !total || *found > *total)
            return std::nullopt;
        return Counts { *found, *total };
    }

    // Without a "|" find gives npos and substr keeps the whole text, so a bare "2/5" still counts
    // as a head.
    std::string_view Head(std::string_view record) { return record.substr(0, record.find('|')); }

    // The words after the first "|", up to a further "|", split at "_"; none for an empty list.
    std::vector<std::string> ListedWords(std::string_view record)
    {
        std::vector<std::string> words;
        auto bar = record.find('|');
        if (bar == std::string_view::npos)
            return words;
        std::string_view list = record.substr(bar + 1);
        list = list.substr(0, list.find('|'));
        if (list.empty())
            return words;
        // The piece after the last "_" ends the loop. Empty pieces are kept: "ant__tan" gives
        // "ant", "" and "tan".
        for (;;) {
            auto underscore = list.find('_');
            words.emplace_back(list.substr(0, underscore));
            if (underscore == std::string_view::npos)
                break;
            list.remove_prefix(underscore + 1);
        }
        return words;
    }

} // namespace

int PercentOf(std::string_view record)
{
    std::string_view head = Head(record);
    if (head.empty())
        return 0;
    auto counts = ParseCounts(head);
    if (!counts || counts->total == 0)
        return 0;
    // The product is taken in long long, since a 32-bit count times 100 can exceed int. Division
    // truncates, so 2/3 gives 66 and only found equal to total gives 100.
    return static_cast<int>(counts->found * 100 / counts->total);
}

int GetGamePercent(const platform::PreferenceStore& store, int level)
{
    return PercentOf(store.GetStringOrEmpty(prefs::LevelDetKey(level)));
}

std::optional<int> BestPercent(const platform::PreferenceStore& store, int level)
{
    const std::optional<int> best = store.GetInt(prefs::LevelBestKey(level));
    if (!best || *best < 0 || *best > 100)
        return std::nullopt;
    return best;
}

int ShownPercent(const platform::PreferenceStore& store, int level)
{
    // An absent or refused best counts as 0 here, so the record's own percentage then decides.
    return std::max(GetGamePercent(store, level), BestPercent(store, level).value_or(0));
}

std::vector<std::string> FoundWords(std::string_view record)
{
    std::vector<std::string> words;
    std::string_view head = Head(record);
    if (!head.empty()) {
        auto counts = ParseCounts(head);
        // The total is tested first to keep the division from dividing by zero; a "0/0" head is
        // therefore not complete, and its words are still listed.
        if (!counts || (counts->total != 0 && counts->found * 100 / counts->total == 100))
            return words;
    } else if (!record.empty()) {
        return words; // "|ant": words without counts is no record the game writes.
    }
    return ListedWords(record);
}

void GetWordsDet(const platform::PreferenceStore& store, int level, std::vector<std::string>& answersShowed)
{
    for (auto& word : FoundWords(store.GetStringOrEmpty(prefs::LevelDetKey(level))))
        answersShowed.push_back(std::move(word));
    for (const auto& word : answersShowed)
        platform::Log::Info(word + " --- answerShowed GetWordsDet");
}

std::vector<std::string> RestorableWords(
    const std::vector<std::string>& stored, const std::vector<std::string>& answers)
{
    std::vector<std::string> kept;
    // Each match is struck off this copy, so a repeated stored word finds nothing the second time.
    // Stored ant, ant, tan against answers ant, tan, nat keeps ant and tan and leaves nat.
    std::vector<std::string> unfound = answers;
    for (const auto& word : stored) {
        auto it = std::find(unfound.begin(), unfound.end(), word);
        if (it == unfound.end())
            continue;
        unfound.erase(it);
        kept.push_back(word);
    }
    if (unfound.empty())
        kept.clear();
    return kept;
}

std::string RecordText(const std::vector<std::string>& answers, const std::vector<std::string>& answersToShow,
    const std::vector<std::string>& answersShowed)
{
    const long long total = static_cast<long long>(answers.size());
    // The count comes from the answers still unfound, not from answersShowed: 5 answers with 3
    // left give 2.
    const long long found = total - static_cast<long long>(answersToShow.size());
    // These views point into answersShowed, which must stay unchanged until the text is joined
    // below.
    std::vector<std::string_view> taken;
    for (const auto& word : answersShowed) {
        // The list never outgrows the count before it. With found at 2 of 5, shown words old, ant,
        // ant, tan give "2/5|ant_tan" when old is no answer. It can be shorter when too few shown
        // words are answers.
        if (static_cast<long long>(taken.size()) >= found)
            break;
        bool isAnswer = std::find(answers.begin(), answers.end(), word) != answers.end();
        bool isTaken = std::find(taken.begin(), taken.end(), word) != taken.end();
        if (isAnswer && !isTaken)
            taken.push_back(word);
    }
    std::string text = std::to_string(found) + "/" + std::to_string(total) + "|";
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (i > 0)
            text += '_';
        text += taken[i];
    }
    return text;
}

void UpdateGameDetails(platform::PreferenceStore& store, int level, bool isReplay,
    const std::vector<std::string>& answers, const std::vector<std::string>& answersToShow,
    const std::vector<std::string>& answersShowed)
{
    const std::string key = prefs::LevelDetKey(level);
    const std::string text = isReplay ? std::string() : RecordText(answers, answersToShow, answersShowed);
    // Only a win is kept: a level still in progress that is replayed starts again from nothing, on the
    // level page as well.
    const int before = GetGamePercent(store, level);
    // This must come before the record is overwritten, since the old percentage is read from it.
    // On a replay the new text is empty and reads as 0, so a 100 % record leaves 100 as the best;
    // a best already at 100 is not written again.
    if (before == 100 && PercentOf(text) < before && BestPercent(store, level).value_or(0) < before)
        store.SetInt(prefs::LevelBestKey(level), before);
    store.SetString(key, text);
    platform::Log::Info(
        "SavedMainGame UpdateGameDetails -- " + std::to_string(level) + " -- " + store.GetStringOrEmpty(key));
}

CountLabels SetPercentageCounter(std::size_t total, std::size_t unfound)
{
    const long long all = static_cast<long long>(total);
    // Both sizes are made signed before the subtraction. With 7 answers and 4 unfound the labels
    // are "7", "3", "42%" and "3/7", truncated as PercentOf does.
    const long long found = all - static_cast<long long>(unfound);
    const long long percent = all == 0 ? 0 : found * 100 / all;
    return CountLabels {
        std::to_string(all),
        std::to_string(found),
        std::to_string(percent) + "%",
        std::to_string(found) + "/" + std::to_string(all),
    };
}

bool SettleUnsavedWin(platform::PreferenceStore& store)
{
    const int level = ReadNextLevel(store);
    // The cheap tests come first, because GetWordFromId below reads through the packaged word
    // list.
    if (PercentOf(store.GetStringOrEmpty(prefs::LevelDetKey(level))) != 100 || !catalogue::FindLevel(level))
        return false;
    // Complete by its counts is not enough: a record kept from an earlier list's puzzle at this level
    // never wins the level by itself. Every answer of the puzzle must be among its words.
    const std::optional<Word> puzzle = WordsJson::GetWordFromId(level);
    // With no answers the loop below would have nothing to refuse and the level would count as
    // won.
    if (!puzzle || puzzle->correct_options.empty())
        return false;
    // ListedWords is used directly because FoundWords gives nothing for a 100 % record, the only
    // kind that gets this far.
    const std::vector<std::string> found = ListedWords(store.GetStringOrEmpty(prefs::LevelDetKey(level)));
    for (const std::string& answer : puzzle->correct_options)
        if (std::find(found.begin(), found.end(), answer) == found.end())
            return false;
    // As the well-done panel unlocks: a number the list skips is passed over, and past the last level
    // the number goes one beyond it.
    const int after = catalogue::LevelAfter(level);
    // If 12 is the last level, 13 is stored and LevelToPlay(13) falls back to 12. Moving the
    // number on also keeps the next call from settling the same win again, as it then looks at
    // another level's record.
    const int next = after != 0 ? after : level + 1;
    store.SetInt(prefs::NextLevel, next);
    store.Save();
    platform::Log::Info("MainMenu: level " + std::to_string(level) + " was won but level "
        + std::to_string(next)
        + " was never unlocked (the game or the level ended before the well-done panel); it is open now");
    return true;
}

int ReadNextLevel(const platform::PreferenceStore& store)
{
    // The floor of 1 spares callers a test before building a record key. There is no upper limit:
    // a number past the last level comes back as stored.
    return std::max(1, store.GetIntOr0(prefs::NextLevel));
}

} // namespace progress
