// ScoreTracker.cpp — the three counters of the play screen's ad companion.
#include "game/services/ScoreTracker.h"

#include "game/content/PrefKeys.h"
#include "game/core/DumpWriter.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/PreferenceStore.h"

#include <string>

namespace {

// Creates the key with 0 when it is missing; returns what it holds.
int EnsureKey(platform::PreferenceStore& prefs, std::string_view key)
{
    // A key that exists is left alone: a stored 7 stays 7 and is returned, while a missing key is
    // written as 0.
    if (!prefs.HasKey(key))
        prefs.SetInt(key, 0);
    return prefs.GetIntOr0(key);
}

} // namespace

ScoreTracker::~ScoreTracker()
{
    // A newer tracker may have taken Instance already; without this test, the end of the old one
    // would clear the new one's pointer.
    if (Instance == this)
        Instance = nullptr;
}

bool ScoreTracker::Present() { return Instance && !Instance->destroyed; }

void ScoreTracker::Awake()
{
    // Set before the store is looked up, so the tracker is present even without preferences; its
    // counters then stay 0.
    Instance = this;
    auto* prefs = platform::Current().prefs;
    if (!prefs)
        return;
    EnsureKey(*prefs, prefs::HighScore);
    puzzlesSinceAd = EnsureKey(*prefs, prefs::PuzzlesPlayedSinceAd);
    hintsSinceAd = EnsureKey(*prefs, prefs::HintsShowedSinceAd);
}

void ScoreTracker::PuzzlesPlayedSinceAd(int value)
{
    // The field changes before the event is raised, so a subscriber that reads the counter sees
    // the new value.
    puzzlesSinceAd = value;
    if (auto* prefs = platform::Current().prefs)
        prefs->SetInt(prefs::PuzzlesPlayedSinceAd, value);
    platform::Log::Info(std::to_string(value) + " PuzzlesPlayedSinceAd ScoreTRacker Interstitial");
    onHideResultPanels.Raise(this);
}

void ScoreTracker::Dump(platform::DumpWriter& out) const
{
    if (Instance != this)
        return;
    out.Key("scoreTracker");
    out.BeginObject();
    out.Field("puzzlesSinceAd", puzzlesSinceAd);
    out.Field("hintsSinceAd", hintsSinceAd);
    out.EndObject();
}
