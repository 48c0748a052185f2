// KeyboardPlay.cpp — playing the board from a keyboard: letters, Backspace and Space, each as its taps.
#include "game/core/Input.h"
#include "game/core/Platform.h"
#include "game/play/BoardRows.h"
#include "game/play/ExtensionClass.h"
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"

#include <algorithm>

namespace {

using boardrows::RowSlots;

// Whether a tap at the centre of `node` now would reach it: nothing covers it (a panel, a full-screen
// ad, the share sheet) and it takes taps. Rectangles are the last frame's, as the player saw them.
bool TapReaches(ui::Node& node)
{
    if (!node.ActiveInHierarchy() || !ui::GroupsInteractable(node)
        || (node.button && !node.button->interactable))
        return false;
    auto* screens = platform::Current().screens;
    if (!screens)
        return false;
    const ui::Vec2 centre = node.worldRect.Centre();
    ui::Node* hit = ui::HitTest(screens->OverlayRoot(), centre);
    if (!hit && screens->Root())
        hit = ui::HitTest(*screens->Root(), centre);
    return ui::TapHandler(hit) == &node;
}

// The first shown node in tree order whose button calls `operation`.
ui::Node* FindCaller(ui::Node& node, std::string_view operation)
{
    if (!node.ActiveSelf())
        return nullptr;
    if (node.button && node.button->onTap == operation)
        return &node;
    for (const auto& child : node.Children())
        if (ui::Node* found = FindCaller(*child, operation))
            return found;
    return nullptr;
}

} // namespace

bool NewGameManager::IsInputOpen() const { return !isPaused && !isBlinking && !isRemoving && !isLeaving; }

NewGameManager::LetterMove NewGameManager::FindLetterMove(char letter) const
{
    if (!IsInputOpen())
        return {};
    const std::string wanted(1, ExtensionClass::ToUpper(letter));
    LetterMove move;
    for (NewLetterSlot* q : RowSlots(questionContent))
        if (!q->isCrossed && q->questionBlock.Letter() == wanted) {
            move.from = q;
            break;
        }
    for (NewLetterSlot* a : RowSlots(answerContent))
        if (!a->letterExists && !a->isDisabled) {
            move.to = a;
            break;
        }
    if (!move.from || !move.to || !TapReaches(move.from->GetNode()) || !TapReaches(move.to->GetNode()))
        return {};
    return move;
}

bool NewGameManager::KeysMayWait() const
{
    if (!(isBlinking || isRemoving) || isPaused || isLeaving || answersToShow.empty())
        return false;
    for (const ui::Panel* panel : panels)
        if (panel->isActive || (*panel && (*panel)->ActiveInHierarchy()))
            return false;
    // A full-screen ad or the share sheet over the board: the answer row is what a key would fill.
    const std::vector<NewLetterSlot*> row = RowSlots(answerContent);
    return !row.empty() && TapReaches(row.front()->GetNode());
}

void NewGameManager::TakeKeys()
{
    // Closed for another reason than the tested row: what waited does nothing, now or later.
    if (!IsInputOpen() && !KeysMayWait())
        queuedKeys.clear();
    // A copy: the taps must not see the frame's letters change under them.
    std::string keys(platform::Input::Typed());
    if (platform::Input::GetKeyDown(platform::Key::Backspace))
        keys += QueuedBackspace;
    // What waits goes first, then this frame's keys behind it, each as long as input stays open: a
    // word completed on the way closes it again, and the rest waits for the next row.
    for (char key : keys)
        if (queuedKeys.size() < MaxQueuedKeys)
            queuedKeys += key;
    std::size_t taken = 0;
    while (taken < queuedKeys.size() && IsInputOpen())
        TakeKey(queuedKeys[taken++]);
    queuedKeys.erase(0, taken);
    if (!queuedKeys.empty() && !KeysMayWait())
        queuedKeys.clear(); // The row just completed the level, or the keys came under a panel.
    if (platform::Input::GetKeyDown(platform::Key::Space))
        ShuffleFromKey();
}

void NewGameManager::TakeKey(char key)
{
    if (key == QueuedBackspace)
        TakeBackLastLetter();
    else
        TypeLetter(key);
}

bool NewGameManager::WouldTakeLetter(char letter) const
{
    if (FindLetterMove(letter).from)
        return true;
    // While the row is tested every question tile comes back, so any tile with the letter will do.
    if (!KeysMayWait())
        return false;
    const std::string wanted(1, ExtensionClass::ToUpper(letter));
    for (NewLetterSlot* q : RowSlots(questionContent))
        if (q->questionBlock.Letter() == wanted)
            return true;
    return false;
}

void NewGameManager::TypeLetter(char letter)
{
    // A letter the board cannot take now does nothing, as a tap on a used tile does.
    const LetterMove move = FindLetterMove(letter);
    if (!move.from)
        return;
    boardrows::Tap(*move.from);
    boardrows::Tap(*move.to);
}

void NewGameManager::TakeBackLastLetter()
{
    if (!IsInputOpen())
        return;
    const std::vector<NewLetterSlot*> row = RowSlots(answerContent);
    const auto canGoBack = [&row](NewLetterSlot* slot) {
        return std::find(row.begin(), row.end(), slot) != row.end() && slot->letterExists
            && !slot->isDisabled;
    };
    // The placement made last that still stands; a row filled some other way goes from its right end.
    NewLetterSlot* last = nullptr;
    for (auto at = placedOrder.rbegin(); at != placedOrder.rend() && !last; ++at)
        if (canGoBack(*at))
            last = *at;
    for (auto at = row.rbegin(); at != row.rend() && !last; ++at)
        if (canGoBack(*at))
            last = *at;
    if (!last || !TapReaches(last->GetNode()))
        return;
    // A selected question letter would make the tap end the selection instead of taking the letter back.
    if (currentQnsSlot)
        DisableTappedSlotQns();
    boardrows::Tap(*last);
}

void NewGameManager::ShuffleFromKey()
{
    if (isLeaving)
        return;
    if (ui::Node* button = FindCaller(GetNode(), "Shuffle"); button && TapReaches(*button))
        Shuffle();
}

void NewGameManager::ShowKeyMap()
{
    // Both or neither: the key map takes the place of the touch wording.
    if (!keyMap || !infoText)
        return;
    const bool keyboard = platform::Input::HasKeyboard();
    keyMap->SetActive(keyboard);
    infoText->SetActive(!keyboard);
}
