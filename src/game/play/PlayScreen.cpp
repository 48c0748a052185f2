// PlayScreen.cpp — registering the play screen's controller types by the names layouts use.
#include "game/play/PlayScreen.h"

#include "game/core/Behaviour.h"
#include "game/play/NewAnswerSection.h"
#include "game/play/NewGameManager.h"

#include <memory>

void RegisterPlayScreen()
{
    platform::BehaviourRegistry::Register(
        "NewGameManager", [] { return std::make_unique<NewGameManager>(); });
    platform::BehaviourRegistry::Register(
        "NewAnswerSection", [] { return std::make_unique<NewAnswerSection>(); });
}
