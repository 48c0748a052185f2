// Setup.cpp — turning the level's catalogue record into the board: both rows, restored words, title.
#include "content/GlobalData.h"
#include "content/WordsJson.h"
#include "platform/Log.h"
#include "play/Board.h"
#include "play/ExtensionClass.h"
#include "play/NewGameManager.h"
#include "play/NewLetterSlot.h"

#include <algorithm>

namespace {

// The row takes the template's tile size, grown by up to a quarter for short words (bigger targets) and
// shrunk for long ones so that the row keeps to its own width.
void FitRow(ui::Node& row, const ui::Node& slotTemplate, std::size_t count)
{
    constexpr float MaxGrowth = 1.25f;
    row.scale = 1;
    if (!row.layoutGroup || count == 0 || row.rect.anchorMin.x != row.rect.anchorMax.x)
        return;
    const auto& g = *row.layoutGroup;
    const float slotWidth = slotTemplate.rect.offsetMax.x - slotTemplate.rect.offsetMin.x;
    const float needed = static_cast<float>(count) * slotWidth + static_cast<float>(count - 1) * g.spacing
        + g.padLeft + g.padRight;
    const float available = row.rect.offsetMax.x - row.rect.offsetMin.x;
    if (needed > 0)
        row.scale = std::min(MaxGrowth, available / needed);
}

} // namespace

void NewGameManager::SetFindingWordGame()
{
    isBlinking = false;
    isRemoving = false;
    ForgetHeldGuards();
    HintBtnEnable(true);
    answerSlots.clear();
    questionSlots.clear();
    expectedStrings.clear();
    GetWordsDet();
    wordObject = WordsJson::GetWordFromId(GlobalData::level);
    if (!wordObject || wordObject->correct_options.empty()) {
        platform::Log::Warn("GamePlay: level " + std::to_string(GlobalData::level)
            + (wordObject ? " has no answers" : " is not in the word list") + "; no board is shown");
        ClearPuzzle();
        return;
    }
    answers = wordObject->correct_options;
    meanings = wordObject->meanings;
    for (const auto& answer : answers)
        answersToShow.push_back(answer);
    SetGameField();
}

void NewGameManager::SetGameField()
{
    const std::string letters = ExtensionClass::Shuffle(answers);
    const std::size_t n = letters.size();
    ++boardGeneration;
    const bool canBuild = letterSlotTemplate && questionContent && answerContent;
    if (canBuild) {
        for (std::size_t p = 0; p < n; ++p) {
            ui::Node* node = ui::Node::Instantiate(*letterSlotTemplate, *questionContent);
            NewLetterSlot* slot = NewLetterSlot::Attach(*node);
            node->SetActive(true);
            const std::string letter(1, ExtensionClass::ToUpper(letters[p]));
            slot->questionBlock.Letter(letter);
            slot->blockToCross.Letter(letter);
            slot->isQuestionSlot = true;
            slot->letterExists = true;
            slot->OnBlockTapped.Subscribe([this](NewLetterSlot* s) { OnQuestionBlockTapped(*s); });
            node->scale = 1;
            questionSlots.push_back(slot);
        }
        for (std::size_t i = 0; i < n; ++i) {
            ui::Node* node = ui::Node::Instantiate(*letterSlotTemplate, *answerContent);
            NewLetterSlot* slot = NewLetterSlot::Attach(*node);
            node->SetActive(true);
            slot->isQuestionSlot = false;
            slot->correctLetters = GetSlotCorrectLetters(static_cast<int>(i));
            slot->OnBlockTapped.Subscribe([this](NewLetterSlot* s) { OnAnswerBlockTapped(*s); });
            if (ui::Node* tile = slot->questionBlock.Node())
                tile->SetAsLastSibling();
            node->scale = 1;
            answerSlots.push_back(slot);
        }
        FitRow(*questionContent, *letterSlotTemplate, n);
        FitRow(*answerContent, *letterSlotTemplate, n);
    }
    // Restoring may not add to the list it walks, but take a copy so that it never could.
    const std::vector<std::string> restored = answersShowed;
    for (const auto& word : restored)
        RemoveWordFromListAndCorrectLetters(word);
    SetFoundWords(); // Restored words show at once, without motion.
    if (levelText)
        if (auto* label = levelText->Get<ui::Label>())
            label->text = "Level " + std::to_string(GlobalData::level);
    SetPercentageCounter();
}

void NewGameManager::ClearPuzzle()
{
    // Nothing of an earlier puzzle may stay to be counted, found or won, and no title or counter shows.
    answers.clear();
    meanings.clear();
    answersToShow.clear();
    SetFoundWords();
    for (ui::Label* label : { completeGame, completedGame, completedPercent, counterText })
        if (label)
            label->text.clear();
    if (levelText)
        if (auto* label = levelText->Get<ui::Label>())
            label->text.clear();
}

std::vector<std::string> NewGameManager::GetSlotCorrectLetters(int letterIndex) const
{
    return Board::SlotCorrectLetters(answers, letterIndex);
}
