// Driver.cpp — carrying out driver commands frame by frame on the simulated clock.
#include "platform/headless/Driver.h"

#include "engine/Engine.h"
#include "engine/LayoutLoader.h"
#include "platform/Behaviour.h"
#include "platform/Clock.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/System.h"
#include "platform/Ui.h"
#include "platform/headless/DriverCommand.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <set>

namespace headless {

namespace {
    // One simulated frame is a sixtieth of a second however long it really takes, so a command
    // advances the game by the same amount on any machine. `wait` multiplies its seconds by 60 and
    // must change together with this.
    constexpr double FrameSeconds = 1.0 / 60.0;

    // The whole word must be a number: "12" gives 12, while "12x", an empty word or a value too
    // large for long gives nothing.
    std::optional<long> ParseLong(const std::string& s)
    {
        long v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size())
            return std::nullopt;
        return v;
    }

    // Accepts 0 up to 1e6 seconds. The upper bound keeps the frame count that `wait` makes of it
    // at 60,000,000 or less, which fits a 32-bit long.
    std::optional<double> ParseSeconds(const std::string& s)
    {
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars reads "inf" and "nan" as numbers, so finiteness is tested as well as the
        // range.
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > 1e6)
            return std::nullopt;
        return v;
    }

    // A point in reference pixels (720 x 1280), or an offset.
    std::optional<float> ParseCoordinate(const std::string& s)
    {
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e6)
            return std::nullopt;
        return float(v);
    }

    // Tells whether something unrelated to `target` would take the tap. A null `hit` counts as not
    // covered, so after a true answer the caller may read `hit`.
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
        // Neither node is above the other, as with two overlapping siblings: the tap goes
        // elsewhere.
        return true;
    }

    // Channels are rounded to three decimals to keep float noise out of the dump: 0.2f widens to
    // about 0.200000003 and is written as 0.2.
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
        // A reference, because one flag is shared by the visitors of all the node's components:
        // the first component that describes the key wins.
        bool& written;
        template <class T> void Field(T C::*member, ui::schema::Field f)
        {
            if (written || f.dump != key)
                return;
            // Raised before the value is looked at, so an empty text left out by DumpUnlessEmpty
            // still claims the key and no later component writes it.
            written = true;
            const T& v = component.*member;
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
        void Box(float C::*, float C::*, float C::*, float C::*, ui::schema::Field) { }
    };

    // Offers one key to each component of the node through its Describe. A key that no component
    // describes adds nothing to the dump.
    void DumpKey(platform::DumpWriter& w, const ui::Node& node, std::string_view key)
    {
        bool written = false;
        ForEachComponent(node, [&](const auto& c) {
            DumpField<std::remove_cvref_t<decltype(c)>> field { w, c, key, written };
            std::remove_cvref_t<decltype(c)>::Describe(field);
        });
    }

    // Walks the tree parent first. The first node met with a name gets the entry; later ones of
    // that name are passed over, but their children are still visited. Dump shares `seen` between
    // the screen and the overlay.
    void DumpNodes(platform::DumpWriter& w, ui::Node& node, std::set<std::string>& seen)
    {
        // The walk ends here for a template copy, so nothing below it is dumped either.
        if (node.IsTemplateCopy())
            return;
        if (!node.Name().empty() && seen.insert(node.Name()).second) {
            w.Key(node.Name());
            w.BeginObject();
            w.Field("active", node.ActiveInHierarchy());
            // Keys follow DumpOrder rather than the order in which components describe them, which
            // keeps the output order the same from node to node.
            for (std::string_view key : ui::schema::DumpOrder)
                DumpKey(w, node, key);
            w.Field("scale", node.scale);
            w.EndObject();
        }
        for (auto& c : node.Children())
            DumpNodes(w, *c, seen);
    }

    // First shown node in tree order whose button calls `op`, and which a tap at its centre reaches.
    ui::Node* FindByOperation(ui::Node& node, const std::string& op, app::Engine& engine)
    {
        // A node switched off hides its whole subtree, so the search does not go down.
        if (!node.ActiveSelf())
            return nullptr;
        if (node.button && node.button->onTap == op && node.ActiveInHierarchy()) {
            ui::Vec2 c = node.worldRect.Centre();
            // Same order as in Reachable: the overlay is tested first, and the screen only where
            // the overlay has nothing at that point.
            ui::Node* hit = ui::HitTest(engine.OverlayRoot(), c);
            if (!hit && engine.Root())
                hit = ui::HitTest(*engine.Root(), c);
            // A covered match does not end the search, as a later or deeper control with the same
            // operation may still be reachable.
            if (!CoveredBy(node, hit))
                return &node;
        }
        for (auto& child : node.Children())
            if (ui::Node* found = FindByOperation(*child, op, engine))
                return found;
        return nullptr;
    }
}

Driver::Driver(app::Engine& e, DriverHooks h)
    : engine(e)
    , hooks(std::move(h))
{
}

// Feeds lines to Execute until it returns false or the input ends. A command that fails only
// prints its error, so the status is 0 even then.
int Driver::Run(std::istream& in, std::ostream& out)
{
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the number in an error message is the line's position in the
        // input.
        ++number;
        if (!Execute(line, number, out))
            break;
    }
    return 0;
}

// Parses, carries out and answers one line. The error comes from the parser when there is no
// command, else from Do, where an empty string means success. An error does not stop the driver;
// `quit` does.
bool Driver::Execute(const std::string& line, int lineNumber, std::ostream& out)
{
    ParseResult parsed = ParseDriverLine(line);
    if (parsed.skip)
        return true;
    std::string error = parsed.command ? Do(*parsed.command, out) : parsed.error;
    // Errors often repeat what the line said; escaped, so that a control byte (ESC, CR) in the input
    // never reaches the terminal or splits the answer line.
    if (!error.empty())
        out << "error: line " << lineNumber << ": " << platform::EscapeControl(error) << '\n';
    // Flushed per command, so that a program at the other end of a pipe gets the answer before it
    // sends its next line.
    out.flush();
    return !quitting;
}

// Runs the launch hook once, whichever of `start` and `open` comes first; later `open` commands
// pass through here without effect.
void Driver::Launch()
{
    if (launched)
        return;
    launched = true;
    if (hooks.launch)
        hooks.launch();
}

// Gate for the commands that need a running game. The ended state is tested first, so a finished
// game is reported as ended.
bool Driver::CanRunFrames(std::string& error) const
{
    if (engine.HasEnded()) {
        error = "the game has ended";
        return false;
    }
    if (!launched) {
        error = "the game is not running yet (use start or open)";
        return false;
    }
    return true;
}

// Advances the game by up to `count` frames and stops early once it has ended. A caller that sends
// further input afterwards has to check HasEnded itself, as Glide and Type do.
void Driver::Frames(long count)
{
    for (long i = 0; i < count && !engine.HasEnded(); ++i) {
        engine.RunFrame(FrameSeconds, true);
        if (hooks.frameRan)
            hooks.frameRan();
        // An end seen by the system service is handed to the engine here, which stops the loop
        // before another frame. The hook above has already run for this frame.
        auto* system = platform::Current().system;
        if (system && system->HasEnded())
            engine.End();
    }
}

// Dispatches on the first word and returns an empty string on success, else the message for
// Execute to print. Verbs above the CanRunFrames test set their own conditions, so `pref` or
// `clock` work before the game starts; those below it need a running game. The command must hold
// the words that its branch indexes.
std::string Driver::Do(const DriverCommand& cmd, std::ostream& out)
{
    const auto& w = cmd.words;
    const std::string& verb = w[0];
    std::string error;
    if (verb == "quit") {
        quitting = true;
        return {};
    }
    if (verb == "dump") {
        out << Dump() << '\n';
        return {};
    }
    if (verb == "pref")
        return Pref(cmd, out);
    if (verb == "net")
        return hooks.net ? hooks.net(w[1]) : "no network service";
    if (verb == "clock")
        return hooks.clock ? hooks.clock(w[1]) : "no clock service";
    if (verb == "ad")
        return hooks.ad ? hooks.ad(cmd) : "no ad service";
    if (verb == "analytics")
        return hooks.analytics ? hooks.analytics(cmd) : "no analytics service";
    if (verb == "screenshot") {
        if (!launched)
            return "the game is not running yet (use start or open)";
        // A screenshot runs no frame, so the layout is brought up to date here first.
        engine.Layout();
        return hooks.screenshot ? hooks.screenshot(w[1]) : "screenshots are not available";
    }
    if (verb == "focus") {
        if (w[1] != "on" && w[1] != "off")
            return "focus takes on or off";
        engine.FocusChanged(w[1] == "on");
        return {};
    }
    if (verb == "start") {
        if (engine.HasEnded())
            return "the game has ended";
        if (launched)
            return "the game is already running";
        // The application-wide objects must exist before the first screen loads.
        Launch();
        engine.Load("Splash");
        Frames(1);
        return {};
    }
    if (verb == "open")
        return Open(cmd);
    if (!CanRunFrames(error))
        return error;
    if (verb == "wait") {
        auto s = ParseSeconds(w[1]);
        if (!s)
            return "wait takes a number of seconds";
        // Rounds to the nearest frame: 0.5 seconds is 30 frames, 0.01 gives 0.6 and so one frame,
        // 0.008 gives 0.48 and so none.
        Frames(std::lround(*s * 60));
        return {};
    }
    if (verb == "frames") {
        auto n = ParseLong(w[1]);
        // Zero is allowed and runs nothing; the upper bound of ten million frames is about 46
        // hours of simulated time.
        if (!n || *n < 0 || *n > 10'000'000)
            return "frames takes a count";
        Frames(*n);
        return {};
    }
    if (verb == "tap")
        return Tap(cmd);
    if (verb == "swipe")
        return Swipe(cmd);
    if (verb == "drag")
        return Drag(cmd);
    if (verb == "type")
        return Type(w[1]);
    if (verb == "key") {
        platform::Key key;
        if (w[1] == "back")
            key = platform::Key::Back;
        else if (w[1] == "p")
            key = platform::Key::P;
        else if (w[1] == "backspace")
            key = platform::Key::Backspace;
        else if (w[1] == "space")
            key = platform::Key::Space;
        else
            return "key takes back or p (or backspace or space)";
        // Down and up both arrive before the frame runs, so the whole press falls within that one
        // frame.
        engine.KeyDown(static_cast<int>(key));
        engine.KeyUp(static_cast<int>(key));
        Frames(1);
        return {};
    }
    return "unknown command '" + verb + "'";
}

// Goes straight to a screen, launching the game first if need be. The words are checked before
// Launch, so a mistyped command leaves the game untouched.
std::string Driver::Open(const DriverCommand& cmd)
{
    const auto& w = cmd.words;
    if (engine.HasEnded())
        return "the game has ended";
    std::optional<int> level;
    if (w.size() == 4) {
        auto n = ParseLong(w[3]);
        if (w[2] != "level" || !n || *n < -1'000'000 || *n > 1'000'000)
            return "open takes SCREEN [level N]";
        level = int(*n);
    } else if (w.size() != 2)
        return "open takes SCREEN [level N]";
    if (!app::ScreenExists(w[1]))
        return "no screen '" + w[1] + "' to open";
    Launch();
    // The hook must run before Load, so that the screen finds its level already prepared; without
    // `level N` the hook receives no value.
    if (hooks.prepareOpen)
        hooks.prepareOpen(w[1], level);
    engine.Load(w[1]);
    Frames(1);
    return {};
}

// The check shared by taps and drags: returns why the node cannot be touched, or an empty string.
// It also updates the layout, and callers rely on that when they read worldRect afterwards.
std::string Driver::Reachable(ui::Node* node, const std::string& what)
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
    // `hit` is not null inside this branch, since CoveredBy answers false for null.
    if (CoveredBy(*node, hit))
        return what + " is covered by '" + hit->Name() + "'";
    return {};
}

std::string Driver::TapNode(ui::Node* node, const std::string& what)
{
    if (auto error = Reachable(node, what); !error.empty())
        return error;
    ui::Vec2 c = node->worldRect.Centre();
    engine.PointerDown(c);
    engine.PointerUp(c);
    Frames(1);
    return {};
}

std::string Driver::Tap(const DriverCommand& cmd)
{
    std::string what, error;
    ui::Node* target = TapTarget(cmd.words, what, error);
    // A null target without an error goes on to TapNode, whose check turns it into a "no node"
    // message.
    return error.empty() ? TapNode(target, what) : error;
}

// Resolves the words in one of three ways: a kind and a number ("tap question 2"), a leading @ for
// a control found by its operation, or a lookup by name. `what` receives the wording for later
// messages. Null with an empty `error` means the words were well formed but no node matched.
ui::Node* Driver::TapTarget(const std::vector<std::string>& w, std::string& what, std::string& error)
{
    if (w.size() == 3) {
        const std::string& kind = w[1];
        auto index = ParseLong(w[2]);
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
    const std::string& name = w.size() > 1 ? w[1] : std::string();
    what = "'" + name + "'";
    if (!name.empty() && name[0] == '@') {
        engine.Layout();
        std::string op = name.substr(1);
        // A control on the overlay wins over one on the screen with the same operation.
        ui::Node* found = FindByOperation(engine.OverlayRoot(), op, engine);
        if (!found && engine.Root())
            found = FindByOperation(*engine.Root(), op, engine);
        if (!found)
            error = "no shown, uncovered control calls " + op;
        return found;
    }
    return engine.FindNode(name);
}

// Uses the resolver of `tap` without touching anything or running a frame. For a node found by
// name or kind it asks only whether it is shown, not whether it is covered.
std::optional<ui::Rect> Driver::Where(const std::string& target)
{
    // The verb is put in front because TapTarget counts it among the words.
    std::vector<std::string> words { "tap" };
    std::size_t at = 0;
    while (at < target.size()) {
        std::size_t end = target.find(' ', at);
        if (end == std::string::npos)
            end = target.size();
        // Runs of blanks make no empty words: "question  2" still splits into question and 2.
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
    engine.Layout();
    if (!node->ActiveInHierarchy())
        return std::nullopt;
    return node->worldRect;
}

// Keeps the first node offered. Behaviours of the screen are asked before application-wide
// objects, and destroyed or disabled behaviours are passed over.
ui::Node* Driver::Target(const std::string& kind, int index)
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

// Resolves both ends before the pointer goes down, so a wrong word or an unreachable row sends no
// pointer event and runs no frame.
std::string Driver::Drag(const DriverCommand& cmd)
{
    // drag KIND I KIND J | drag KIND I to X Y | drag KIND I by DX DY, KIND question or answer.
    const auto& w = cmd.words;
    const std::string usage = "drag takes question|answer I, then question|answer J, to X Y or by DX DY";
    const auto isRow = [](const std::string& kind) { return kind == "question" || kind == "answer"; };
    auto index = ParseLong(w[2]);
    if (!isRow(w[1]) || !index || *index < -1'000'000 || *index > 1'000'000)
        return usage;
    ui::Node* source = Target(w[1], int(*index));
    if (auto error = Reachable(source, w[1] + " " + w[2]); !error.empty())
        return error;
    const ui::Vec2 from = source->worldRect.Centre();
    ui::Vec2 to;
    // Five words mean the drop is on another row, which must itself be reachable. Otherwise the
    // drop is a point, and nothing is asked about what lies there.
    if (w.size() == 5) {
        auto other = ParseLong(w[4]);
        if (!isRow(w[3]) || !other || *other < -1'000'000 || *other > 1'000'000)
            return usage;
        ui::Node* target = Target(w[3], int(*other));
        if (auto error = Reachable(target, w[3] + " " + w[4]); !error.empty())
            return error;
        to = target->worldRect.Centre();
    } else {
        auto x = ParseCoordinate(w[4]), y = ParseCoordinate(w[5]);
        if ((w[3] != "to" && w[3] != "by") || !x || !y)
            return usage;
        // `to` is absolute and `by` is relative: from (360, 640), `by 0 -100` ends at (360, 540).
        to = w[3] == "to" ? ui::Vec2 { *x, *y } : ui::Vec2 { from.x + *x, from.y + *y };
    }
    Glide(from, to);
    return {};
}

void Driver::Glide(ui::Vec2 from, ui::Vec2 to)
{
    // Ten frames: the pointer goes down at `from`, moves evenly, and lifts at `to` at the end of the tenth.
    for (int f = 0; f < 10; ++f) {
        // t runs from 0.1 to 1.0, so a glide from 0 to 100 moves to 10, 20 and so on up to 100.
        const float t = float(f + 1) / 10.0f;
        const ui::Vec2 p { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t };
        // The press is at `from` itself, before the first move, so the drag takes hold of what
        // lies there and not a tenth of the way along.
        if (f == 0)
            engine.PointerDown(from);
        engine.PointerMove(p);
        if (f == 9)
            engine.PointerUp(p);
        Frames(1);
        if (engine.HasEnded())
            break;
    }
}

std::string Driver::Type(const std::string& letters)
{
    // Checked whole first: a command that fails runs no frame.
    for (char c : letters)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return "type takes letters a to z";
    // Each letter as its key on a keyboard: down and up in one frame.
    for (char c : letters) {
        const char letter = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        engine.LetterDown(letter);
        engine.LetterUp(letter);
        Frames(1);
        if (engine.HasEnded())
            break;
    }
    return {};
}

// Swipes along the middle of the named node. It asks that the node is shown, not that it is
// uncovered.
std::string Driver::Swipe(const DriverCommand& cmd)
{
    const auto& w = cmd.words;
    if (w[2] != "left" && w[2] != "right")
        return "swipe takes NAME left|right";
    ui::Node* node = engine.FindNode(w[1]);
    if (!node)
        return "no node '" + w[1] + "'";
    engine.Layout();
    if (!node->ActiveInHierarchy())
        return "'" + w[1] + "' is not shown";
    ui::Rect r = node->worldRect;
    float direction = w[2] == "left" ? -1.0f : 1.0f;
    float distance = r.w * 0.6f;
    // The path is centred on the node and covers 60% of its width: for x 100 and width 200, `left`
    // goes from 260 to 140 and `right` from 140 to 260.
    ui::Vec2 from { r.x + r.w / 2 - direction * distance / 2, r.y + r.h / 2 };
    Glide(from, { from.x + direction * distance, from.y });
    return {};
}

// Works on the store directly and runs no frame. Do handles it before the running-game test, so a
// script can set preferences ahead of `start`.
std::string Driver::Pref(const DriverCommand& cmd, std::ostream& out)
{
    auto* prefs = platform::Current().prefs;
    if (!prefs)
        return "no preference store";
    const auto& w = cmd.words;
    if (w[1] == "get" && w.size() == 3) {
        platform::DumpWriter answer;
        answer.Field("pref", w[2]);
        answer.Key("value");
        // The integer reading is tried first, then text; a key with neither answers null.
        if (auto i = prefs->GetInt(w[2]))
            answer.Int(*i);
        else if (auto s = prefs->GetString(w[2]))
            answer.String(*s);
        else
            answer.Null();
        out << answer.Finish() << '\n';
        return {};
    }
    if (w[1] == "delete" && w.size() == 3) {
        prefs->DeleteKey(w[2]);
        return {};
    }
    if (w[1] == "set" && w.size() >= 4) {
        if (w[3] == "text" && cmd.hasText) {
            prefs->SetString(w[2], cmd.text);
            return {};
        }
        if (w[3] == "int" && w.size() == 5) {
            long v = 0;
            auto [end, ec] = std::from_chars(w[4].data(), w[4].data() + w[4].size(), v);
            // The whole word must fit 32 bits: 2147483647 passes and 2147483648 is refused. Where
            // long itself has 32 bits, from_chars reports the overflow.
            if (ec != std::errc() || end != w[4].data() + w[4].size() || v < INT32_MIN || v > INT32_MAX)
                return "pref set KEY int N takes a 32-bit integer";
            prefs->SetInt(w[2], int(v));
            return {};
        }
    }
    return "pref takes set KEY int N, set KEY text T, get KEY or delete KEY";
}

// Assembles the state without running a frame, so the game's time does not move. It does have one
// lasting effect: the journal is emptied at the end.
std::string Driver::Dump()
{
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
    // Hooks left unset fall back to false and "none", so both keys are present either way.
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
    std::set<std::string> seen;
    // The screen goes first, so when it shares a node name with the overlay, the screen's node
    // gets the entry.
    if (engine.Root())
        DumpNodes(w, *engine.Root(), seen);
    DumpNodes(w, engine.OverlayRoot(), seen);
    w.EndObject();

    // Disabled behaviours are dumped too, unlike in Target, which passes over them.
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
        // A key that reads neither as an integer nor as text is left out.
        for (auto& key : prefs->Keys()) {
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
    // Entries are written raw, so each must already be valid JSON.
    for (auto& a : j.analytics)
        w.Raw(a);
    w.EndArray();
    // Cleared after everything was written, so the next dump lists just what happened since this
    // one.
    j.Clear();
    return w.Finish();
}

} // namespace headless
