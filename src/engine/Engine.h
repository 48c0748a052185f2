// Engine.h — the frame loop core shared by both backends: screens, app-wide objects, events, frames.
#pragma once

#include "game/core/BackendServices.h"
#include "game/core/Platform.h"
#include "game/core/Ui.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AppObject;
class Behaviour;
}

namespace app {

// Reference resolution: layouts are authored for a 720 x 1280 portrait screen.
inline constexpr float ReferenceWidth = 720;
inline constexpr float ReferenceHeight = 1280;

// Runs frames in the fixed order of the game: clocks, delivered events, screen load, controllers,
// routines, then layout (drawing is the backend's). One engine per process; the backend owns it.
class Engine : public platform::Screens, public platform::AppHost {
public:
    Engine();
    ~Engine() override;

    // platform::Screens
    void Load(std::string_view name) override;
    std::string_view CurrentName() const override { return screenName; }
    ui::Node* Root() override { return screenRoot.get(); }
    ui::Node& OverlayRoot() override { return *overlayRoot; }

    // Ends the screen and every application-wide object (before the services they use go away).
    void Shutdown();

    // Application-wide objects live from launch to the end of the process, in the order added.
    platform::AppObject* AddAppObject(std::unique_ptr<platform::AppObject> object) override;
    const std::vector<std::unique_ptr<platform::AppObject>>& AppObjects() const { return appObjects; }

    // One frame. `dt` is the real time since the last frame (the headless driver passes exactly 1/60 and
    // asks for the simulated clock). While the game is stopped in the background only step 2 runs.
    void RunFrame(double dt, bool simulatedClock = false);

    // Events from the backend, delivered at step 2 of the next frame in arrival order. Points are in
    // reference pixels.
    void PointerDown(ui::Vec2 p);
    void PointerMove(ui::Vec2 p);
    void PointerUp(ui::Vec2 p);
    void KeyDown(int key); // platform::Key as int
    void KeyUp(int key);
    // A letter key ('a' to 'z') of a keyboard; whether it types is decided when it is delivered.
    void LetterDown(char letter);
    void LetterUp(char letter);
    void FocusChanged(bool hasFocus) override;

    // Lays out the screen and the overlays for the reference resolution.
    void Layout();
    // Whether anything animates (a paged view easing, a drag): the desktop loop then draws every frame.
    bool IsAnimating() const;
    // Game-time deadline of the earliest timed wait, or a negative value when none; `frameWaits` is set
    // when a routine waits for a frame or a condition (the loop must then run every frame).
    double NextDeadline(bool& frameWaits) const;
    // Unscaled time of the earliest wake-up an application-wide object asks for, or a negative value.
    double NextWake() const;
    // Whether the game stops because it is in the background.
    bool IsStopped() const;
    bool HasEnded() const { return ended; }
    // A screen load waits for the next frame.
    bool HasPendingLoad() const { return hasPendingLoad; }
    void End() override { ended = true; }

    // Every controller of the open screen in frame order: the screen's own first, then the others in
    // tree order. Only those created so far.
    std::vector<platform::Behaviour*> ScreenBehaviours() const;

    // Finds a node by name (screen first, then overlays) or by a path with '/'.
    ui::Node* FindNode(std::string_view nameOrPath) const;

    // A tap as a player makes it, resolved now (used by the frame's event delivery).
    void DeliverTap(ui::Node& handler);

    // Called after a screen has been built and its controllers created (the audio backend listens).
    std::function<void(std::string_view screen)> onScreenLoaded;

private:
    void LoadPending();
    void ActivateBehaviours();
    void HandlePointerDown(ui::Vec2 p);
    void HandlePointerMove(ui::Vec2 p);
    void HandlePointerUp(ui::Vec2 p);
    // Tells the pressed draggable button of its drag; false when it is gone.
    bool RaiseDrag(ui::DragStep::Phase phase, ui::Vec2 p, ui::Node* target = nullptr);
    void Animate(double dt);

    std::unique_ptr<ui::Node> screenRoot;
    std::unique_ptr<ui::Node> overlayRoot;
    std::string screenName;
    std::string pendingLoad;
    bool hasPendingLoad = false;
    std::vector<std::unique_ptr<platform::AppObject>> appObjects;
    bool ended = false;
    bool focus = true;

    struct Press {
        bool down = false;
        std::uint64_t handlerId = 0;
        std::uint64_t dragId = 0;
        ui::Vec2 start, last;
        bool dragging = false;
        bool lifts = false; // The press began on a draggable button (handlerId); it drags that, not a view.
        float pageOffsetAtStart = 0; // A paged view's position when the drag began.
    } press;
};

// The one engine of the process (set by the backend), for code that needs the frame loop itself.
Engine* TheEngine();
void SetTheEngine(Engine* engine);

} // namespace app
