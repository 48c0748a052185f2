// MeaningBlock.h — one page of the meanings panel: an answer word and what it means.
#pragma once

#include "game/core/Behaviour.h"

namespace ui {
class Node;
struct Label;
}

// Sits on a copy of the page template ("meaningBlockTemplate") and dies with it. Its labels are the
// copy's children "answer" and "answerMeaning". It has no behaviour of its own.
class MeaningBlock : public platform::Behaviour {
public:
    std::string_view TypeName() const override { return "MeaningBlock"; }

    // Puts a page on a fresh copy of the template and finds its labels; the node owns the page.
    static MeaningBlock* Attach(ui::Node& pageNode);

    ui::Label* answer = nullptr;
    ui::Label* answerMeaning = nullptr;
};
