// ServiceEvents.cpp — what the play screen hears from the ad controller and its score tracker.
#include "game/core/AdService.h"
#include "game/play/NewGameManager.h"
#include "game/services/AdScript.h"
#include "game/services/ScoreTracker.h"

void NewGameManager::SubscribeToServices()
{
    // Each handler runs inside the service's own handler, after its log line, as a direct call would:
    // the order of lines and effects within the frame stays the service's. A screen that is being left
    // (or is no longer the open one) takes nothing.
    if (ScoreTracker* tracker = GetNode().GetBehaviour<ScoreTracker>())
        // The tracker sits on this node and ends with it in the same step, so this subscription is never
        // undone: undoing it could reach a tracker freed first.
        tracker->onHideResultPanels.Subscribe([this](ScoreTracker*) {
            if (!destroyed)
                RemoveWinLoosePopus();
        });
    heardAds = AdScript::Instance;
    if (!heardAds)
        return; // Moving on warns and hides the panels itself.
    hidePanelsSubscription = heardAds->onHideResultPanels.Subscribe([this](AdScript*) {
        if (!destroyed)
            RemoveWinLoosePopus();
    });
    // The flag becomes a hint letter at this screen's next frame update.
    rewardSubscription = heardAds->onRewardEarned.Subscribe([this](const platform::AdReward&) {
        if (Instance == this && !destroyed)
            isRewardEarned = true;
    });
}

void NewGameManager::UnsubscribeFromServices()
{
    // A controller that has ended cleared Instance on its way out; its events went with it.
    if (heardAds && heardAds == AdScript::Instance) {
        heardAds->onHideResultPanels.Unsubscribe(hidePanelsSubscription);
        heardAds->onRewardEarned.Unsubscribe(rewardSubscription);
    }
    heardAds = nullptr;
}
