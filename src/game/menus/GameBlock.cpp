// GameBlock.cpp — binding a more-games entry to its copy of the template.
#include "game/menus/GameBlock.h"

#include "game/core/Log.h"
#include "game/core/Ui.h"

GameBlock::GameBlock(ui::Node& n)
    : node(&n)
{
    gameIcon = n.Find("GameIcon");
    if (ui::Node* name = n.Find("gameName"))
        gameName = name->Get<ui::Label>();
    gameTag = n.Find("gameTag");
    if (!n.button) {
        platform::Log::Warn(
            "MainMenu: 'gameBlockTemplate' has no button; more-games entries cannot be tapped");
        return;
    }
    // The entry outlives no tap: the menu destroys its node before it drops the entry.
    n.button->onClick.Subscribe([this](ui::Node*) { OnBlockTapped.Raise(this); });
}
