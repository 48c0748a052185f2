// Setup.cpp — turning the level's catalogue record into the board: both rows, restored words, title.
#include "game/content/GlobalData.h"
#include "game/content/LevelRecord.h"
#include "game/content/WordsJson.h"
#include "game/core/Log.h"
#include "game/play/Board.h"
#include "game/play/ExtensionClass.h"
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"

#include <algorithm>

namespace {

// The row takes the template's tile size, grown by up to a quarter for short words (bigger targets) and
// shrunk for long ones so that the row keeps to its own width.
void FitLine(ui::Node& row, const ui::Node& slotTemplate, std::size_t count)
{
    constexpr float MaxGrowth = 1.25f;
    const auto& g = *row.layoutGroup;
    const float slotWidth = slotTemplate.rect.offsetMax.x - slotTemplate.rect.offsetMin.x;
    const float needed = static_cast<float>(count) * slotWidth + static_cast<float>(count - 1) * g.spacing
        + g.padLeft + g.padRight;
    const float available = row.rect.offsetMax.x - row.rect.offsetMin.x;
    if (needed > 0)
        row.scale = std::min(MaxGrowth, available / needed);
}

// A grid row shows every slot on one line while its tiles can stay at least the template's size, grown
// by up to a quarter for short words; a longer word goes on two lines, the first one the longer by at
// most one, at the template's size so that two lines, the tray and the controls fit above the toasts. The
// slots stay one row in their order: only where they are drawn changes. Gives the number of lines.
int FitGrid(ui::Node& row, std::size_t count)
{
    constexpr float MaxGrowth = 1.25f;
    constexpr float TwoLineGrowth = 1.0f;
    auto& g = *row.gridLayout;
    const float available = row.rect.offsetMax.x - row.rect.offsetMin.x - g.padLeft - g.padRight;
    const auto widthOf = [&g](std::size_t columns) {
        return static_cast<float>(columns) * g.cellSize.x + static_cast<float>(columns - 1) * g.spacing.x;
    };
    const float oneLine = available / widthOf(count);
    if (oneLine >= 1 || count < 2) {
        g.columns = static_cast<int>(count);
        row.scale = std::min(MaxGrowth, oneLine);
        return 1;
    }
    const std::size_t columns = (count + 1) / 2;
    g.columns = static_cast<int>(columns);
    row.scale = std::min(TwoLineGrowth, available / widthOf(columns));
    return 2;
}

// The answer tray holds its row's lines with a margin above and below; it keeps its top edge, so that a
// second line grows it towards the controls and the gap below the question row stays.
void FitTray(ui::Node& tray, const ui::Node& row, int lines)
{
    constexpr float Margin = 24;
    const auto& g = *row.gridLayout;
    const float rows = static_cast<float>(lines);
    const float height = row.scale * (rows * g.cellSize.y + (rows - 1) * g.spacing.y) + 2 * Margin;
    tray.rect.offsetMax.y = tray.rect.offsetMin.y + height;
}

void FitRow(ui::Node& row, const ui::Node& slotTemplate, std::size_t count, ui::Node* tray = nullptr)
{
    row.scale = 1;
    if (count == 0 || row.rect.anchorMin.x != row.rect.anchorMax.x)
        return;
    if (row.gridLayout) {
        const int lines = FitGrid(row, count);
        if (tray && tray->rect.anchorMin.y == tray->rect.anchorMax.y)
            FitTray(*tray, row, lines);
    } else if (row.layoutGroup)
        FitLine(row, slotTemplate, count);
}

// The tray drawn behind the answer row: the row's grandparent when it is named so.
ui::Node* AnswerTray(ui::Node& answerRow)
{
    ui::Node* glow = answerRow.Parent();
    ui::Node* tray = glow ? glow->Parent() : nullptr;
    return tray && tray->Name() == "answerTray" ? tray : nullptr;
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
    answersShowed = progress::RestorableWords(answersShowed, answers);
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
            if (node->button)
                node->button->onDrag.Subscribe(
                    [this, slot](const ui::DragStep& step) { OnQuestionBlockDragged(*slot, step); });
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
        FitRow(*answerContent, *letterSlotTemplate, n, AnswerTray(*answerContent));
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
