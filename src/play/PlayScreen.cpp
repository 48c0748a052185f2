// PlayScreen.cpp — registering the play screen's controller types by the names layouts use.
#include "play/PlayScreen.h"

#include "platform/Behaviour.h"
#include "play/NewAnswerSection.h"
#include "play/NewGameManager.h"

#include <memory>

void RegisterPlayScreen()
{
    platform::BehaviourRegistry::Register(
        "NewGameManager", [] { return std::make_unique<NewGameManager>(); });
    platform::BehaviourRegistry::Register(
        "NewAnswerSection", [] { return std::make_unique<NewAnswerSection>(); });
}
