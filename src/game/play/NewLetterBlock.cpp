// NewLetterBlock.cpp — a tile's letter and its label.
#include "game/play/NewLetterBlock.h"

#include "game/core/Ui.h"

// Pushes the stored letter to the label and hides the face while the letter is empty; Bind reads
// the face's alpha before SetLetter first zeroes it, so a later letter can restore it.
void NewLetterBlock::Bind(ui::Node* tileNode, NewLetterSlot* slot)
{
    node = tileNode;
    currentParentSlot = slot;
    letterShown = node ? node->Get<ui::Label>() : nullptr;
    if (node && node->image)
        faceAlpha = node->image->color.a;
    letter.clear();
    SetLetter();
}

void NewLetterBlock::Letter(std::string value)
{
    letter = std::move(value);
    SetLetter();
}

void NewLetterBlock::SetLetter()
{
    if (letterShown)
        letterShown->text = letter;
    if (node && node->image)
        node->image->color.a = letter.empty() ? 0 : faceAlpha;
}
