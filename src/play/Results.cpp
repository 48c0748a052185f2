// Results.cpp — the right / wrong flash of the answer area and the end of a level.
#include "content/Catalogue.h"
#include "content/GlobalData.h"
#include "content/PrefKeys.h"
#include "content/WordsJson.h"
#include "platform/PreferenceStore.h"
#include "play/AnswerFlash.h"
#include "play/NewGameManager.h"

namespace {

void Show(ui::Node* node, bool on)
{
    if (node)
        node->SetActive(on);
}

// The image that flashes: the answer row's parent carries it.
ui::Image* FlashImage(ui::Node* answerContent)
{
    if (!answerContent || !answerContent->Parent())
        return nullptr;
    return answerContent->Parent()->Get<ui::Image>();
}

// The tick or the cross beside the flash: the shape tells right from wrong without the colour.
void ShowMark(ui::Node* mark, bool right)
{
    if (!mark)
        return;
    if (mark->image)
        mark->image->picture = right ? "UI_Icon_Check" : "UI_Icon_Cross";
    mark->SetActive(true);
}

} // namespace

void NewGameManager::EnableGreen()
{
    PlayCorrectWordSound();
    StartRoutine(BlinkColor(flash::Green));
    MoveAnswerTray(true);
}

void NewGameManager::EnableRed()
{
    PlayWrongWordSound();
    StartRoutine(BlinkColor(flash::Red));
    MoveAnswerTray(false);
}

platform::TimedRoutine NewGameManager::BlinkColor(ui::Color colorToBlink)
{
    ShowMark(resultMark, colorToBlink == flash::Green);
    const ui::Color drawn = flash::Drawn(colorToBlink);
    for (int cycle = 0; cycle < flash::Cycles; ++cycle) {
        isBlinking = true;
        lerpedColor = flash::Lerp(flash::Rest, colorToBlink, flash::Factor());
        if (ui::Image* image = FlashImage(answerContent))
            image->color = flash::Lerp(flash::Rest, drawn, flash::Factor());
        co_await platform::WaitSeconds(flash::HalfStepSeconds);
        lerpedColor = flash::Lerp(colorToBlink, flash::Rest, flash::Factor());
        if (ui::Image* image = FlashImage(answerContent))
            image->color = flash::Lerp(drawn, flash::Rest, flash::Factor());
        co_await platform::WaitSeconds(flash::HalfStepSeconds);
    }
    lerpedColor = flash::Rest;
    if (ui::Image* image = FlashImage(answerContent))
        image->color = flash::Rest;
    Show(resultMark, false);
    ShowFoundWords(); // A word entered again stops being pointed at with the flash.
    isBlinking = false;
}

platform::TimedRoutine NewGameManager::DelayWellDonePopup(std::string answerString)
{
    while (isBlinking)
        co_await platform::WaitSeconds(0.1);
    ShowWellDonePopup(answerString);
}

void NewGameManager::ShowWellDonePopup(const std::string& /*answerString*/)
{
    PlayWellDoneSound();
    Show(WellDonePanel, true);
    isWellDonePanelActive = true;
    moveOn = MoveOn::Continue; // The won level now waits for one continuation.
    Show(OhNoPanel, false);
    isOhNoPanelActive = false;
    if (wordObject)
        WordsJson::showedId.push_back(wordObject->id);
    SetMeaningBlocks();
    RemoveBothSlots();
    if (GlobalData::nextLevel == GlobalData::level) {
        // A number the list skips is passed over, so the level page never waits on a level that is not
        // there; past the last level the number goes one beyond it.
        const int after = catalogue::LevelAfter(GlobalData::level);
        GlobalData::nextLevel = after != 0 ? after : GlobalData::level + 1;
        if (auto* prefs = Prefs()) {
            prefs->SetInt(prefs::NextLevel, GlobalData::nextLevel);
            prefs->Save();
        }
    }
}

void NewGameManager::ShowOhNoPopup()
{
    Show(OhNoPanel, true);
    isOhNoPanelActive = true;
    Show(WellDonePanel, false);
    isWellDonePanelActive = false;
    RemoveBothSlots();
}

void NewGameManager::ShowCongratsPopup()
{
    Show(CommingSoonPanel, true);
    isCommingSoonPanelActive = true;
    WordsJson::showedId.clear();
}
