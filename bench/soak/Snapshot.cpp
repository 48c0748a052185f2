// Snapshot.cpp — reading a driver dump into a Snapshot with the game's own JSON reader.
#include "Snapshot.h"

#include "game/core/Json.h"

namespace soak {

namespace {

    bool Bool(json::Value v) { return v.AsBool().value_or(false); }
    // A missing or non-integer field gives `otherwise`, so callers choose a fallback wherever 0
    // would mean something else.
    int Int(json::Value v, int otherwise = 0) { return static_cast<int>(v.AsInt().value_or(otherwise)); }
    std::string Text(json::Value v) { return std::string(v.AsString().value_or("")); }

    // Keeps a missing or null field apart from an empty string, which Text would merge.
    std::optional<std::string> TextOrNull(json::Value v)
    {
        if (auto s = v.AsString())
            return std::string(*s);
        return std::nullopt;
    }

    // An element that is not a string becomes "", so positions and the count stay those of the
    // dump.
    std::vector<std::string> Texts(json::Value v)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < v.Size(); ++i)
            out.push_back(Text(v[i]));
        return out;
    }

    PlayState ReadPlay(json::Value p)
    {
        PlayState s;
        s.gameState = Text(p["gameState"]);
        s.isPaused = Bool(p["isPaused"]);
        s.isGameOver = Bool(p["isGameOver"]);
        s.HintsGiven = Int(p["HintsGiven"]);
        // A dump without these two fields reads as 1 free hint and 7 in total, not as 0, which
        // would look like hints used up.
        s.FreeHints = Int(p["FreeHints"], 1);
        s.TotalHints = Int(p["TotalHints"], 7);
        s.isBlinking = Bool(p["isBlinking"]);
        s.isRemoving = Bool(p["isRemoving"]);
        s.isGuardHeld = Bool(p["isGuardHeld"]);
        s.heldBlinking = Bool(p["heldBlinking"]);
        s.heldRemoving = Bool(p["heldRemoving"]);
        // Set only when the dump gives an integer; otherwise the field keeps the default its type
        // declares.
        if (auto id = p["wordObject"].AsInt())
            s.wordObject = static_cast<int>(*id);
        s.answers = Texts(p["answers"]);
        s.answersToShow = Texts(p["answersToShow"]);
        s.answersShowed = Texts(p["answersShowed"]);
        s.expectedStrings = Texts(p["expectedStrings"]);
        s.questionSlots = Int(p["questionSlots"]);
        s.answerSlots = Int(p["answerSlots"]);
        s.currentQnsSlot = TextOrNull(p["currentQnsSlot"]);
        s.isWellDonePanelActive = Bool(p["isWellDonePanelActive"]);
        s.isOhNoPanelActive = Bool(p["isOhNoPanelActive"]);
        s.isAdHintPanelActive = Bool(p["isAdHintPanelActive"]);
        s.isCommingSoonPanelActive = Bool(p["isCommingSoonPanelActive"]);
        s.isMeaningPanelActive = Bool(p["isMeaningPanelActive"]);
        s.isInformationPanelActive = Bool(p["isInformationPanelActive"]);
        s.isFreeHintsOver = Bool(p["isFreeHintsOver"]);
        s.isHintsOver = Bool(p["isHintsOver"]);
        s.isHintBtnEnable = Bool(p["isHintBtnEnable"]);
        s.isRewardEarned = Bool(p["isRewardEarned"]);
        return s;
    }

    std::vector<SlotState> ReadRow(json::Value row)
    {
        std::vector<SlotState> out;
        // The braces fill SlotState by position, so the order here must follow the order of its
        // fields.
        for (std::size_t i = 0; i < row.Size(); ++i)
            out.push_back({ Text(row[i]["letter"]), Text(row[i]["state"]), Texts(row[i]["correctLetters"]) });
        return out;
    }

} // namespace

// Either returns a whole Snapshot or sets `error` and returns none; `error` is left untouched on
// success.
std::optional<Snapshot> Snapshot::Read(const std::string& dump, std::string& error)
{
    json::Document doc = json::Document::Parse(dump);
    if (!doc.Ok()) {
        error = "the dump is not JSON: " + doc.Error();
        return std::nullopt;
    }
    json::Value r = doc.Root();
    // The frame number is the one field a dump must have. Everything after this falls back to a
    // default when missing, so a renamed field does not fail here but reads as empty, 0 or false.
    if (!r.IsObject() || !r["frame"].IsNumber()) {
        error = "the dump has no frame";
        return std::nullopt;
    }
    Snapshot s;
    s.frame = static_cast<long>(r["frame"].AsInt().value_or(0));
    s.time = r["time"].AsDouble().value_or(0);
    s.unscaledTime = r["unscaledTime"].AsDouble().value_or(0);
    // The fallback is 1, normal speed, since 0 would read as a stopped clock.
    s.timeScale = r["timeScale"].AsDouble().value_or(1);
    s.screen = TextOrNull(r["screen"]);
    s.ended = Bool(r["app"]["ended"]);
    // A dump that says nothing about focus counts as focused, unlike `ended`, which falls back to
    // false.
    s.focus = r["app"]["focus"].AsBool().value_or(true);
    s.net = Text(r["app"]["net"]);
    json::Value nodes = r["nodes"];
    for (std::size_t i = 0; i < nodes.Size(); ++i) {
        // `nodes` is an object keyed by node name, so ValueAt and KeyAt must be called with the
        // same index to keep name and state together.
        json::Value n = nodes.ValueAt(i);
        NodeState state;
        state.active = Bool(n["active"]);
        // Left as an optional: no value means the dump gave no such field, which
        // ScreenMap::TappableControls relies on.
        state.interactable = n["interactable"].AsBool();
        state.text = TextOrNull(n["text"]);
        state.picture = TextOrNull(n["picture"]);
        // emplace keeps the first entry if a name comes twice.
        s.nodes.emplace(std::string(nodes.KeyAt(i)), std::move(state));
    }
    // `play` stays unset when the dump has no such object, so readers must test it before use;
    // `menu` and `ads` below work the same way.
    if (r["play"].IsObject())
        s.play = ReadPlay(r["play"]);
    s.question = ReadRow(r["question"]);
    s.answer = ReadRow(r["answer"]);
    if (json::Value m = r["menu"]; m.IsObject())
        s.menu
            = MenuState { Bool(m["isQuitActive"]), Bool(m["isLevelActive"]), Bool(m["isMoreGamesActive"]) };
    json::Value buttons = r["levelButtons"];
    for (std::size_t i = 0; i < buttons.Size(); ++i) {
        json::Value b = buttons[i];
        // Filled by position. A button without an `active` field counts as active.
        s.levelButtons.push_back({ Int(b["level"]), Texts(b["pictures"]), Text(b["txtPercent"]),
            b["active"].AsBool().value_or(true) });
    }
    // Only the sizes of these three lists are kept, not what they hold.
    s.meaningPages = static_cast<int>(r["meaningPages"].Size());
    s.pageToggles = static_cast<int>(r["pageToggles"].Size());
    s.games = static_cast<int>(r["games"].Size());
    if (json::Value a = r["ads"]; a.IsObject())
        s.ads = AdsState { Int(a["LevelsPlayedSinceAd"]), Int(a["bannerFailures"]),
            a["bannerRetrySeconds"].AsDouble().value_or(0), Text(a["banner"]), Text(a["interstitial"]),
            Text(a["rewarded"]), TextOrNull(a["showing"]) };
    s.level = Int(r["global"]["level"]);
    s.nextLevel = Int(r["global"]["nextLevel"]);
    s.levels = Int(r["global"]["levels"]);
    json::Value prefs = r["prefs"];
    for (std::size_t i = 0; i < prefs.Size(); ++i) {
        json::Value v = prefs.ValueAt(i);
        // The stored type is kept: an integer goes in as long, anything else as text, and a value
        // that is neither integer nor string becomes "". PrefInt and PrefText depend on this
        // split.
        if (auto n = v.AsInt())
            s.prefs.emplace(std::string(prefs.KeyAt(i)), static_cast<long>(*n));
        else
            s.prefs.emplace(std::string(prefs.KeyAt(i)), Text(v));
    }
    s.log = Texts(r["log"]);
    s.adCalls = Texts(r["adCalls"]);
    s.toasts = Texts(r["toasts"]);
    s.sounds = Texts(r["sounds"]);
    return s;
}

// A node missing from the dump counts as not shown, the same as an inactive one.
bool Snapshot::Shown(const std::string& name) const
{
    const NodeState* n = Node(name);
    return n && n->active;
}

// The pointer goes into this snapshot's map, so it must not outlive the snapshot.
const NodeState* Snapshot::Node(const std::string& name) const
{
    auto it = nodes.find(name);
    return it == nodes.end() ? nullptr : &it->second;
}

// None means either no such key or a value held as text; nothing is converted, so a pref stored as
// "5" gives none here and "5" from PrefText.
std::optional<long> Snapshot::PrefInt(const std::string& key) const
{
    auto it = prefs.find(key);
    if (it == prefs.end() || !std::holds_alternative<long>(it->second))
        return std::nullopt;
    return std::get<long>(it->second);
}

std::optional<std::string> Snapshot::PrefText(const std::string& key) const
{
    auto it = prefs.find(key);
    // An integer pref gives none here, so a caller can tell a value of the wrong type from the
    // text it expects.
    if (it == prefs.end() || !std::holds_alternative<std::string>(it->second))
        return std::nullopt;
    return std::get<std::string>(it->second);
}

} // namespace soak
