// NewLetterBlock.h — a letter tile of the board: its letter, the label that shows it, and its slot.
#pragma once

#include <string>

namespace ui {
class Node;
struct Label;
}

class NewLetterSlot;

// A tile lives inside a copy of the slot template and dies with it. Every change of its letter goes
// through Letter(value), so the label always shows the stored letter.
class NewLetterBlock {
public:
    // Wires the tile to its node (which carries the label) and to the slot it belongs to, and shows
    // the empty letter.
    void Bind(ui::Node* tileNode, NewLetterSlot* slot);

    const std::string& Letter() const { return letter; }
    // Stores the letter and shows it at once.
    void Letter(std::string value);
    // Shows the stored letter on the label. An empty tile also hides its face, so that an empty answer
    // slot reads as an empty box.
    void SetLetter();

    ui::Node* Node() const { return node; }
    ui::Label* letterShown = nullptr;
    NewLetterSlot* currentParentSlot = nullptr;

private:
    std::string letter;
    ui::Node* node = nullptr;
    float faceAlpha = 1; // The face's alpha as the template draws it.
};
