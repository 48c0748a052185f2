// Policy.cpp — the soak bot's choices for each screen, panel and ad state, weighted like a restless player.
#include "Policy.h"

#include "ScreenMap.h"
#include "Snapshot.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace soak {

namespace {

    std::string Upper(char c)
    {
        // toupper is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char first. The result is a string so that it compares directly with a tile's
        // letter.
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }

    std::string Seconds(double s)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", s);
        return buf;
    }

    bool Contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

} // namespace

// The map is held by reference and must outlive the policy. Of the faults only failShow is copied,
// so later changes reach the policy through SetFailShow alone.
Policy::Policy(const ScreenMap& m, std::uint64_t seed, const AdFaults& faults, bool quit, bool whileLeaving)
    : map(m)
    , rng(seed)
    , failShow(faults.failShow)
    , allowQuit(quit)
    , tapsWhileLeaving(whileLeaving)
{
}

// The limit of 0.3 leaves a small margin over the slide. While this holds, slot taps are still
// sent but their `control` stays unset, since another tile may take them.
bool Policy::Sliding(const Snapshot& s) const
{
    // A shuffled row slides into place over 0.25 s: meanwhile a slot's centre may lie under another tile.
    return s.unscaledTime - shuffledAt < 0.3;
}

double Policy::Uniform(double from, double to)
{
    // The draws of the policy all come from the one seeded generator, so adding, removing or
    // reordering a draw changes every later choice made from the same seed.
    return std::uniform_real_distribution<double>(from, to)(rng);
}

// The distribution includes both ends, hence n - 1. For n of 1 or less the answer is 0 without a
// draw, so a caller that uses the result as an index must first know that its list is not empty.
int Policy::Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng); }

// Draws one choice in proportion to its weight and runs only that one. The choices are functions
// for this reason: Tap notes shuffles and others draw random numbers, which must not happen for
// choices that were not taken.
Action Policy::Pick(std::vector<Choice> choices)
{
    // Weight 0 is how callers switch a choice off. Dropping these first also keeps the fallback at
    // the end from landing on one.
    std::erase_if(choices, [](const Choice& c) { return c.first <= 0; });
    double total = 0;
    for (const auto& c : choices)
        total += c.first;
    double at = Uniform(0, total);
    // Walks the weights, subtracting each one passed. With 5, 1.5, 2 and 0.5 the total is 9; a
    // draw of 6 passes the first, leaves 1, and 1 < 1.5 takes the second.
    for (auto& c : choices) {
        if (at < c.first)
            return c.second();
        at -= c.first;
    }
    // Rounding in the subtractions can carry the walk past the end, in which case the last choice
    // is taken. With no choices at all the step is a short wait.
    return choices.empty() ? Wait(0.1) : choices.back().second();
}

Action Policy::Tap(const Snapshot& s, const std::string& name)
{
    Action a;
    a.commands = { "tap " + name };
    const std::string op = map.OperationOf(s, name);
    a.what = "tap " + name + (op.empty() ? "" : " (" + op + ")");
    // The command is sent either way; `control` is filled in only when the map says that the name
    // can be tapped in this snapshot.
    if (map.Tappable(s, name))
        a.control = name;
    // Recorded here rather than in Board, so that a shuffle reached through RandomControl also
    // starts the sliding period.
    if (op == "Shuffle")
        shuffledAt = s.unscaledTime;
    return a;
}

Action Policy::Key(const std::string& key)
{
    Action a;
    a.commands = { "key " + key };
    a.what = "key " + key;
    return a;
}

Action Policy::Wait(double seconds)
{
    Action a;
    a.commands = { "wait " + Seconds(seconds) };
    a.what = a.commands[0];
    return a;
}

Action Policy::RandomControl(const Snapshot& s)
{
    std::vector<Control> controls = map.TappableControls(s);
    // Quitting is its own step (the bot relaunches after it); a link or a share is left to the menus.
    std::erase_if(controls, [](const Control& c) { return c.operation == "Quit"; });
    if (controls.empty())
        return Wait(0.2);
    Action a = Tap(s, controls[static_cast<std::size_t>(Below(static_cast<int>(controls.size())))].name);
    a.what = "any control: " + a.what;
    return a;
}

// Wraps Choose with the one-step memory of a screen change. If a step taps level 3, `leaving`
// becomes true; the next step is replaced by a single frame (unless taps while leaving are
// allowed) and `leaving` drops back to false, so the step after that is chosen normally.
Action Policy::Next(const Snapshot& s)
{
    Action a = Choose(s);
    // A screen asked for changes at the next frame; a tap meanwhile still reaches the old screen.
    const bool asksForScreen = std::any_of(a.commands.begin(), a.commands.end(), [&](const std::string& c) {
        // Level buttons are recognised by the command text, other taps by the operation the map
        // gives for the name after "tap ", which is 4 characters long.
        const std::string op = c.starts_with("tap ") ? map.OperationOf(s, c.substr(4)) : "";
        return c.starts_with("tap level ") || op == "HomeButtonHandler" || op == "ReGameButtonHandler"
            || op == "LoadGameScene";
    });
    if (leaving && !tapsWhileLeaving) {
        a = Action {};
        a.commands = { "frames 1" };
        a.what = "frames 1 (the screen changes)";
    }
    // Must come after the test above, which needs the previous step's value. The `!leaving` part
    // limits the effect to one step, even when that step asked for a screen again.
    leaving = asksForScreen && !leaving;
    return a;
}

// The order of the tests is the priority: a showing ad is answered before any panel, and the share
// chooser before the random tap. About one step in fifty then taps any control, and the rest go to
// the panel on top or, with none, to the board.
Action Policy::Choose(const Snapshot& s)
{
    if (!s.screen || *s.screen == "Splash")
        return Wait(0.3);
    const std::string cover = map.TopCover(s);
    if (*s.screen == "MainMenu")
        return Menu(s, cover);
    if (*s.screen != "GamePlay")
        return RandomControl(s);
    if (s.ads && s.ads->showing)
        return FullScreenAd(s);
    if (cover == "shareChooser")
        return Tap(s, "closeShareChooserButton");
    if (Uniform(0, 1) < 0.02)
        return RandomControl(s);
    return cover.empty() ? Board(s) : Panel(s, cover);
}

// Needs `s.ads` and its `showing` to be set, which Choose has tested. Playing to the end is
// offered for rewarded ads only.
Action Policy::FullScreenAd(const Snapshot& s)
{
    const bool rewarded = *s.ads->showing == "rewarded";
    std::vector<Choice> c;
    if (rewarded) {
        c.push_back({ 5, [] {
                         Action a;
                         a.commands = { "ad finish" };
                         a.what = "ad finish (the video plays to its end)";
                         return a;
                     } });
        c.push_back({ 1.5, [] {
                         Action a;
                         a.commands = { "ad close" };
                         a.what = "ad close (the video is left early)";
                         return a;
                     } });
    } else
        c.push_back({ 2, [] {
                         Action a;
                         a.commands = { "ad close" };
                         a.what = "ad close";
                         return a;
                     } });
    if (s.Shown("adCloseButton"))
        c.push_back({ 2, [this, &s] { return Tap(s, "adCloseButton"); } });
    // Waits of up to 6 s can take a video past the 5 s of watching after which the checker accepts
    // a reward without `ad finish`.
    c.push_back({ 2, [this] { return Wait(Uniform(0.5, 6)); } });
    c.push_back({ 0.5, [this] { return Key("back"); } });
    return Pick(std::move(c));
}

Action Policy::Panel(const Snapshot& s, const std::string& cover)
{
    // These helpers build choices to be run later by Pick. The inner lambda copies the name
    // because the string made from the literal is gone once the helper returns; the snapshot may
    // stay a reference, as Pick runs before this method ends.
    auto tap = [this, &s](const std::string& name) { return [this, &s, name] { return Tap(s, name); }; };
    auto key = [this](const std::string& k) { return [this, k] { return Key(k); }; };
    auto failing = [this, &s](const std::string& name, double chance) {
        return [this, &s, name, chance] {
            Action a = Tap(s, name);
            // The fault command goes in front because it has to be in force before the tap starts
            // the show. `failShow` is read when the choice runs, and while it is off no random
            // number is drawn.
            if (failShow && Uniform(0, 1) < chance) {
                a.commands.insert(a.commands.begin(), "ad fail-show");
                a.what = "ad fail-show, " + a.what;
            }
            return a;
        };
    };
    std::vector<Choice> c;
    if (cover == "LoadingPanel")
        return Wait(0.1);
    if (cover == "PausePanel") {
        c = { { 3, tap("resumeButton") }, { 2, key("back") }, { 2, key("p") }, { 2, tap("restartButton") },
            { 0.7, tap("replayButton") }, { 0.8, tap("homeButton") }, { 0.5, [this] { return Wait(0.5); } } };
    } else if (cover == "AdHintPanel") {
        // The weights add up to 10, so the video is tapped in half of the steps here; with
        // failShow on, half of those fail, one step in four.
        c = { { 5, failing("videoButton", 0.5) }, { 3, tap("closeAdHintButton") }, { 0.5, key("back") },
            { 0.5, key("p") }, { 1, [this] { return Wait(Uniform(0.5, 2)); } } };
    } else if (cover == "WellDonePanel") {
        c = { { 8, failing("continueButton", 0.3) }, { 1.5, tap("meaningsButton") }, { 0.5, key("back") },
            { 0.3, key("p") }, { 0.3, [this] { return Wait(0.3); } } };
    } else if (cover == "MeaningPanel") {
        c = { { 4, tap("closeMeaningsButton") }, { 0.5, key("back") } };
        for (const char* side : { "left", "right" })
            c.push_back({ 1, [side] {
                             Action a;
                             a.commands = { std::string("swipe meaningBlockScrollRect ") + side };
                             a.what = a.commands[0];
                             return a;
                         } });
        // The guard is needed because Below(0) gives 0, which would name a toggle that is not
        // there. With 3 toggles the indexes run from 0 to 2.
        if (s.pageToggles > 0)
            c.push_back({ 2, [this, &s] {
                             Action a;
                             a.commands = { "tap toggle " + std::to_string(Below(s.pageToggles)) };
                             a.what = a.commands[0];
                             a.control = a.commands[0];
                             return a;
                         } });
    } else if (cover == "rateUsPanel") {
        c = { { 1, tap("rateButton") }, { 3, tap("closeRateButton") }, { 0.3, key("back") } };
    } else if (cover == "OhNoPanel") {
        c = { { 2, tap("ohNoReplayButton") }, { 1, tap("ohNoHomeButton") } };
    } else if (cover == "CommingSoonPanel") {
        c = { { 3, tap("comingSoonHomeButton") }, { 0.5, key("p") }, { 0.5, key("back") } };
    } else if (cover == "InformationPanel") {
        c = { { 5, tap("closeInfoButton") }, { 0.5, key("back") } };
    } else
        return RandomControl(s);
    return Pick(std::move(c));
}

// Relies on `s.play` being set. The choices stay on offer while the board is busy; only the
// weights shift, so taps during blinking and removing are still exercised.
Action Policy::Board(const Snapshot& s)
{
    const auto& p = *s.play;
    auto key = [this](const std::string& k) { return [this, k] { return Key(k); }; };
    auto tap = [this, &s](const std::string& name) { return [this, &s, name] { return Tap(s, name); }; };
    auto slot = [this, &s](const char* row) {
        return [this, &s, row] {
            const auto& slots = std::string(row) == "question" ? s.question : s.answer;
            Action a;
            a.commands
                = { std::string("tap ") + row + " " + std::to_string(Below(static_cast<int>(slots.size()))) };
            a.what = a.commands[0] + " (random)";
            if (!Sliding(s))
                a.control = a.commands[0];
            return a;
        };
    };
    const bool busy = p.isBlinking || p.isRemoving;
    const bool hasBoard = !s.question.empty();
    // Idle with a board the weights total 80.3, so about 62% of the steps work on the word. Busy,
    // that falls to 2 of 40.3, and TowardsWord then only waits.
    std::vector<Choice> c {
        { busy ? 2 : 50, [this, &s] { return TowardsWord(s); } },
        { hasBoard ? 7 : 0, slot("question") },
        { hasBoard ? 7 : 0, slot("answer") },
        { 4, tap("hintButton") },
        { 3, tap("shuffleButton") },
        { 1.5, key("back") },
        { 1.5, key("p") },
        { 1.5, tap("pauseButton") },
        { 0.5, tap("soundButton") },
        { busy ? 12 : 4, [this] { return Wait(Uniform(0.05, 1.5)); } },
        { 0.3,
            [] {
                Action a;
                // The commands form one step, so the dump is taken after focus has returned and a
                // frame has run, never while it is off.
                a.commands = { "focus off", "wait 0.5", "focus on", "frames 1" };
                a.what = "focus off, wait 0.5, focus on";
                return a;
            } },
    };
    return Pick(std::move(c));
}

// Gives one action per call and works out the rest from the snapshot; only `target` is remembered.
// For "cat" with C and O placed, it takes back slot 1, then picks a free A, then taps slot 1 to
// place it. Random taps in between therefore do no harm to the plan.
Action Policy::TowardsWord(const Snapshot& s)
{
    const auto& p = *s.play;
    if (p.isBlinking || p.isRemoving || p.answersToShow.empty() || s.question.empty())
        return Wait(Uniform(0.2, 1.2));
    // A target that has left answersToShow, or none yet, leads to a new choice. Expected words
    // still to be shown are preferred; otherwise the whole list serves, which the test above has
    // shown not to be empty.
    if (!Contains(p.answersToShow, target)) {
        std::vector<std::string> pool;
        for (const auto& w : p.expectedStrings)
            if (Contains(p.answersToShow, w))
                pool.push_back(w);
        if (pool.empty())
            pool = p.answersToShow;
        target = pool[static_cast<std::size_t>(Below(static_cast<int>(pool.size())))];
    }
    auto slotTap = [&](const char* row, std::size_t i, const std::string& why) {
        Action a;
        a.commands = { std::string("tap ") + row + " " + std::to_string(i) };
        a.what = a.commands[0] + " (" + why + " of '" + target + "')";
        if (!Sliding(s))
            a.control = a.commands[0];
        return a;
    };
    for (std::size_t i = 0; i < s.answer.size() && i < target.size(); ++i)
        if (s.answer[i].state == "filled" && s.answer[i].letter != Upper(target[i]))
            return slotTap("answer", i, "take back a wrong letter");
    // The loop above has returned on any wrong letter, so the filled slots counted here match the
    // target and the first gap is the index of the next letter needed.
    std::size_t empty = 0;
    while (empty < s.answer.size() && s.answer[empty].state == "filled")
        ++empty;
    if (empty >= s.answer.size() || empty >= target.size())
        return Wait(0.3); // The row is full: the game is testing it.
    const std::string letter = Upper(target[empty]);
    // Selected tiles are searched before free ones: a letter picked on the last step must be
    // placed now, or the bot would go on to pick a second tile with the same letter.
    for (std::size_t q = 0; q < s.question.size(); ++q)
        if (s.question[q].state == "selected" && s.question[q].letter == letter)
            return slotTap("answer", empty, "place " + letter);
    for (std::size_t q = 0; q < s.question.size(); ++q)
        if (s.question[q].state == "free" && s.question[q].letter == letter)
            return slotTap("question", q, "pick " + letter);
    target.clear(); // Its letters are not all free: choose again next time.
    return Wait(0.1);
}

Action Policy::Menu(const Snapshot& s, const std::string& cover)
{
    auto tap = [this, &s](const std::string& name) { return [this, &s, name] { return Tap(s, name); }; };
    auto key = [this](const std::string& k) { return [this, k] { return Key(k); }; };
    std::vector<Choice> c;
    if (cover == "shareChooser")
        c = { { 3, tap("closeShareChooserButton") }, { 1, tap("copyShareTextButton") } };
    else if (cover == "quit") {
        c = { { 3, tap("stayButton") }, { 2, key("back") } };
        if (allowQuit)
            c.push_back({ 0.4, [this, &s] {
                             // The game ends 0.1 s after the tap; a player waits for it to go.
                             Action a = Tap(s, "quitButton");
                             a.commands.push_back("wait 0.3");
                             a.quit = true;
                             return a;
                         } });
    } else if (cover == "level") {
        // Only active buttons count, and the lock picture decides the list. Locked levels are
        // tapped too, but at 0.5 against 6.
        std::vector<int> open, locked;
        for (const auto& b : s.levelButtons)
            if (b.active)
                (Contains(b.pictures, "imgLocked") ? locked : open).push_back(b.level);
        // The closure keeps its own copy of the list. It must not be empty, as it is indexed with
        // Below; the two callers below check this.
        auto level = [this](std::vector<int> levels) {
            return [this, levels] {
                Action a;
                a.commands = { "tap level "
                    + std::to_string(
                        levels[static_cast<std::size_t>(Below(static_cast<int>(levels.size())))]) };
                a.what = a.commands[0];
                a.control = a.commands[0];
                return a;
            };
        };
        c = { { 1, tap("levelBackButton") }, { 1, key("back") }, { 0.3, tap("levelSoundButton") } };
        if (!open.empty())
            c.push_back({ 6, level(open) });
        if (!locked.empty())
            c.push_back({ 0.5, level(locked) });
        for (const char* b : { "nextBtn", "prevBtn" })
            if (const NodeState* n = s.Node(b); n && n->interactable.value_or(false))
                c.push_back({ 1, tap(b) });
    } else if (cover == "moreGames") {
        c = { { 3, tap("closeMoreGamesButton") }, { 1, key("back") }, { 0.3, tap("developerPageButton") } };
        if (s.games > 0)
            c.push_back({ 1, [this, &s] {
                             Action a;
                             a.commands = { "tap game " + std::to_string(Below(s.games)) };
                             a.what = a.commands[0];
                             return a;
                         } });
    } else if (!cover.empty())
        return RandomControl(s);
    else
        c = { { 6, tap("playButton") }, { 3, tap("levelsButton") }, { 0.5, tap("soundButton") },
            { 0.4, tap("shareButton") }, { 0.3, tap("rateButton") }, { 0.5, tap("moreGamesButton") },
            { 1, key("back") }, { 0.3, [this] { return Wait(0.3); } } };
    return Pick(std::move(c));
}

} // namespace soak
