// Checker.cpp — the soak bot's invariants: records, board, counters, panels, taps, hints, clock, banner.
#include "Checker.h"

#include "RecordRules.h"
#include "ScreenMap.h"
#include "Snapshot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace soak {

namespace {

    bool Contains(const std::vector<std::string>& list, const std::string& item)
    {
        // The match is exact and case-sensitive, so a word whose case differs from the level
        // list's counts as missing.
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    std::string Upper(std::string word)
    {
        // toupper is undefined for negative values, and plain char may be signed, hence the cast
        // to unsigned char first.
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return word;
    }

    std::string Join(const std::vector<std::string>& list)
    {
        std::string out = "[";
        for (std::size_t i = 0; i < list.size(); ++i)
            out += (i ? ", " : "") + list[i];
        return out + "]";
    }

    std::string YesNo(bool b) { return b ? "true" : "false"; }

    // Both parts are needed: the callers dereference `play` right after this test, so a GamePlay
    // screen without a play state has to count as not on play.
    bool OnPlay(const Snapshot& s) { return s.screen && *s.screen == "GamePlay" && s.play; }

    // The name a `tap NAME` command taps, or "" for other commands and slot taps.
    std::string TappedName(const std::string& command)
    {
        if (!command.starts_with("tap "))
            return "";
        std::string rest = command.substr(4);
        return rest.find(' ') == std::string::npos ? rest : "";
    }

    // Whether the step taps a control that calls `operation` on the screen of `s`.
    bool Calls(const ScreenMap& map, const Snapshot& s, const Action& a, const std::string& operation)
    {
        // A tap can name the operation itself (`tap @OnHintButtonTap`) or a control whose
        // operation the map knows for the screen of `s`. Callers pass the snapshot from before the
        // step, because that is the screen the tap landed on.
        for (const auto& c : a.commands) {
            const std::string name = TappedName(c);
            if (c == "tap @" + operation || (!name.empty() && map.OperationOf(s, name) == operation))
                return true;
        }
        return false;
    }

    bool Has(const Action& a, const std::string& prefix)
    {
        // This is a prefix test, so "focus" matches the command with whatever argument follows and
        // "tap answer" matches a tap on whichever slot.
        return std::any_of(
            a.commands.begin(), a.commands.end(), [&](const auto& c) { return c.starts_with(prefix); });
    }

    int Filled(const Snapshot& s)
    {
        return static_cast<int>(std::count_if(
            s.answer.begin(), s.answer.end(), [](const SlotState& x) { return x.state == "filled"; }));
    }

    // Whether an interstitial's outcome is still on its way: the step asked for a show and neither its
    // opening nor its failure to show has been delivered, or the step closed the showing ad and its
    // closed event has not been delivered. Ad events arrive at the next frame, as from a real network.
    bool InterstitialOutcomePending(const Snapshot* prev, const Snapshot& cur)
    {
        // The calls are read in order, so the last word on a show wins: "show interstitial" sets
        // showAsked, a later opening or failed-show event clears it, and a second request after
        // that sets it again.
        bool showAsked = false, closed = false;
        for (const auto& call : cur.adCalls)
            if (call == "show interstitial")
                showAsked = true;
            else if (call.starts_with("event interstitial opening")
                || call.starts_with("event interstitial failed-show"))
                showAsked = false;
            else if (call.starts_with("event interstitial closed"))
                closed = true;
        const bool wasShowing
            = prev && prev->ads && prev->ads->showing == std::optional<std::string>("interstitial");
        // The ad was up in the previous dump and is gone from this one, yet no closed event was
        // listed. Without a previous dump, or without ad state in either dump, this part is false.
        const bool closing = wasShowing && cur.ads && !cur.ads->showing && !closed;
        return showAsked || closing;
    }

    long CountStarting(const std::vector<std::string>& list, const std::string& prefix)
    {
        return std::count_if(
            list.begin(), list.end(), [&](const std::string& x) { return x.starts_with(prefix); });
    }

} // namespace

// `l` maps a level number to its answers in list order; levels missing from it skip the
// comparisons with the list. `stall` is counted in calls of Check, not in seconds or frames.
Checker::Checker(const ScreenMap& m, std::map<int, std::vector<std::string>> l, long stall)
    : map(m)
    , levels(std::move(l))
    , stallSteps(stall)
{
}

// Judges one step by comparing the dump before it with the dump after it. `prev` is null for the
// first dump of a launch, and the checks that compare two states are then skipped. The individual
// checks gather their messages in `found`, which is emptied on entry, so the result covers this
// step alone, while the counters and time stamps they keep live on from step to step.
std::vector<std::string> Checker::Check(
    const Snapshot* prev, const Snapshot& cur, const Action& action, const StepErrors& errors)
{
    found.clear();
    ++steps;
    // The first dump of a launch sets the start from which Banner measures how long the request
    // waits have had to grow.
    if (!prev)
        launchStartedAt = cur.unscaledTime;
    if (prev)
        Clock(*prev, cur, action, errors);
    Taps(prev, cur, action, errors);
    // A step that asked for another screen leaves this one as it stood mid-change until the load at the
    // next frame; only what it stored is judged then.
    bool leaving = false;
    // The operations are looked up on the previous screen, since the current dump may already show
    // another one.
    if (prev)
        for (const char* op : { "HomeButtonHandler", "ReGameButtonHandler", "LoadGameScene" })
            leaving = leaving || Calls(map, *prev, action, op);
    leaving = leaving || Has(action, "tap level ");
    // A step that ran no frame (ad close, net, focus) leaves what it caused queued for the next frame's
    // delivery; the panels are judged once a frame has run.
    const bool noFrame = prev && cur.frame == prev->frame;
    // After the game has ended there is no state left to judge; Taps has still run above, so a
    // refused tap is reported even on the last step.
    if (!cur.ended) {
        if (!leaving) {
            if (!noFrame)
                Panels(prev, cur);
            Board(cur);
            Counters(cur);
            Record(prev, cur, action);
        }
        // Store, Banner and Progress run for a leaving step too. Banner in particular has to see
        // the ad calls of such a step, or its requests would be missing from the 60 s window.
        Store(prev, cur);
        if (prev)
            Hints(*prev, cur, action);
        Banner(cur);
        Progress(prev, cur);
    }
    return found;
}

void Checker::Clock(const Snapshot& prev, const Snapshot& cur, const Action& a, const StepErrors& e)
{
    if (cur.ended)
        return;
    if (cur.frame < prev.frame)
        Fail("clock: the frame count went back from " + std::to_string(prev.frame) + " to "
            + std::to_string(cur.frame));
    // The clock is tied to the frame count at 60 frames a second: frame 90 must read 1.5 s. The
    // small tolerance is for floating-point rounding.
    if (std::fabs(cur.unscaledTime - static_cast<double>(cur.frame) / 60.0) > 1e-6)
        Fail("clock: unscaled time " + std::to_string(cur.unscaledTime) + " is not frame "
            + std::to_string(cur.frame) + " / 60");
    // Without the focus (a focus command, the share sheet) the game stands still, as it should.
    const bool focusSteps = Has(a, "focus") || !prev.focus || !cur.focus || prev.Shown("shareChooser")
        || cur.Shown("shareChooser");
    // The two checks above hold with or without the focus; the frame count and the paused clock
    // below are judged only when the game had the focus throughout.
    if (focusSteps)
        return;
    long expected = 0;
    // Errors are keyed by the command's index in the step, and a refused command is taken to run
    // no frames. For `tap x` and `wait 0.5` the sum is 1 + 30 = 31 frames; if the tap was refused,
    // it is 30.
    for (std::size_t i = 0; i < a.commands.size(); ++i)
        if (!e.byCommand.contains(i))
            expected += FramesOf(a.commands[i]);
    if (cur.frame - prev.frame != expected)
        Fail("clock: the step should run " + std::to_string(expected) + " frames but ran "
            + std::to_string(cur.frame - prev.frame));
    // Other commands are ruled out because a tap could resume and pause again between two dumps
    // that both show scale 0. A step without commands also passes this test.
    const bool onlyWaits = std::all_of(a.commands.begin(), a.commands.end(),
        [](const std::string& c) { return c.starts_with("wait") || c.starts_with("frames"); });
    // The times are compared exactly, as a clock that stands still must give the same number
    // twice.
    if (onlyWaits && prev.timeScale == 0 && cur.timeScale == 0 && cur.time != prev.time)
        Fail("clock: game time moved from " + std::to_string(prev.time) + " to " + std::to_string(cur.time)
            + " while the time scale stayed 0");
}

void Checker::Taps(const Snapshot* prev, const Snapshot& cur, const Action& a, const StepErrors& e)
{
    // An empty `control` means the step made no promise about a tap, so a refusal by the driver is
    // then no failure here.
    if (!a.control.empty())
        for (std::size_t i = 0; i < a.commands.size(); ++i)
            if (a.commands[i] == "tap " + a.control)
                if (auto it = e.byCommand.find(i); it != e.byCommand.end())
                    Fail("tap: the dump showed '" + a.control + "' shown and uncovered"
                        + (prev ? "" : " (no dump)") + ", but the driver answered: " + it->second);
    // Such an answer cannot be matched to a command, so it is reported by itself instead of being
    // lost from the frame count and the tap check.
    for (const auto& u : e.unplaced)
        Fail("driver: an answer that belongs to no command of the step: " + u);
    for (const auto& line : cur.log)
        if (line.find("calls unknown operation") != std::string::npos)
            Fail("layout: " + line);
}

void Checker::Panels(const Snapshot* prev, const Snapshot& cur)
{
    // Fails in both directions: a flag set while its panel is hidden, and a panel shown while its
    // flag is clear.
    auto same = [&](const char* flag, bool value, const std::string& shownWhat, bool shown) {
        if (value != shown)
            Fail(std::string("panel flag: ") + flag + " is " + YesNo(value) + " but " + shownWhat + " is "
                + (shown ? "shown" : "hidden"));
    };
    // A pause must not outlive the play screen: leaving a paused level with the scale still at 0
    // would freeze the next screen, and this catches it.
    if (cur.screen && *cur.screen != "GamePlay" && cur.timeScale != 1)
        Fail("clock: the time scale is " + std::to_string(cur.timeScale) + " on " + *cur.screen);
    if (OnPlay(cur)) {
        const PlayState& p = *cur.play;
        // Under a showing interstitial the won level's flag stays set until the ad closes, even when the
        // rating prompt that replaced the well-done panel has already been closed: the closed handler
        // clears it. The same holds from the show's request until its opening or failure is delivered,
        // and from its close until the closed event is (each comes at the next frame, and the failure's
        // and the close's handlers clear the flag). Only the flag's agreement outside an interstitial,
        // on its way, shown or closing, is checked.
        if (!cur.Shown("adFullScreen") && !InterstitialOutcomePending(prev, cur))
            same("isWellDonePanelActive", p.isWellDonePanelActive, "WellDonePanel or rateUsPanel",
                cur.Shown("WellDonePanel") || cur.Shown("rateUsPanel"));
        same("isOhNoPanelActive", p.isOhNoPanelActive, "OhNoPanel", cur.Shown("OhNoPanel"));
        same("isAdHintPanelActive", p.isAdHintPanelActive, "AdHintPanel", cur.Shown("AdHintPanel"));
        same("isCommingSoonPanelActive", p.isCommingSoonPanelActive, "CommingSoonPanel",
            cur.Shown("CommingSoonPanel"));
        same("isMeaningPanelActive", p.isMeaningPanelActive, "MeaningPanel", cur.Shown("MeaningPanel"));
        same("isInformationPanelActive", p.isInformationPanelActive, "InformationPanel",
            cur.Shown("InformationPanel"));
        same("isPaused", p.isPaused, "PausePanel", cur.Shown("PausePanel"));
        // The scale must be exactly 0 while paused and something else otherwise; together with the
        // line above this ties flag, panel and clock to one another.
        if (p.isPaused != (cur.timeScale == 0))
            Fail("pause: isPaused is " + YesNo(p.isPaused) + " but the time scale is "
                + std::to_string(cur.timeScale));
        // "PauseResume" holds 1 while running, the opposite sense of isPaused, so equal truth
        // values are the failure: 1 with isPaused true, or 0 with isPaused false. An absent
        // preference is not judged here.
        if (auto pr = cur.PrefInt("PauseResume"); pr && (*pr == 1) == p.isPaused)
            Fail("pause: \"PauseResume\" is " + std::to_string(*pr) + " while isPaused is "
                + YesNo(p.isPaused));
        // The picture is held against the stored preference, not against isPaused, and an absent
        // preference reads as paused, which wants UI_Icon_Pause.
        if (const NodeState* icon = cur.Node("gamePlay"); icon && icon->picture) {
            const bool running = cur.PrefInt("PauseResume").value_or(0) == 1;
            const char* want = running ? "UI_Icon_Play" : "UI_Icon_Pause";
            if (*icon->picture != want)
                Fail("pause: the pause button shows " + *icon->picture + " while \"PauseResume\" says "
                    + (running ? "running" : "paused"));
        }
        if (cur.Shown("LoadingPanel"))
            Fail("panel: LoadingPanel still covers the play screen");
        // The comparison is made only when the dump gives the button an interactable state.
        if (const NodeState* hint = cur.Node("hintButton");
            hint && hint->interactable && *hint->interactable != p.isHintBtnEnable)
            Fail("panel flag: isHintBtnEnable is " + YesNo(p.isHintBtnEnable) + " but hintButton is "
                + (*hint->interactable ? "" : "not ") + "interactable");
    }
    if (cur.screen && *cur.screen == "MainMenu" && cur.menu) {
        same("isQuitActive", cur.menu->isQuitActive, "quit", cur.Shown("quit"));
        same("isLevelActive", cur.menu->isLevelActive, "level", cur.Shown("level"));
        same("isMoreGamesActive", cur.menu->isMoreGamesActive, "moreGames", cur.Shown("moreGames"));
        for (const auto& b : cur.levelButtons) {
            if (!b.active)
                continue;
            auto record = cur.PrefText("LevelDet-" + std::to_string(b.level));
            // A won level played again shows its best, kept beside the record, where that is higher.
            const auto stored = cur.PrefInt("LevelBest-" + std::to_string(b.level));
            // A stored best outside 0 to 100 is treated as absent; -1 then loses against whatever
            // percentage the record gives.
            const long best = stored && *stored >= 0 && *stored <= 100 ? *stored : -1;
            // The button is skipped when neither a record nor a usable best exists. A record key
            // that holds something other than text stays in and is expected to show 0%.
            if (!record && best < 0 && !cur.prefs.contains("LevelDet-" + std::to_string(b.level)))
                continue;
            auto parsed = record ? ParseRecord(*record) : std::nullopt;
            // Integer division rounds down, so 2 of 3 words give 66. A missing, malformed or
            // zero-total record gives 0, which also keeps the division away from zero.
            const int recorded = parsed && parsed->total > 0 ? parsed->found * 100 / parsed->total : 0;
            // With 1 of 4 words recorded (25) and a stored best of 80, the button must read "80%".
            const int percent = std::max(recorded, static_cast<int>(best));
            if (b.txtPercent != std::to_string(percent) + "%")
                Fail("level page: level " + std::to_string(b.level) + " shows '" + b.txtPercent
                    + "' for the record '" + record.value_or("") + "'");
        }
    }
}

void Checker::Board(const Snapshot& cur)
{
    if (!OnPlay(cur))
        return;
    const PlayState& p = *cur.play;
    // Both rows must agree with each other and with the game's own slot counts; the later checks
    // rely on the dump showing the complete rows.
    if (cur.question.size() != cur.answer.size() || static_cast<int>(cur.question.size()) != p.questionSlots
        || static_cast<int>(cur.answer.size()) != p.answerSlots)
        Fail("board: " + std::to_string(cur.question.size()) + " letter tiles, "
            + std::to_string(cur.answer.size()) + " answer slots, questionSlots "
            + std::to_string(p.questionSlots) + ", answerSlots " + std::to_string(p.answerSlots));
    if (cur.question.empty())
        return;
    // The first answer uses up the whole letter row. Multisets ignore the order of the tiles but
    // keep repeated letters apart, so a row with one E fails for a word with two.
    if (!p.answers.empty()) {
        std::multiset<std::string> tiles, word;
        for (const auto& q : cur.question)
            tiles.insert(q.letter);
        for (char c : Upper(p.answers.front()))
            word.insert(std::string(1, c));
        if (tiles != word)
            Fail("board: the letter row does not spell the letters of '" + p.answers.front() + "'");
    }
    const long selected = std::count_if(
        cur.question.begin(), cur.question.end(), [](const SlotState& q) { return q.state == "selected"; });
    // At most one tile may be selected, and currentQnsSlot must be set exactly when one is.
    if (selected > 1 || (selected == 1) != p.currentQnsSlot.has_value())
        Fail("board: " + std::to_string(selected) + " selected letter tiles while currentQnsSlot is "
            + p.currentQnsSlot.value_or("null"));
    for (std::size_t i = 0; i < cur.answer.size(); ++i)
        if ((cur.answer[i].state == "filled") == cur.answer[i].letter.empty())
            Fail("board: answer slot " + std::to_string(i) + " is " + cur.answer[i].state
                + " with the letter '" + cur.answer[i].letter + "'");
    // While a tested row flashes or goes back, tiles and slots return one by one on their own timers.
    const bool returning
        = p.isBlinking || p.isRemoving || (p.isGuardHeld && (p.heldBlinking || p.heldRemoving));
    if (returning)
        return;
    // Each placed letter must have its crossed tile. Counting with multisets means two placed E's
    // need two crossed E's; which tile went to which slot is not compared.
    std::multiset<std::string> placed, crossed;
    for (const auto& a : cur.answer)
        if (a.state == "filled")
            placed.insert(a.letter);
    for (const auto& q : cur.question)
        if (q.state == "used")
            crossed.insert(q.letter);
    if (placed != crossed) {
        std::vector<std::string> pl(placed.begin(), placed.end()), cr(crossed.begin(), crossed.end());
        Fail("board: the placed letters " + Join(pl) + " are not the crossed tiles " + Join(cr));
    }
}

void Checker::Counters(const Snapshot& cur)
{
    if (!OnPlay(cur))
        return;
    const PlayState& p = *cur.play;
    // Besides having nothing to compare, an empty list would make the percentage below divide by
    // zero.
    if (p.answers.empty())
        return;
    // An unset wordObject differs from every level number, so a board without a puzzle fails here
    // as well.
    if (p.wordObject != cur.level)
        Fail("counters: the board is puzzle "
            + (p.wordObject ? std::to_string(*p.wordObject) : std::string("none")) + " on level "
            + std::to_string(cur.level));
    // The lists are compared word by word in order, so the same answers in another order also
    // fail.
    if (auto it = levels.find(cur.level); it != levels.end() && it->second != p.answers)
        Fail("counters: the answers " + Join(p.answers) + " are not those of level "
            + std::to_string(cur.level) + " " + Join(it->second));
    std::set<std::string> toShow(p.answersToShow.begin(), p.answersToShow.end());
    if (toShow.size() != p.answersToShow.size())
        Fail("counters: answersToShow repeats a word: " + Join(p.answersToShow));
    // This loop and the next require the answers to split cleanly in two: each one is either found
    // or still to be shown, not both and not neither.
    for (const auto& w : p.answersToShow) {
        if (!Contains(p.answers, w))
            Fail("counters: '" + w + "' is to be shown but is no answer");
        if (Contains(p.answersShowed, w))
            Fail("counters: '" + w + "' is both found and still to be shown");
    }
    for (const auto& w : p.answers)
        if (!toShow.contains(w) && !Contains(p.answersShowed, w))
            Fail("counters: the answer '" + w + "' is neither found nor to be shown");
    // The subtraction is unsigned; without std::min, 5 words to show out of 4 would wrap to a huge
    // count instead of giving 0.
    const std::size_t total = p.answers.size(), foundCount = total - std::min(total, p.answersToShow.size());
    auto label = [&](const char* node, const std::string& want) {
        const NodeState* n = cur.Node(node);
        if (n && n->text && *n->text != want)
            Fail(std::string("counters: ") + node + " reads '" + *n->text + "', not '" + want + "'");
    };
    // With 2 of 3 words found the labels must read "2/3", "2", "3" and "66%". A label that the
    // dump lacks, or that has no text, is passed over.
    label("counterText", std::to_string(foundCount) + "/" + std::to_string(total));
    label("completedGame", std::to_string(foundCount));
    label("completeGame", std::to_string(total));
    label("completedPercent", std::to_string(foundCount * 100 / total) + "%");
    label("levelText", "Level " + std::to_string(cur.level));
}

void Checker::Record(const Snapshot* prev, const Snapshot& cur, const Action& a)
{
    // A board that holds another level's puzzle is already reported by Counters; comparing it with
    // this level's record would only add misleading messages.
    if (!OnPlay(cur) || cur.play->answers.empty() || cur.play->wordObject != cur.level)
        return;
    const PlayState& p = *cur.play;
    const std::string key = "LevelDet-" + std::to_string(cur.level);
    const std::size_t foundCount = p.answers.size() - std::min(p.answers.size(), p.answersToShow.size());
    // The record has to be text; a number under this key is reported here, and the text lookup
    // below is judged separately.
    if (cur.PrefInt(key))
        Fail("record: " + key + " holds a number");
    const std::optional<std::string> record = cur.PrefText(key);
    const std::string expected = ExpectedRecord(p.answers, p.answersToShow, p.answersShowed);
    // No record, or an empty one, is right only while no word has been found.
    if (!record || record->empty()) {
        if (foundCount != 0)
            Fail("record: " + std::to_string(foundCount) + " words found on level "
                + std::to_string(cur.level) + " (" + Join(p.answersShowed) + ") but " + key + " is "
                + (record ? "empty" : "absent"));
    } else if (*record != expected) {
        auto parsed = ParseRecord(*record);
        // For a won level opened again, a 4 of 4 record may stand beside a board with 0 found. As
        // soon as one word is found, the record must match the board again.
        const bool wonBefore = parsed && parsed->total > 0 && parsed->found == parsed->total;
        if (!(wonBefore && foundCount == 0)) // A won level opened again starts from nothing.
            Fail("record: " + key + " is '" + *record + "' but the board's found words make '" + expected
                + "'");
    }
    // Found words stay found on the same board unless the level is replayed.
    if (prev && OnPlay(*prev) && prev->level == cur.level && prev->play->wordObject == p.wordObject
        && !Calls(map, *prev, a, "ReGameButtonHandler"))
        for (const auto& w : prev->play->answersShowed)
            if (Contains(prev->play->answers, w) && !Contains(p.answersShowed, w))
                Fail("record: the found word '" + w + "' was lost on level " + std::to_string(cur.level));
}

void Checker::Store(const Snapshot* prev, const Snapshot& cur)
{
    // An absent NextLevel counts as 1, so losing a stored value of 5 is reported as going back
    // from 5 to 1.
    const long nextLevel = cur.PrefInt("NextLevel").value_or(1);
    if (prev)
        if (auto before = prev->PrefInt("NextLevel"); before && nextLevel < *before)
            Fail("store: NextLevel went back from " + std::to_string(*before) + " to "
                + std::to_string(nextLevel));
    for (const auto& [key, value] : cur.prefs) {
        if (!key.starts_with("LevelDet-"))
            continue;
        // Unchanged records were judged when they were first seen or last changed. With no
        // previous dump, the records are checked whole, which covers what the game loaded at
        // launch.
        if (prev)
            if (auto it = prev->prefs.find(key); it != prev->prefs.end() && it->second == value)
                continue;
        // 9 is the length of "LevelDet-"; the level number follows it.
        const int level = std::atoi(key.c_str() + 9);
        // The previous level is allowed beside the current one because a step may store a word and
        // move on to another level.
        if (prev && level != prev->level && level != cur.level)
            Fail("store: " + key + " changed while level " + std::to_string(cur.level) + " was played");
        if (level > nextLevel)
            Fail("store: " + key + " is written, past NextLevel " + std::to_string(nextLevel));
        if (!std::holds_alternative<std::string>(value)) {
            Fail("store: " + key + " is not text");
            continue;
        }
        const std::string& text = std::get<std::string>(value);
        if (text.empty())
            continue; // A replay's empty record.
        auto parsed = ParseRecord(text);
        auto answers = levels.find(level);
        if (!parsed) {
            Fail("store: " + key + " is malformed: '" + text + "'");
            continue;
        }
        if (answers == levels.end())
            continue;
        // The set exposes repeated words. For a level with 4 answers, a record of 2 found must
        // name total 4 and exactly two different words from that level's list.
        std::set<std::string> distinct(parsed->words.begin(), parsed->words.end());
        bool wordsOk = distinct.size() == parsed->words.size()
            && std::all_of(parsed->words.begin(), parsed->words.end(),
                [&](const std::string& w) { return Contains(answers->second, w); });
        if (parsed->total != static_cast<int>(answers->second.size())
            || static_cast<int>(parsed->words.size()) != parsed->found || !wordsOk)
            Fail("store: " + key + " is '" + text + "' for the answers " + Join(answers->second));
    }
    // The loop above walks the current preferences and so cannot notice a record that has
    // vanished; this one walks the previous ones.
    if (prev)
        for (const auto& [key, value] : prev->prefs)
            if (key.starts_with("LevelDet-") && !cur.prefs.contains(key))
                Fail("store: " + key + " disappeared");
}

// Follows a rewarded video across steps and then limits the hints and letters the step may have
// brought. The video part runs on whatever screen is up, since its state has to stay current; the
// hint part needs the same puzzle before and after.
void Checker::Hints(const Snapshot& prev, const Snapshot& cur, const Action& a)
{
    const long earned = CountStarting(cur.adCalls, "event rewarded earned");
    rewardsEarned += earned;
    // A reward is paid only for a video played to its end: `ad finish`, or 5 s of watching.
    const bool wasShowing = prev.ads && prev.ads->showing == std::optional<std::string>("rewarded");
    const bool isShowing = cur.ads && cur.ads->showing == std::optional<std::string>("rewarded");
    // The video opened at some point within the step, so the time is taken from the dump before
    // it. That is the earliest possible start, and a reward that is due is not reported as early:
    // shown after 10 s, it may be paid from 15 s on.
    if (!wasShowing && isShowing)
        videoShownAt = prev.unscaledTime;
    // The request is remembered because the reward event may turn up in a later step.
    if (wasShowing && Has(a, "ad finish"))
        finishAsked = true;
    if (earned > 0) {
        const bool watched = videoShownAt >= 0 && cur.unscaledTime - videoShownAt >= 5 - 1e-6;
        if (!finishAsked && !watched)
            Fail("reward: a reward was paid for a video neither finished nor watched for 5 s");
        if (earned > 1)
            Fail("reward: one video paid " + std::to_string(earned) + " rewards");
        // The reward uses up the request, so the next one needs a finish or 5 s of its own.
        finishAsked = false;
    }
    if (!isShowing) {
        // A video finished, or watched for 5 s, just before it was closed has its reward on the way: it
        // arrives at the next frame.
        const bool watched = wasShowing && videoShownAt >= 0 && cur.unscaledTime - videoShownAt >= 5 - 1e-6;
        videoShownAt = -1;
        // The claim on a reward survives the step in which the video went away and is dropped at
        // the next step without a video, so an old finish cannot cover a later payment.
        if (earned == 0)
            finishAsked = (finishAsked || watched) && wasShowing;
    }

    if (!OnPlay(prev) || !OnPlay(cur) || prev.play->wordObject != cur.play->wordObject)
        return;
    const PlayState &p = *prev.play, &c = *cur.play;
    const bool hintTap = Calls(map, prev, a, "OnHintButtonTap");
    // The right to a free hint is read from the state before the tap, as the tap itself raises
    // HintsGiven.
    const int free = hintTap && p.HintsGiven < p.FreeHints && !p.isFreeHintsOver ? 1 : 0;
    // Counts a reward that was earned earlier and not yet used, plus those paid during this step.
    const int rewards = (p.isRewardEarned ? 1 : 0) + static_cast<int>(earned);
    const int hints = c.HintsGiven - p.HintsGiven;
    // This is an upper limit, so unused rights are fine: with one free hint due, HintsGiven may go
    // from 1 to 2 but not to 3.
    if (hints > free + rewards)
        Fail("hint: HintsGiven rose by " + std::to_string(hints) + " with " + std::to_string(free)
            + " free hint(s) and " + std::to_string(rewards) + " paid-out reward(s)");
    const bool answerTap = Has(a, "tap answer");
    const int letters = Filled(cur) - Filled(prev);
    // One tap on a tile's target slot may place one letter, and each hint or reward one more. A
    // row that was cleared gives a negative count and passes.
    if (letters > (answerTap ? 1 : 0) + free + rewards)
        Fail("hint: " + std::to_string(letters) + " letters arrived in the answer row with "
            + std::to_string(free) + " free hint(s), " + std::to_string(rewards) + " paid-out reward(s) and "
            + (answerTap ? "one" : "no") + " answer tap");
}

void Checker::Banner(const Snapshot& cur)
{
    const long loads = CountStarting(cur.adCalls, "load banner");
    // Requests are stamped with the time of the dump, so those of one step share a time. The
    // stamps rise along the queue, which lets the loop below drop old ones from the front.
    for (long i = 0; i < loads; ++i)
        bannerLoads.push_back(cur.unscaledTime);
    bannerLoadsTotal += loads;
    while (!bannerLoads.empty() && bannerLoads.front() < cur.unscaledTime - 60)
        bannerLoads.pop_front();
    // Failed banners are asked for again at once, then after 1, 2, 4 ... 60 s: at most 7 requests in the
    // first minute, and with nothing to fill one a minute once the waits have grown.
    const bool settledNoFill = faults.noFill && !faults.mixed && cur.unscaledTime - launchStartedAt > 130;
    // The 2 leaves room for requests near both ends of the window, and 8 is one above the seven of
    // the first minute. Mixed runs keep the larger limit because their faults change during play.
    const std::size_t limit = settledNoFill ? 2 : 8;
    if (bannerLoads.size() > limit)
        Fail("banner: " + std::to_string(bannerLoads.size()) + " banner requests within 60 s (at most "
            + std::to_string(limit) + ")");
}

void Checker::Progress(const Snapshot* prev, const Snapshot& cur)
{
    if (OnPlay(cur)) {
        // Counts the moment the panel's flag turns on, so a well-done panel that stays open for
        // several steps is one win.
        const bool won = cur.play->isWellDonePanelActive
            && !(prev && OnPlay(*prev) && prev->play->isWellDonePanelActive);
        const bool newWord
            = prev && OnPlay(*prev) && cur.play->answersShowed.size() > prev->play->answersShowed.size();
        if (won)
            ++wins;
        if (won || newWord)
            lastProgressStep = steps;
    }
    if (steps - lastProgressStep > stallSteps) {
        Fail("stall: no word found and no level won in " + std::to_string(stallSteps) + " steps");
        // Restarting the count gives one message per stall period. With stallSteps 100 and the
        // last progress at step 20, failures come at steps 121 and 222, not at each step between.
        lastProgressStep = steps;
    }
}

// Compares the last dump before the game ended with the first one after it started again. A value
// whose type changed counts as lost, and keys that appear only afterwards are ignored. The
// messages come back in their own list and leave `found` untouched.
std::vector<std::string> Checker::CheckRelaunch(const Snapshot& before, const Snapshot& after) const
{
    std::vector<std::string> out;
    for (const auto& [key, value] : before.prefs) {
        if (!key.starts_with("LevelDet-") && key != "NextLevel" && key != "Sound")
            continue;
        auto it = after.prefs.find(key);
        if (it == after.prefs.end() || it->second != value)
            out.push_back("relaunch: " + key + " was not kept across the relaunch");
    }
    return out;
}

// Call this between the last dump of the ended game and the first Check of the new one. The banner
// and video times belong to the old process's clock, and kept stamps could count against the new
// launch. The step counter and the run's totals carry on; only the wait for progress starts
// afresh.
void Checker::Relaunched()
{
    bannerLoads.clear();
    finishAsked = false;
    videoShownAt = -1;
    lastProgressStep = steps;
}

} // namespace soak
