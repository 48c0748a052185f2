// DevScreen.cpp — the development screen controller.
#include "app/DevScreen.h"

#include "game/core/DumpWriter.h"
#include "game/core/GameTime.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/Ui.h"

namespace app {

// Connects the layout's named actions to this object's counters and flags, which Dump later writes
// out. The two labels are looked up once and may be absent: each is tested before use, so the
// state still changes without them. StartTimer resets the flags and hands Timer to StartRoutine.
void DevScreen::Awake()
{
    ui::Node& root = GetNode();
    timerText = root.Find<ui::Label>("timerText");
    tapCountText = root.Find<ui::Label>("tapCountText");
    Bind("StartTimer", [this] {
        timerDone = false;
        timerRunning = true;
        if (timerText)
            timerText->text = "waiting";
        StartRoutine(Timer(1.0));
    });
    Bind("CountTap", [this] {
        ++taps;
        if (tapCountText)
            tapCountText->text = std::to_string(taps);
        platform::Log::Info("DevScreen tap " + std::to_string(taps));
    });
    Bind("FreezeTime", [] { platform::GameTime::SetTimeScale(0); });
    Bind("ThawTime", [] { platform::GameTime::SetTimeScale(1); });
    // The panel is looked up on each call, and a layout without one makes the action do nothing.
    Bind("ShowPanel", [this] {
        if (auto* p = GetNode().Find("coverPanel"))
            p->SetActive(true);
    });
    Bind("HidePanel", [this] {
        if (auto* p = GetNode().Find("coverPanel"))
            p->SetActive(false);
    });
    Bind("OpenOther", [this] {
        // The label's text is itself the screen name to load, so the layout chooses the target.
        auto* next = GetNode().Find<ui::Label>("nextScreen");
        if (next && platform::Current().screens)
            platform::Current().screens->Load(next->text);
    });
}

void DevScreen::Start() { ++starts; }

platform::TimedRoutine DevScreen::Timer(double seconds)
{
    // The flags flip only after the wait, with no suspension between them, so timerDone and
    // timerRunning change together.
    co_await platform::WaitSeconds(seconds);
    timerDone = true;
    timerRunning = false;
    if (timerText)
        timerText->text = "done";
    platform::Log::Info("DevScreen timer done");
}

void DevScreen::Dump(platform::DumpWriter& out) const
{
    out.Key("dev");
    out.BeginObject();
    out.Field("taps", taps);
    out.Field("timerDone", timerDone);
    out.Field("timerRunning", timerRunning);
    out.Field("starts", starts);
    out.EndObject();
}

void RegisterDevScreen()
{
    // The key is the same string TypeName returns.
    platform::BehaviourRegistry::Register("DevScreen", [] { return std::make_unique<DevScreen>(); });
}

} // namespace app
