// Driver.cpp — carrying out driver commands frame by frame on the simulated clock.
#include "backends/headless/Driver.h"

#include "backends/headless/DriverCommand.h"
#include "engine/Engine.h"
#include "engine/LayoutLoader.h"
#include "game/core/Input.h"
#include "game/core/Log.h"
#include "game/core/PreferenceStore.h"
#include "game/core/System.h"
#include "game/core/Ui.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

namespace headless {

namespace {
    // Carries out text commands one line at a time: each line is parsed, dispatched by its verb,
    // and either acts on the engine or yields an error string that is printed with its line
    // number. An empty string means success throughout. Commands that need game time end in the
    // frame loop, which steps the engine by this fixed sixtieth of a second without waiting for
    // real time. The launched flag gates those commands until start or open has run, and the
    // quitting flag ends the read loop.
    constexpr double FrameSeconds = 1.0 / 60.0;

    // The whole word must be consumed, so "12x" is refused, as is a number too large for long.
    // Callers narrow the result to int only after a range check of their own.
    std::optional<long> ParseLong(const std::string& s)
    {
        long v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size())
            return std::nullopt;
        return v;
    }

    std::optional<double> ParseSeconds(const std::string& s)
    {
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The isfinite test is needed because from_chars also accepts "inf" and "nan". The upper
        // bound keeps the later multiplication by 60 within 60,000,000 frames.
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0 || v > 1e6)
            return std::nullopt;
        return v;
    }

    // A point in reference pixels (720 x 1280), or an offset.
    std::optional<float> ParseCoordinate(const std::string& s)
    {
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The sign is free here, unlike in ParseSeconds, because an offset may point left or up.
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e6)
            return std::nullopt;
        return float(v);
    }

}

// Members are initialised in declaration order, so hooks must stay declared before inspector. The
// inspector reads hooks.inspect from the member because the parameter has been moved from by then.
Driver::Driver(app::Engine& e, DriverHooks h)
    : engine(e)
    , hooks(std::move(h))
    , inspector(e, hooks.inspect)
{
}

int Driver::Run(std::istream& in, std::ostream& out)
{
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the line is parsed, so blank and comment lines count too and an error
        // names the line's true place in the input.
        ++number;
        if (!Execute(line, number, out))
            break;
    }
    // Failed commands don't change the exit status; they show up in the output alone.
    return 0;
}

bool Driver::Execute(const std::string& line, int lineNumber, std::ostream& out)
{
    ParseResult parsed = ParseDriverLine(line);
    if (parsed.skip)
        return true;
    // A line that is not skipped holds either a command or a parse error, and both kinds of
    // failure take the same way out below.
    std::string error = parsed.command ? Do(*parsed.command, out) : parsed.error;
    // Errors often repeat what the line said; escaped, so that a control byte (ESC, CR) in the input
    // never reaches the terminal or splits the answer line.
    if (!error.empty())
        out << "error: line " << lineNumber << ": " << platform::EscapeControl(error) << '\n';
    // Flushed after each command, so that a program driving this one through a pipe gets the
    // answer before it sends the next line.
    out.flush();
    return !quitting;
}

// Can be called repeatedly: open calls it every time, and the flag lets the launch hook run just
// once.
void Driver::Launch()
{
    if (launched)
        return;
    launched = true;
    if (hooks.launch)
        hooks.launch();
}

bool Driver::CanRunFrames(std::string& error) const
{
    // Tested before launched, so a game that has ended is reported as ended and the user isn't
    // told to start it again.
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

// Stops early once the engine has ended, so fewer than count frames may run. Callers that loop
// themselves check HasEnded after each call.
void Driver::Frames(long count)
{
    for (long i = 0; i < count && !engine.HasEnded(); ++i) {
        engine.RunFrame(FrameSeconds, true);
        if (hooks.frameRan)
            hooks.frameRan();
        // An end requested through the platform's system service during the frame is passed on to
        // the engine here, which makes the loop condition stop before another frame.
        auto* system = platform::Current().system;
        if (system && system->HasEnded())
            engine.End();
    }
}

std::string Driver::Do(const DriverCommand& cmd, std::ostream& out)
{
    // ParseDriverLine has already checked the word count for each verb, so the fixed indexes into
    // w below rely on its table of shapes. A new verb needs an entry there as well as a branch
    // here.
    const auto& w = cmd.words;
    const std::string& verb = w[0];
    std::string error;
    if (verb == "quit") {
        quitting = true;
        return {};
    }
    if (verb == "dump") {
        out << inspector.Dump() << '\n';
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
        // No frame runs for a screenshot, so the layout is brought up to date explicitly before
        // the hook is called.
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
        // Open sets launched too, so start is refused after an open, while open itself may be
        // repeated.
        if (launched)
            return "the game is already running";
        Launch();
        engine.Load("Splash");
        Frames(1);
        return {};
    }
    if (verb == "open")
        return Open(cmd);
    // The dividing line of this method: verbs above it work without a running game or do their own
    // check, and verbs below it need one that is launched and not ended.
    if (!CanRunFrames(error))
        return error;
    if (verb == "wait") {
        auto s = ParseSeconds(w[1]);
        if (!s)
            return "wait takes a number of seconds";
        // Rounded to the nearest frame: 0.5 gives 30 frames, 0.01 gives one, and 0.005 gives none.
        Frames(std::lround(*s * 60));
        return {};
    }
    if (verb == "frames") {
        auto n = ParseLong(w[1]);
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
        // Both events are sent before the single frame, so the engine receives the press and the
        // release within the same step.
        engine.KeyDown(static_cast<int>(key));
        engine.KeyUp(static_cast<int>(key));
        Frames(1);
        return {};
    }
    return "unknown command '" + verb + "'";
}

std::string Driver::Open(const DriverCommand& cmd)
{
    const auto& w = cmd.words;
    if (engine.HasEnded())
        return "the game has ended";
    // Stays empty when no level is given, which lets the prepareOpen hook tell that apart from any
    // number, zero and negatives included.
    std::optional<int> level;
    if (w.size() == 4) {
        auto n = ParseLong(w[3]);
        if (w[2] != "level" || !n || *n < -1'000'000 || *n > 1'000'000)
            return "open takes SCREEN [level N]";
        level = int(*n);
    } else if (w.size() != 2)
        return "open takes SCREEN [level N]";
    // Checked before Launch, so a mistyped screen name leaves an unstarted game unstarted.
    if (!app::ScreenExists(w[1]))
        return "no screen '" + w[1] + "' to open";
    Launch();
    // Must come after Launch and before Load, since the screen is opened on the state this hook
    // prepares.
    if (hooks.prepareOpen)
        hooks.prepareOpen(w[1], level);
    engine.Load(w[1]);
    Frames(1);
    return {};
}

std::string Driver::TapNode(ui::Node* node, const std::string& what)
{
    // An empty answer means the node can be tapped; otherwise no pointer event is sent and no
    // frame runs.
    if (auto error = inspector.Reachable(node, what); !error.empty())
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
    ui::Node* target = inspector.TapTarget(cmd.words, what, error);
    return error.empty() ? TapNode(target, what) : error;
}

std::string Driver::Drag(const DriverCommand& cmd)
{
    // drag KIND I KIND J | drag KIND I to X Y | drag KIND I by DX DY, KIND question or answer.
    const auto& w = cmd.words;
    const std::string usage = "drag takes question|answer I, then question|answer J, to X Y or by DX DY";
    const auto isRow = [](const std::string& kind) { return kind == "question" || kind == "answer"; };
    auto index = ParseLong(w[2]);
    if (!isRow(w[1]) || !index || *index < -1'000'000 || *index > 1'000'000)
        return usage;
    ui::Node* source = inspector.Target(w[1], int(*index));
    if (auto error = inspector.Reachable(source, w[1] + " " + w[2]); !error.empty())
        return error;
    const ui::Vec2 from = source->worldRect.Centre();
    ui::Vec2 to;
    // The parser lets through five or six words. Five name a second row to drop on; six give a
    // point or an offset, so w[5] exists in the other branch.
    if (w.size() == 5) {
        auto other = ParseLong(w[4]);
        if (!isRow(w[3]) || !other || *other < -1'000'000 || *other > 1'000'000)
            return usage;
        ui::Node* target = inspector.Target(w[3], int(*other));
        // Both ends are checked before the pointer goes down, so a refused drag leaves no press
        // behind.
        if (auto error = inspector.Reachable(target, w[3] + " " + w[4]); !error.empty())
            return error;
        to = target->worldRect.Centre();
    } else {
        auto x = ParseCoordinate(w[4]), y = ParseCoordinate(w[5]);
        if ((w[3] != "to" && w[3] != "by") || !x || !y)
            return usage;
        // With the source centred at (300, 400), "by -50 20" ends at (250, 420), while "to 250
        // 420" names that point directly.
        to = w[3] == "to" ? ui::Vec2 { *x, *y } : ui::Vec2 { from.x + *x, from.y + *y };
    }
    Glide(from, to);
    return {};
}

void Driver::Glide(ui::Vec2 from, ui::Vec2 to)
{
    // Ten frames: the pointer goes down at `from`, moves evenly, and lifts at `to` at the end of the tenth.
    for (int f = 0; f < 10; ++f) {
        // Runs from 0.1 to 1.0, so the first frame already holds a move. Going from x = 100 to
        // 200, the moves are at 110, 120 and so on up to 200.
        const float t = float(f + 1) / 10.0f;
        const ui::Vec2 p { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t };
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

std::string Driver::Swipe(const DriverCommand& cmd)
{
    const auto& w = cmd.words;
    if (w[2] != "left" && w[2] != "right")
        return "swipe takes NAME left|right";
    ui::Node* node = engine.FindNode(w[1]);
    if (!node)
        return "no node '" + w[1] + "'";
    // Laid out before the node's rectangle is read, as earlier commands may have changed the
    // screen.
    engine.Layout();
    if (!node->ActiveInHierarchy())
        return "'" + w[1] + "' is not shown";
    ui::Rect r = node->worldRect;
    float direction = w[2] == "left" ? -1.0f : 1.0f;
    float distance = r.w * 0.6f;
    // The path is centred on the node and covers 60% of its width. For x = 100 and width 200, a
    // left swipe starts at 260 and ends at 140.
    ui::Vec2 from { r.x + r.w / 2 - direction * distance / 2, r.y + r.h / 2 };
    Glide(from, { from.x + direction * distance, from.y });
    return {};
}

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
        // The integer reading is tried first, then text. A key with neither answers null, which is
        // not an error.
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
        // The text comes from cmd.text, not from the words, because the parser keeps it as typed,
        // with its inner blanks.
        if (w[3] == "text" && cmd.hasText) {
            prefs->SetString(w[2], cmd.text);
            return {};
        }
        if (w[3] == "int" && w.size() == 5) {
            long v = 0;
            auto [end, ec] = std::from_chars(w[4].data(), w[4].data() + w[4].size(), v);
            // The range is tested on the long before narrowing, so where long has 64 bits
            // 2147483648 is refused instead of wrapping.
            if (ec != std::errc() || end != w[4].data() + w[4].size() || v < INT32_MIN || v > INT32_MAX)
                return "pref set KEY int N takes a 32-bit integer";
            prefs->SetInt(w[2], int(v));
            return {};
        }
    }
    return "pref takes set KEY int N, set KEY text T, get KEY or delete KEY";
}

} // namespace headless
