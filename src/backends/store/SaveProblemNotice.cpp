// SaveProblemNotice.cpp — showing, updating and clearing the not-saving strip, and the retry timer.
#include "backends/store/SaveProblemNotice.h"

#include "game/core/Log.h"
#include "game/core/OverlayNodes.h"
#include "game/core/Platform.h"

namespace platform {

std::string SaveProblemNotice::Text(SaveProblem problem)
{
    switch (problem) {
    case SaveProblem::None:
        return {};
    case SaveProblem::DiskFull:
        return "Progress is not being saved: the disk is full.";
    case SaveProblem::InUse:
        return "Progress is not being saved: another program is using the save file.";
    case SaveProblem::CannotWrite:
        return "Progress is not being saved: the save file cannot be written.";
    case SaveProblem::CannotOpen:
        return "Progress is not being saved: the save file cannot be opened.";
    }
    return {};
}

void SaveProblemNotice::Start() { Refresh(); }
void SaveProblemNotice::Update() { Refresh(); }

void SaveProblemNotice::Refresh()
{
    PreferenceStore* prefs = Current().prefs;
    SaveProblem problem = prefs ? prefs->Problem() : SaveProblem::None;
    if (problem == SaveProblem::None) {
        if (shown != SaveProblem::None)
            Hide();
        return;
    }
    if (problem != shown || !overlay::Attached(strip))
        Show(problem);
    else if (ui::Node* root = overlay::Root(); root && root->Children().back().get() != strip)
        strip->SetAsLastSibling(); // Above an ad or a share sheet opened since.
    if (retries == 0 || !IsRoutineRunning(retries))
        retries = StartRoutine(RetryWhileFailing());
}

void SaveProblemNotice::Show(SaveProblem problem)
{
    std::string text = Text(problem);
    if (shown == SaveProblem::None)
        Log::Warn("Notice: " + text);
    shown = problem;
    ui::Node* root = overlay::Root();
    if (!root)
        return;
    if (!overlay::Attached(strip)) {
        // Over the banner's strip, the bottom 100 px that every screen keeps free of controls, and
        // opaque: the notice matters more than the ad, and the ad's text must not show through it.
        auto node = overlay::Panel("saveProblemNotice", ui::Color { 0.55f, 0.12f, 0.1f, 1 }, false);
        node->rect.SetFixed({ 0.5f, 1 }, { 0, -50 }, { 720, 100 });
        auto label = overlay::Text("saveProblemText", "", 28, ui::Color { 1, 1, 1, 1 });
        overlay::Stretch(*label);
        node->AddChild(std::move(label));
        strip = root->AddChild(std::move(node));
    }
    strip->SetAsLastSibling();
    strip->SetActive(true);
    if (ui::Node* label = strip->Find("saveProblemText"); label && label->label)
        label->label->text = text;
}

void SaveProblemNotice::Hide()
{
    Log::Info("Notice: progress is being saved again");
    shown = SaveProblem::None;
    if (overlay::Attached(strip))
        strip->SetActive(false);
    StopRoutine(retries);
    retries = 0;
}

TimedRoutine SaveProblemNotice::RetryWhileFailing()
{
    for (;;) {
        co_await WaitSeconds(kRetrySeconds); // Game time: also what wakes an idle desktop loop.
        PreferenceStore* prefs = Current().prefs;
        if (!prefs || prefs->Problem() == SaveProblem::None || prefs->RetrySaving())
            co_return;
    }
}

} // namespace platform
