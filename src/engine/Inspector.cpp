// Inspector.cpp — the dump's fields in their fixed order, and the nodes a tap's words name.
#include "engine/Inspector.h"

#include "engine/Engine.h"
#include "game/core/Behaviour.h"
#include "game/core/Clock.h"
#include "game/core/GameTime.h"
#include "game/core/Input.h"
#include "game/core/Journal.h"
#include "game/core/PreferenceStore.h"
#include "game/core/Ui.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <set>

namespace app {

namespace {
    // Takes the text only as a whole: the parse must stop exactly at its end, so "12" and "-4"
    // give numbers while "", "12x", "+3" and a number too large for long give none.
    std::optional<long> ParseLong(const std::string& s)
    {
        long v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size())
            return std::nullopt;
        return v;
    }

    // True means something unrelated lies on top. No hit at all gives false, so a caller that gets
    // true may use `hit` without a null check.
    bool CoveredBy(ui::Node& target, ui::Node* hit)
    {
        // The tap reaches the target when what lies on top is the target, inside it, or one of its
        // ancestors (a button whose label is tapped).
        if (!hit)
            return false;
        for (ui::Node* n = hit; n; n = n->Parent())
            if (n == &target)
                return false;
        for (ui::Node* n = target.Parent(); n; n = n->Parent())
            if (n == hit)
                return false;
        return true;
    }

    // Rounds to thousandths after widening to double, so a float 0.2, which widens to 0.200000003,
    // is written as 0.2 and dumps compare cleanly as text.
    void DumpColor(platform::DumpWriter& w, const ui::Color& c)
    {
        w.BeginArray();
        w.Double(std::round(double(c.r) * 1000) / 1000);
        w.Double(std::round(double(c.g) * 1000) / 1000);
        w.Double(std::round(double(c.b) * 1000) / 1000);
        w.Double(std::round(double(c.a) * 1000) / 1000);
        w.EndArray();
    }

    // Writes one field described with `key` as its dump key; `written` stops the later kinds.
    template <class C> struct DumpField {
        platform::DumpWriter& w;
        const C& component;
        std::string_view key;
        // Refers to one flag shared by all components of the node, so the first component that
        // describes the key wins.
        bool& written;
        template <class T> void Field(T C::*member, ui::schema::Field f)
        {
            if (written || f.dump != key)
                return;
            // Set before the value is looked at: an empty text left out by DumpUnlessEmpty still
            // claims the key, and no later component fills it in.
            written = true;
            const T& v = component.*member;
            // Chosen at compile time by the member's type. Describe passes fields of every type
            // through here, so the last branch must compile for them too; it asserts only when
            // such a field has the dump key asked for.
            if constexpr (std::is_same_v<T, ui::Color>) {
                w.Key(key);
                DumpColor(w, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!(v.empty() && (f.use & ui::schema::DumpUnlessEmpty)))
                    w.Field(key, v);
            } else if constexpr (std::is_arithmetic_v<T>)
                w.Field(key, v);
            else
                assert(!"vectors and enumerations have no dump form: describe them without a dump key");
        }
        // Describe also reports four-sided fields, so the visitor needs this member; they are not
        // dumped.
        void Box(float C::*, float C::*, float C::*, float C::*, ui::schema::Field) { }
    };

    // Looks for one key across all components of the node. Asking key by key makes the output
    // follow DumpOrder instead of the order in which components describe their fields.
    void DumpKey(platform::DumpWriter& w, const ui::Node& node, std::string_view key)
    {
        bool written = false;
        ForEachComponent(node, [&](const auto& c) {
            DumpField<std::remove_cvref_t<decltype(c)>> field { w, c, key, written };
            std::remove_cvref_t<decltype(c)>::Describe(field);
        });
    }

    // Walks parents before children and writes a flat list: a child's entry follows its parent's
    // instead of nesting in it. A template copy is left out with everything below it.
    void DumpNodes(platform::DumpWriter& w, ui::Node& node, std::set<std::string>& seen)
    {
        if (node.IsTemplateCopy())
            return;
        // The name test comes first so that an empty name is not put in `seen`. Of two nodes
        // called "Label" the first in tree order is written; the second is skipped, but its
        // children are still visited.
        if (!node.Name().empty() && seen.insert(node.Name()).second) {
            w.Key(node.Name());
            w.BeginObject();
            w.Field("active", node.ActiveInHierarchy());
            for (std::string_view key : ui::schema::DumpOrder)
                DumpKey(w, node, key);
            w.Field("scale", node.scale);
            w.EndObject();
        }
        for (auto& c : node.Children())
            DumpNodes(w, *c, seen);
    }

    // First shown node in tree order whose button calls `op`, and which a tap at its centre reaches.
    ui::Node* FindByOperation(ui::Node& node, const std::string& op, Engine& engine)
    {
        // A node switched off hides its whole subtree, so the search does not go below it.
        if (!node.ActiveSelf())
            return nullptr;
        if (node.button && node.button->onTap == op && node.ActiveInHierarchy()) {
            // Uses the rectangle of the last layout, so callers run Layout first.
            ui::Vec2 c = node.worldRect.Centre();
            ui::Node* hit = ui::HitTest(engine.OverlayRoot(), c);
            if (!hit && engine.Root())
                hit = ui::HitTest(*engine.Root(), c);
            // A covered match does not end the search; a later node with the same operation may
            // still be reachable.
            if (!CoveredBy(node, hit))
                return &node;
        }
        for (auto& child : node.Children())
            if (ui::Node* found = FindByOperation(*child, op, engine))
                return found;
        return nullptr;
    }
}

Inspector::Inspector(Engine& e, InspectorHooks h)
    : engine(e)
    , hooks(std::move(h))
{
}

std::string Inspector::Dump()
{
    // Brings the rectangles up to date before nodes and controllers are read.
    engine.Layout();
    platform::DumpWriter w;
    w.Field("frame", platform::GameTime::FrameCount());
    w.Field("time", platform::GameTime::Time());
    w.Field("unscaledTime", platform::GameTime::UnscaledTime());
    w.Field("timeScale", double(platform::GameTime::TimeScale()));
    w.Key("screen");
    if (engine.Root())
        w.String(engine.CurrentName());
    else
        w.Null();
    w.Key("app");
    w.BeginObject();
    w.Field("ended", engine.HasEnded());
    w.Field("focus", platform::Input::HasFocus());
    // The hooks are optional, and calling an empty std::function throws, so each is tested and has
    // a plain default.
    w.Field("android", hooks.isAndroid ? hooks.isAndroid() : false);
    w.Field("net", hooks.netName ? hooks.netName() : std::string("none"));
    w.EndObject();
    if (auto* clock = platform::Current().clock) {
        // What the game would read as now: the local date, the time of day and the zone offset.
        const platform::LocalTime now = clock->Now();
        w.Key("clock");
        w.BeginObject();
        w.Field("date", platform::FormatDate(now));
        w.Field("time", platform::FormatTimeOfDay(now));
        w.Field("offset", platform::FormatUtcOffset(now.utcOffsetMinutes));
        w.EndObject();
    }

    w.Key("nodes");
    w.BeginObject();
    // One set for both trees: when the screen and an overlay share a name, the screen's node is
    // the one written.
    std::set<std::string> seen;
    if (engine.Root())
        DumpNodes(w, *engine.Root(), seen);
    DumpNodes(w, engine.OverlayRoot(), seen);
    w.EndObject();

    for (auto* b : engine.ScreenBehaviours())
        if (!b->destroyed)
            b->Dump(w);
    for (auto& o : engine.AppObjects())
        o->Dump(w);
    if (hooks.dumpGame)
        hooks.dumpGame(w);

    if (auto* prefs = platform::Current().prefs) {
        w.Key("prefs");
        w.BeginObject();
        for (auto& key : prefs->Keys()) {
            // A key is tried as a whole number first and as text second; one that yields neither
            // is left out.
            if (auto i = prefs->GetInt(key))
                w.Field(key, *i);
            else if (auto s = prefs->GetString(key))
                w.Field(key, *s);
        }
        w.EndObject();
    }

    auto& j = platform::TheJournal();
    w.StringList("log", j.log);
    w.StringList("toasts", j.toasts);
    w.StringList("links", j.links);
    w.StringList("sounds", j.sounds);
    w.StringList("adCalls", j.adCalls);
    w.Key("shares");
    w.BeginArray();
    for (auto& s : j.shares) {
        w.BeginObject();
        w.Field("type", s.type);
        w.Field("subject", s.subject);
        w.Field("text", s.text);
        w.Field("title", s.title);
        w.EndObject();
    }
    w.EndArray();
    w.Key("analytics");
    w.BeginArray();
    for (auto& a : j.analytics)
        w.Raw(a);
    w.EndArray();
    // `j` refers to the live journal, so it is cleared only after all its lists are written. The
    // next dump then starts from here.
    j.Clear();
    return w.Finish();
}

std::optional<ui::Rect> Inspector::Where(const std::string& target)
{
    // TapTarget expects the verb at index 0, so "question 2" becomes "tap", "question", "2".
    std::vector<std::string> words { "tap" };
    std::size_t at = 0;
    while (at < target.size()) {
        std::size_t end = target.find(' ', at);
        if (end == std::string::npos)
            end = target.size();
        // Skips the empty pieces that leading, trailing or doubled spaces produce.
        if (end > at)
            words.push_back(target.substr(at, end - at));
        at = end + 1;
    }
    if (words.size() != 2 && words.size() != 3)
        return std::nullopt;
    std::string what, error;
    ui::Node* node = TapTarget(words, what, error);
    if (!node || !error.empty())
        return std::nullopt;
    // A node found by name comes back without a layout having run, so its rectangle is refreshed
    // here. Covering is not checked; Reachable does that.
    engine.Layout();
    if (!node->ActiveInHierarchy())
        return std::nullopt;
    return node->worldRect;
}

ui::Node* Inspector::TapTarget(const std::vector<std::string>& w, std::string& what, std::string& error)
{
    if (w.size() == 3) {
        const std::string& kind = w[1];
        auto index = ParseLong(w[2]);
        // The bounds keep the later cast to int exact. Negative numbers pass and are left to the
        // controllers.
        if (!index || *index < -1'000'000 || *index > 1'000'000) {
            error = "tap " + kind + " takes a number";
            return nullptr;
        }
        if (kind != "question" && kind != "answer" && kind != "level" && kind != "game" && kind != "toggle") {
            error = "tap takes NAME, PATH, @Operation, or question|answer|level|game|toggle N";
            return nullptr;
        }
        what = kind + " " + w[2];
        return Target(kind, int(*index));
    }
    // The conditional makes a temporary string, which the reference keeps alive to the end of the
    // method.
    const std::string& name = w.size() > 1 ? w[1] : std::string();
    what = "'" + name + "'";
    if (!name.empty() && name[0] == '@') {
        engine.Layout();
        std::string op = name.substr(1);
        // Overlays are searched before the screen, the same order in which a tap is tested.
        ui::Node* found = FindByOperation(engine.OverlayRoot(), op, engine);
        if (!found && engine.Root())
            found = FindByOperation(*engine.Root(), op, engine);
        if (!found)
            error = "no shown, uncovered control calls " + op;
        return found;
    }
    // An unknown name gives null with `error` left empty; Reachable turns that null into "no node
    // ...".
    return engine.FindNode(name);
}

// The first object to return a node wins, screen controllers before application-wide ones.
// Destroyed and disabled controllers are not asked.
ui::Node* Inspector::Target(const std::string& kind, int index)
{
    ui::Node* target = nullptr;
    for (auto* b : engine.ScreenBehaviours())
        if (!target && !b->destroyed && b->enabledState)
            target = b->DriverTarget(kind, index);
    for (auto& o : engine.AppObjects())
        if (!target)
            target = o->DriverTarget(kind, index);
    return target;
}

// Takes TapTarget's result, null included, and checks in turn that the node exists, is shown and
// is uncovered at its centre.
std::string Inspector::Reachable(ui::Node* node, const std::string& what)
{
    if (!node)
        return "no node " + what;
    engine.Layout();
    if (!node->ActiveInHierarchy())
        return what + " is not shown";
    ui::Vec2 c = node->worldRect.Centre();
    ui::Node* hit = ui::HitTest(engine.OverlayRoot(), c);
    if (!hit && engine.Root())
        hit = ui::HitTest(*engine.Root(), c);
    if (CoveredBy(*node, hit))
        return what + " is covered by '" + hit->Name() + "'";
    return {};
}

} // namespace app
