// BehaviourRegistry.cpp — controller types by the name layouts use.
#include "game/core/Behaviour.h"

#include <map>

namespace platform {

namespace {
    // Keeps factories by name in a function-local static, built on first call, so even a Register
    // run during static initialisation finds a live table; std::less<> lets lookups take a
    // string_view without building a string.
    std::map<std::string, BehaviourRegistry::Factory, std::less<>>& Factories()
    {
        static std::map<std::string, BehaviourRegistry::Factory, std::less<>> factories;
        return factories;
    }
}

// Registering a name again replaces its earlier factory.
void BehaviourRegistry::Register(std::string name, Factory factory) { Factories()[std::move(name)] = std::move(factory); }

std::unique_ptr<Behaviour> BehaviourRegistry::Create(std::string_view name)
{
    auto it = Factories().find(name);
    // An unknown name gives null, so callers must test the result.
    return it == Factories().end() ? nullptr : it->second();
}

bool BehaviourRegistry::Has(std::string_view name) { return Factories().find(name) != Factories().end(); }

} // namespace platform
