// Dump.cpp — the play screen as the driver sees it: its state, both rows, and the slots it taps.
#include "game/core/DumpWriter.h"
#include "game/play/FoundWords.h"
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"

namespace {

// Writes the play screen's state for the driver and finds the nodes the driver taps. Dump puts the
// fields into a "play" object, then adds the found words, both rows and the meanings beside it.
// The rows are read from the nodes themselves, in their current order. DriverTarget goes the other
// way, from a kind and an index to a node.
void ColorField(platform::DumpWriter& out, std::string_view key, ui::Color c)
{
    out.Key(key);
    out.BeginArray();
    out.Double(c.r);
    out.Double(c.g);
    out.Double(c.b);
    out.Double(c.a);
    out.EndArray();
}

// A missing slot is written as null, so the key is there either way.
void NodeField(platform::DumpWriter& out, std::string_view key, const NewLetterSlot* slot)
{
    out.Key(key);
    if (slot)
        out.String(slot->GetNode().Name());
    else
        out.Null();
}

// Writes a row as a list of its slots. Children without a NewLetterSlot are skipped, and a null
// row gives an empty list. The row's side picks which of the slot's two state readings is written,
// and only answer slots carry their correct letters.
void Row(platform::DumpWriter& out, std::string_view key, ui::Node* row, bool answerRow)
{
    out.Key(key);
    out.BeginArray();
    if (row)
        for (const auto& child : row->Children()) {
            const auto* slot = child->GetBehaviour<NewLetterSlot>();
            if (!slot)
                continue;
            out.BeginObject();
            out.Field("letter", slot->questionBlock.Letter());
            out.Field("state", answerRow ? slot->AnswerState() : slot->QuestionState());
            if (answerRow)
                out.StringList("correctLetters", slot->correctLetters);
            out.EndObject();
        }
    out.EndArray();
}

} // namespace

void NewGameManager::Dump(platform::DumpWriter& out) const
{
    out.Key("play");
    out.BeginObject();
    out.Field("gameState", GameStateName(gameState));
    out.Field("isPaused", isPaused);
    out.Field("isGameOver", isGameOver);
    out.Field("HintsGiven", HintsGiven);
    out.Field("FreeHints", FreeHints);
    out.Field("TotalHints", TotalHints);
    out.Field("LevelCountBetweenAd", LevelCountBetweenAd);
    out.Field("isBlinking", isBlinking);
    out.Field("isRemoving", isRemoving);
    out.Field("isGameReloaded", isGameReloaded);
    out.Field("currentId", currentId);
    out.Field("TotalWordPuzzles", TotalWordPuzzles);
    // The word is written as its id alone, or null when there is none.
    out.Key("wordObject");
    if (wordObject)
        out.Int(wordObject->id);
    else
        out.Null();
    out.StringList("answers", answers);
    out.StringList("meanings", meanings);
    out.StringList("answersToShow", answersToShow);
    out.StringList("answersShowed", answersShowed);
    out.StringList("expectedStrings", expectedStrings);
    // These are the sizes of the screen's own slot lists, while the rows written further down come
    // from the nodes.
    out.Field("questionSlots", questionSlots.size());
    out.Field("answerSlots", answerSlots.size());
    NodeField(out, "currentQnsSlot", currentQnsSlot);
    NodeField(out, "currentAnsSlot", currentAnsSlot);
    NodeField(out, "previousAnsSlot", previousAnsSlot);
    ui::DumpPanelFlags(panels, out);
    out.Field("isFreeHintsOver", isFreeHintsOver);
    out.Field("isHintsOver", isHintsOver);
    out.Field("isHintBtnEnable", isHintBtnEnable);
    out.Field("hintIndex", hintIndex);
    out.Field("isNetAvailable", isNetAvailable);
    out.Field("isRewardEarned", isRewardEarned);
    out.Field("isGuardHeld", isGuardHeld);
    out.Field("heldBlinking", heldBlinking);
    out.Field("heldRemoving", heldRemoving);
    ColorField(out, "fadeWhiteColor", fadeWhiteColor);
    ColorField(out, "lerpedColor", lerpedColor);
    out.Field("playCount", playCount);
    out.Field("toastString", toastString);
    out.Key("queuedKeys");
    out.BeginArray();
    // Backspace is queued as a marker character, so it is spelled out as a word; other keys are
    // one-character strings.
    for (char key : queuedKeys)
        out.String(key == QueuedBackspace ? std::string("backspace") : std::string(1, key));
    out.EndArray();
    out.EndObject();
    // The "play" object is closed by now, so these entries stand beside it, not in it.
    out.StringList("foundWords", foundwords::Shown(answers, answersToShow));
    Row(out, "question", questionContent, false);
    Row(out, "answer", answerContent, true);
    DumpMeanings(out);
}

// Gives the node for a place in a row, or null for an unknown kind, an unbound row or an index out
// of range. The index counts the row's children, so it agrees with the dumped row as long as every
// child is a slot.
ui::Node* NewGameManager::DriverTarget(std::string_view kind, int index)
{
    if (kind == "toggle")
        return PageToggleTarget(index);
    ui::Node* row = kind == "question" ? questionContent : kind == "answer" ? answerContent : nullptr;
    // The negative test must come before the cast below, where -1 would turn into a huge index.
    if (!row || index < 0 || index >= static_cast<int>(row->ChildCount()))
        return nullptr;
    return row->Child(static_cast<std::size_t>(index));
}
