// Behaviour.h — controllers attached to nodes: lifecycle steps, bindable operations, routines.
#pragma once

#include "game/core/TimedRoutine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Node;
}

namespace platform {

class DumpWriter;

// What a controller's binding met: every designer node it looked for, by name, and each one the layout
// lacks or that lacks the component the code needs. The layout check fails on any problem here.
struct BindingRecord {
    struct Problem {
        std::string node; // The name looked for.
        std::string line; // The line logged about it.
    };
    std::vector<std::string> nodes;
    std::vector<Problem> problems;
};

// A controller. The screen's own controller sits on the screen's root; others sit on nodes inside
// it and are created when their node is first shown. Order of calls:
//   Awake (creation step) -> OnEnable -> Start (its first frame) -> Update every frame while shown.
// OnEnable / OnDisable run each time the node is shown / hidden. Routines run only while shown.
class Behaviour : public RoutineOwner {
public:
    ~Behaviour() override = default;

    virtual std::string_view TypeName() const = 0;
    virtual void Awake() { }
    virtual void OnEnable() { }
    virtual void OnDisable() { }
    virtual void Start() { }
    virtual void Update() { }
    virtual void OnApplicationFocus(bool /*hasFocus*/) { }
    // Adds this controller's sections to the driver's dump ("play", "menu", ...).
    virtual void Dump(DumpWriter& /*out*/) const { }
    // The node the driver taps for `tap KIND INDEX` ("question", "answer", "level", "game", "toggle"),
    // or null when this controller has no such target.
    virtual ui::Node* DriverTarget(std::string_view /*kind*/, int /*index*/) { return nullptr; }

    ui::Node& GetNode() const { return *node; }

    // Operations the layout's buttons may name ("onTap": "LoadGameScene").
    using Operation = std::function<void()>;
    void Bind(std::string name, Operation op) { operations[std::move(name)] = std::move(op); }
    const Operation* FindOperation(std::string_view name) const
    {
        auto it = operations.find(std::string(name));
        return it == operations.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Operation>& Operations() const { return operations; }

    // Filled by ui::Binder while the controller binds its nodes.
    BindingRecord& Bindings() { return bindings; }
    const BindingRecord& Bindings() const { return bindings; }

    // Frame loop bookkeeping.
    bool started = false;
    bool destroyed = false;
    bool enabledState = false;
    std::int64_t awakeFrame = -1; // Frame of creation; a controller starts on a later frame.

private:
    friend class ui::Node;
    ui::Node* node = nullptr;
    std::map<std::string, Operation> operations;
    BindingRecord bindings;
};

// Behaviours named in layouts ("behaviour": "LevelSelection") are made through this registry.
class BehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;
    static void Register(std::string name, Factory factory);
    static std::unique_ptr<Behaviour> Create(std::string_view name);
    static bool Has(std::string_view name);
};

// An application-wide object: created at launch before the first screen, survives every screen change
// with its routines. Its frame update runs after the screen's controllers.
class AppObject : public RoutineOwner {
public:
    ~AppObject() override = default;
    virtual std::string_view TypeName() const = 0;
    virtual void Start() { }
    virtual void Update() { }
    virtual void OnApplicationFocus(bool /*hasFocus*/) { }
    virtual void Dump(DumpWriter& /*out*/) const { }
    virtual ui::Node* DriverTarget(std::string_view /*kind*/, int /*index*/) { return nullptr; }
    // Unscaled time at which the frame update next has work of its own that no routine waits for (a
    // load that completes, a message that ends), or a negative value when none. An idle desktop loop
    // sleeps no later than this.
    virtual double NextWake() const { return -1; }
    bool started = false;
};

} // namespace platform
