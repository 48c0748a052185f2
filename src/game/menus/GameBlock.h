// GameBlock.h — one entry of the more-games list: icon, name, optional tag, and the link it opens.
#pragma once

#include "game/core/Event.h"

#include <string>

namespace ui {
class Node;
struct Label;
}

// Made on a copy of the menu's gameBlockTemplate and owned by the menu; the node belongs to the list.
// The copy's parts are found by name: "GameIcon" (the picture), "gameName" and "gameTag" (labels).
class GameBlock {
public:
    explicit GameBlock(ui::Node& node);
    GameBlock(const GameBlock&) = delete;
    GameBlock& operator=(const GameBlock&) = delete;

    ui::Node& GetNode() const { return *node; }

    ui::Node* gameIcon = nullptr; // The icon's node ("GameIcon").
    std::string gameUrl;
    ui::Label* gameName = nullptr;
    ui::Node* gameTag = nullptr; // The tag label's node; destroyed when the tag is empty.

    // Raised with this entry when it is tapped; with no listener nothing happens.
    ui::Event<GameBlock*> OnBlockTapped;

private:
    ui::Node* node;
};
