// Engine.cpp — one frame in the game's order, screen loading, controllers and touch delivery.
#include "engine/Engine.h"

#include "engine/Backend.h"
#include "engine/LayoutLoader.h"
#include "game/core/Behaviour.h"
#include "game/core/GameTime.h"
#include "game/core/Input.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/System.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
    // Null until SetTheEngine is called; constructing an Engine does not set it. The activation
    // hook reaches the engine through this pointer, so showing or hiding a node has no effect on
    // controllers before that call.
    Engine* theEngine = nullptr;
    // Controllers created while a screen is being built start on that same frame.
    bool loadingScreen = false;

    // A finger that moves further than this (reference pixels) drags instead of tapping.
    constexpr float DragThreshold = 12;

    // Gathers parents before children, hidden nodes included, so the result is in tree order.
    // Callers walk this copied list, so a controller that creates or shows others while it runs
    // does not disturb the walk; they must test the destroyed flag themselves, since it can be set
    // after the list was made.
    void CollectBehaviours(ui::Node& node, std::vector<platform::Behaviour*>& out)
    {
        for (auto& b : node.Behaviours())
            if (!b->destroyed)
                out.push_back(b.get());
        for (auto& c : node.Children())
            CollectBehaviours(*c, out);
    }

    // Presses and taps keep ids instead of node pointers and come back here to learn whether the
    // node still exists; null means it is gone from this tree.
    ui::Node* FindById(ui::Node& node, std::uint64_t id)
    {
        if (node.Id() == id)
            return &node;
        for (auto& c : node.Children())
            if (ui::Node* found = FindById(*c, id))
                return found;
        return nullptr;
    }

    // Creates the controllers named in the layout once their node is shown, and tells shown / hidden
    // changes to those that exist.
    void SyncBehaviours(ui::Node& node, bool parentShown)
    {
        bool shown = parentShown && node.ActiveSelf();
        if (shown && !node.pendingBehaviour.empty() && !node.IsTemplateCopy()) {
            // The name is taken out of the node before the controller is created, so a second pass
            // over the same node, even one started from inside Awake, cannot create it twice.
            std::string type = std::move(node.pendingBehaviour);
            node.pendingBehaviour.clear();
            if (auto b = platform::BehaviourRegistry::Create(type)) {
                auto* raw = node.AddBehaviour(std::move(b));
                // RunFrame holds back Start while awakeFrame equals the current frame. The -1
                // given during a screen load matches no frame, so those controllers start in the
                // frame that loads them, while one shown later waits for the next frame.
                raw->awakeFrame = loadingScreen ? -1 : platform::GameTime::FrameCount();
                raw->Awake();
            } else
                platform::Log::Warn("Layout: node '" + node.Name() + "' names an unknown controller '" + type
                    + "'; it has no behaviour");
        }
        // Walks by index and reads the size again each time, because OnEnable and OnDisable may
        // add controllers or show other nodes.
        for (std::size_t i = 0; i < node.Behaviours().size(); ++i) {
            auto* b = node.Behaviours()[i].get();
            if (b->destroyed || b->enabledState == shown)
                continue;
            // Stored before the callback: if OnEnable or OnDisable changes a node and the hook
            // brings this pass back here, the state already matches and the callback is not
            // repeated.
            b->enabledState = shown;
            if (shown)
                b->OnEnable();
            else
                b->OnDisable();
        }
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            SyncBehaviours(*node.Child(i), shown);
    }

    bool ShownBehaviour(const platform::Behaviour& b) { return !b.destroyed && b.enabledState; }

    bool AnimateNode(ui::Node& node, double dt)
    {
        bool moving = false;
        if (!node.ActiveSelf())
            return false;
        if (node.pagedView && !node.pagedView->dragging) {
            auto& pv = *node.pagedView;
            float target = float(pv.page);
            float diff = target - pv.offset;
            if (std::fabs(diff) > 0.001f) {
                // Ease towards the page: about 90 % of the way in 0.15 s.
                float k = 1 - float(std::exp(-15.0 * dt));
                // The exponential makes the easing independent of the frame rate: two steps of
                // half the time cover the same distance as one whole step. From page 0 to page 1
                // at dt = 1/60, k is about 0.22, so the offset goes to 0.22 and then to about
                // 0.39.
                pv.offset += diff * k;
                if (std::fabs(target - pv.offset) <= 0.001f)
                    pv.offset = target;
                moving = true;
            } else
                pv.offset = target;
        }
        // The recursive call stands on the left of the "or" so that it runs for each child; the
        // other way round, one moving child would freeze the siblings after it.
        for (auto& c : node.Children())
            moving = AnimateNode(*c, dt) || moving;
        return moving;
    }

    // Uses the same 0.001 limit as AnimateNode, so a view that has come to rest there is not
    // reported as moving here. Hidden nodes are skipped in both.
    bool NodeAnimating(const ui::Node& node)
    {
        if (!node.ActiveSelf())
            return false;
        if (node.pagedView && (node.pagedView->dragging || std::fabs(node.pagedView->offset - float(node.pagedView->page)) > 0.001f))
            return true;
        for (auto& c : node.Children())
            if (NodeAnimating(*c))
                return true;
        return false;
    }
}

Engine* TheEngine() { return theEngine; }
void SetTheEngine(Engine* engine) { theEngine = engine; }

Engine::Engine()
    : overlayRoot(std::make_unique<ui::Node>("overlays"))
{
    // The hook is one static for all nodes, and it looks the engine up when it is called instead
    // of capturing this one. It makes controllers react at the moment a node is shown or hidden,
    // without waiting for ActivateBehaviours.
    ui::Node::activationHook = [](ui::Node& changed) {
        // Only nodes of the live trees: a node being built or copied has no controllers yet.
        Engine* e = TheEngine();
        if (!e)
            return;
        ui::Node* top = &changed;
        while (top->Parent())
            top = top->Parent();
        if (top != e->Root() && top != &e->OverlayRoot())
            return;
        bool parentShown = !changed.Parent() || changed.Parent()->ActiveInHierarchy();
        SyncBehaviours(changed, parentShown);
    };
}

// May run twice, since the destructor calls it again: what is already gone is skipped. The overlay
// root itself stays, because Layout, Animate and the pointer code dereference it without a check.
void Engine::Shutdown()
{
    // Controllers first (they may touch the overlays), then the app-wide objects.
    screenRoot.reset();
    ui::Node::FlushDestroyed();
    appObjects.clear();
    if (overlayRoot) {
        // Relies on Destroy taking the child out of its parent at once; if it stayed listed until
        // the flush, this loop would not end.
        while (overlayRoot->ChildCount() > 0)
            overlayRoot->Child(0)->Destroy();
    }
    ui::Node::FlushDestroyed();
}

Engine::~Engine()
{
    Shutdown();
    overlayRoot.reset();
    if (theEngine == this)
        theEngine = nullptr;
    ui::Node::activationHook = nullptr;
}

// Only records the request, so a controller may call it in the middle of its own Update without
// losing its screen under its feet. A second call before the load happens replaces the first name.
void Engine::Load(std::string_view name)
{
    pendingLoad = std::string(name);
    hasPendingLoad = true;
}

platform::AppObject* Engine::AddAppObject(std::unique_ptr<platform::AppObject> object)
{
    appObjects.push_back(std::move(object));
    return appObjects.back().get();
}

bool Engine::IsStopped() const
{
    auto* system = platform::Current().system;
    // True when the game has to stop while unfocused; without a system service it stops.
    bool background = system ? !system->RunsInBackground() : true;
    return !focus && background;
}

void Engine::LoadPending()
{
    // Cleared before anything else runs, so a Load called from onScreenLoaded or from a
    // controller's Awake stays pending for a later frame instead of being wiped out.
    hasPendingLoad = false;
    std::string name = std::move(pendingLoad);
    pendingLoad.clear();
    // End the old screen: its controllers, nodes and routines are destroyed and never run again.
    if (screenRoot) {
        std::vector<platform::Behaviour*> old;
        CollectBehaviours(*screenRoot, old);
        // All old controllers are flagged and their routines stopped before the tree is torn down,
        // so code that runs during the teardown already finds them marked as destroyed.
        for (auto* b : old) {
            b->destroyed = true;
            b->StopAllRoutines();
        }
        screenRoot.reset();
        ui::Node::FlushDestroyed();
    }
    auto loaded = LoadScreenLayout(name);
    if (!loaded) {
        platform::Log::Warn("Screens: cannot load screen '" + name + "'; the screen is empty");
        // An empty root keeps the name asked for, so the code after it can use screenRoot without
        // a check.
        screenRoot = std::make_unique<ui::Node>(name);
    } else
        screenRoot = std::move(loaded);
    screenName = name;
    // Runs when the new tree is in place but before its controllers are created.
    if (onScreenLoaded)
        onScreenLoaded(screenName);
    // The screen's own controller is created now (its creation step); others when first shown.
    loadingScreen = true;
    SyncBehaviours(*screenRoot, true);
    loadingScreen = false;
}

void Engine::ActivateBehaviours()
{
    if (screenRoot)
        SyncBehaviours(*screenRoot, true);
}

std::vector<platform::Behaviour*> Engine::ScreenBehaviours() const
{
    std::vector<platform::Behaviour*> out;
    if (screenRoot)
        CollectBehaviours(*screenRoot, out);
    return out;
}

// Input and focus changes are posted by the backend and take effect here, before the controllers
// run, so an Update sees the input that arrived since the last frame. Controllers run next, then
// their routines, then animation and layout, so what is drawn includes the changes made by both.
void Engine::RunFrame(double dt, bool simulatedClock)
{
    if (ended)
        return;
    // Read once for the whole frame. When focus returns, the change arrives through the posted
    // work below, which runs even while stopped; that frame still ends early and the next one runs
    // in full.
    bool stopped = IsStopped();
    // Only a load requested before this frame began takes effect in it.
    bool loadNow = hasPendingLoad;
    platform::Input::BeginFrame();
    if (!stopped) {
        // 1. Clocks.
        platform::GameTime::BeginFrame();
        // The simulated clock moves by a fixed tick whatever dt is; Animate further down still
        // uses dt.
        if (simulatedClock)
            platform::GameTime::AdvanceTick(60);
        else
            platform::GameTime::Advance(dt);
    }
    // 2. Everything that arrived since the last frame, in arrival order.
    Layout();
    // Layout has just run, so posted pointer events are tested against the current positions.
    platform::RunPostedWork();
    if (stopped || ended) {
        ui::Node::FlushDestroyed();
        return;
    }
    // 3. A requested screen load.
    if (loadNow && hasPendingLoad)
        LoadPending();
    // 4. Controllers: the screen's in tree order (the screen's own first), then the app-wide objects.
    ActivateBehaviours();
    for (auto* b : ScreenBehaviours()) {
        if (!ShownBehaviour(*b))
            continue;
        if (!b->started) {
            if (b->awakeFrame == platform::GameTime::FrameCount())
                continue; // Shown during this frame: its first frame is the next one.
            b->started = true;
            b->Start();
            // FocusChanged passes over controllers that have not started, so each learns the
            // current state here, right after Start. Start may have destroyed it, hence the check.
            if (!b->destroyed)
                b->OnApplicationFocus(focus);
        } else
            b->Update();
        // The remaining controllers are not run once the game has ended, but the rest of this
        // frame is still carried out.
        if (ended)
            break;
    }
    for (std::size_t i = 0; i < appObjects.size(); ++i) {
        auto& o = appObjects[i];
        if (!o->started) {
            o->started = true;
            o->Start();
            o->OnApplicationFocus(focus);
        } else
            o->Update();
    }
    // 5. Routines whose wait is over.
    for (auto* b : ScreenBehaviours())
        if (ShownBehaviour(*b))
            b->ResumeRoutines();
    for (std::size_t i = 0; i < appObjects.size(); ++i)
        appObjects[i]->ResumeRoutines();
    // 6. Animation and layout; the backend draws.
    Animate(dt);
    Layout();
    ui::Node::FlushDestroyed();
}

void Engine::Animate(double dt)
{
    if (screenRoot)
        AnimateNode(*screenRoot, dt);
    AnimateNode(*overlayRoot, dt);
}

bool Engine::IsAnimating() const
{
    return press.dragging || (screenRoot && NodeAnimating(*screenRoot)) || NodeAnimating(*overlayRoot);
}

// Returns the earliest deadline among shown controllers and app-wide objects, or -1 when none has
// one: answers of -1, 2.5 and 1.0 give 1.0. Each owner asked also receives frameWaits by
// reference; it is not reset here, so the caller sets its starting value.
double Engine::NextDeadline(bool& frameWaits) const
{
    double best = -1;
    auto consider = [&](const platform::RoutineOwner& owner) {
        double d = owner.NextDeadline(frameWaits);
        if (d >= 0 && (best < 0 || d < best))
            best = d;
    };
    for (auto* b : ScreenBehaviours())
        if (ShownBehaviour(*b))
            consider(*b);
    for (auto& o : appObjects)
        consider(*o);
    return best;
}

double Engine::NextWake() const
{
    double best = -1;
    for (auto& o : appObjects)
        if (double d = o->NextWake(); d >= 0 && (best < 0 || d < best))
            best = d;
    return best;
}

void Engine::Layout()
{
    ui::Rect area { 0, 0, ReferenceWidth, ReferenceHeight };
    if (screenRoot)
        ui::LayoutTree(*screenRoot, area);
    ui::LayoutTree(*overlayRoot, area);
}

// A text with a slash is looked up as a path, any other as a name. The screen is searched before
// the overlays, the reverse of the order used for touches.
ui::Node* Engine::FindNode(std::string_view nameOrPath) const
{
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (ui::Node* root : { screenRoot.get(), overlayRoot.get() }) {
        if (!root)
            continue;
        ui::Node* n = isPath ? root->FindPath(nameOrPath) : root->Find(nameOrPath);
        if (n)
            return n;
    }
    return nullptr;
}

// Pointer events are queued, not handled on the spot, so they keep their order among keys and
// focus changes and reach the controllers at a fixed point of the frame.
void Engine::PointerDown(ui::Vec2 p)
{
    platform::PostToMainThread([this, p] { HandlePointerDown(p); });
}
void Engine::PointerMove(ui::Vec2 p)
{
    platform::PostToMainThread([this, p] { HandlePointerMove(p); });
}
void Engine::PointerUp(ui::Vec2 p)
{
    platform::PostToMainThread([this, p] { HandlePointerUp(p); });
}
void Engine::KeyDown(int key)
{
    platform::PostToMainThread([key] { platform::Input::Press(static_cast<platform::Key>(key)); });
}
void Engine::KeyUp(int key)
{
    platform::PostToMainThread([key] { platform::Input::Release(static_cast<platform::Key>(key)); });
}
void Engine::LetterDown(char letter)
{
    platform::PostToMainThread([letter] { platform::Input::LetterDown(letter); });
}
void Engine::LetterUp(char letter)
{
    platform::PostToMainThread([letter] { platform::Input::LetterUp(letter); });
}

void Engine::FocusChanged(bool hasFocus)
{
    platform::PostToMainThread([this, hasFocus] {
        // A repeated report of the same state is dropped, so controllers hear real changes only.
        // Hidden controllers are told too, provided they have started.
        if (focus == hasFocus)
            return;
        focus = hasFocus;
        platform::Input::SetFocus(hasFocus);
        for (auto* b : ScreenBehaviours())
            if (b->started && !b->destroyed)
                b->OnApplicationFocus(hasFocus);
        for (auto& o : appObjects)
            if (o->started)
                o->OnApplicationFocus(hasFocus);
    });
}

namespace {
    // Overlays lie above the screen: the screen is tested only where no overlay is hit.
    ui::Node* HitAll(ui::Node* screen, ui::Node& overlays, ui::Vec2 p)
    {
        if (ui::Node* hit = ui::HitTest(overlays, p))
            return hit;
        return screen ? ui::HitTest(*screen, p) : nullptr;
    }
}

void Engine::HandlePointerDown(ui::Vec2 p)
{
    // Work posted earlier in the same frame may have moved or shown nodes, so positions are
    // refreshed before the hit test.
    Layout();
    ui::Node* hit = HitAll(screenRoot.get(), *overlayRoot, p);
    ui::Node* handler = ui::TapHandler(hit);
    ui::Node* drag = ui::DragHandler(hit);
    // A press that cuts a drag short (a second pointer, an up that never came) drops what it held.
    if (press.lifts && press.dragging)
        RaiseDrag(ui::DragStep::Phase::Drop, press.last);
    // Reset after the drop above, because RaiseDrag reads the source and the starting point from
    // the old press.
    press = {};
    press.down = true;
    press.handlerId = handler ? handler->Id() : 0;
    // A press lifts its button only when something subscribes to onDrag and the button can be
    // used. Such a press gets no dragId, so a liftable button inside a scroll view is dragged
    // itself and the view stays still.
    press.lifts = handler && handler->button && handler->button->interactable
        && handler->button->onDrag.SubscriberCount() > 0 && ui::GroupsInteractable(*handler);
    press.dragId = drag && !press.lifts ? drag->Id() : 0;
    press.start = press.last = p;
}

// Finds the source by id for each step, since a subscriber may have destroyed it during an earlier
// one; false means that there was no button left to tell.
bool Engine::RaiseDrag(ui::DragStep::Phase phase, ui::Vec2 p, ui::Node* target)
{
    ui::Node* source = screenRoot ? FindById(*screenRoot, press.handlerId) : nullptr;
    if (!source)
        source = FindById(*overlayRoot, press.handlerId);
    if (!source || !source->button)
        return false;
    source->button->onDrag.Raise(ui::DragStep { phase, press.start, p, target });
    return true;
}

void Engine::HandlePointerMove(ui::Vec2 p)
{
    if (!press.down)
        return;
    if (press.lifts) {
        // The distance is measured from the start of the press and must exceed the threshold: from
        // (100, 100), a move to (107, 109) is about 11.4 away and still a tap, (109, 109) is about
        // 12.7 and begins a drag. The event that begins it raises Begin without a Move.
        if (!press.dragging && std::hypot(p.x - press.start.x, p.y - press.start.y) > DragThreshold) {
            press.dragging = true;
            RaiseDrag(ui::DragStep::Phase::Begin, p);
        } else if (press.dragging)
            RaiseDrag(ui::DragStep::Phase::Move, p);
        press.last = p;
        return;
    }
    ui::Node* drag = nullptr;
    if (press.dragId) {
        if (screenRoot)
            drag = FindById(*screenRoot, press.dragId);
        if (!drag)
            drag = FindById(*overlayRoot, press.dragId);
    }
    float dx = p.x - press.start.x, dy = p.y - press.start.y;
    if (!press.dragging && drag && std::hypot(dx, dy) > DragThreshold) {
        press.dragging = true;
        if (drag->pagedView)
            press.pageOffsetAtStart = drag->pagedView->offset;
    }
    if (press.dragging && drag) {
        // Uses the step since the last event, not the way from the start. For a press at x = 100
        // that moves to 108 and then 115, the drag begins at 115 and the view moves by 7, not 15,
        // so it does not jump.
        float mx = p.x - press.last.x, my = p.y - press.last.y;
        float scale = drag->worldScale > 0 ? drag->worldScale : 1;
        if (drag->pagedView) {
            float width = drag->worldRect.w / scale;
            drag->pagedView->dragging = true;
            if (width > 0) {
                int pages = ui::PageCount(*drag);
                // The offset counts pages, so the step is divided by the width: 54 pixels to the
                // left on a view 540 wide adds 0.1. The finger can pull 0.3 of a page past either
                // end, which for three pages gives -0.3 to 2.3.
                drag->pagedView->offset
                    = std::clamp(drag->pagedView->offset - mx / scale / width, -0.3f, std::max(0, pages - 1) + 0.3f);
            }
        } else if (drag->scrollView) {
            auto& sv = *drag->scrollView;
            ui::Node* content = drag->FindPath(sv.content);
            if (sv.horizontal)
                sv.offset.x -= mx / scale;
            if (sv.vertical)
                sv.offset.y -= my / scale;
            if (content) {
                // The range is what the content has beyond the view, in the view's own units:
                // content 1500 high in a view of 1000 at scale 2 scrolls from 0 to 250. Content
                // smaller than the view gives 0 and cannot scroll.
                float maxX = std::max(0.0f, (content->worldRect.w - drag->worldRect.w) / scale);
                float maxY = std::max(0.0f, (content->worldRect.h - drag->worldRect.h) / scale);
                sv.offset.x = std::clamp(sv.offset.x, 0.0f, maxX);
                sv.offset.y = std::clamp(sv.offset.y, 0.0f, maxY);
            }
        }
    }
    press.last = p;
}

void Engine::HandlePointerUp(ui::Vec2 p)
{
    if (!press.down)
        return;
    // The release may be at a place no move event reported; treating it as a move first lets a
    // quick swipe still count as a drag.
    HandlePointerMove(p);
    if (press.lifts && press.dragging) {
        // Dropped where a tap would land: on what lies under the pointer, not on the dragged button.
        Layout();
        ui::Node* target = ui::TapHandler(HitAll(screenRoot.get(), *overlayRoot, p));
        RaiseDrag(ui::DragStep::Phase::Drop, p, target);
        press = {};
        return;
    }
    // The press is cleared before anything is delivered, so code run by the tap finds no press in
    // progress. The copy keeps what the rest of this method needs.
    Press done = press;
    press = {};
    if (done.dragging) {
        ui::Node* drag = nullptr;
        if (screenRoot)
            drag = FindById(*screenRoot, done.dragId);
        if (!drag)
            drag = FindById(*overlayRoot, done.dragId);
        if (drag && drag->pagedView) {
            // Snap to a whole page: a swipe of a fifth of a page turns it. The swipe is measured from
            // where the view stood when it began, which may still be easing towards the last page.
            auto& pv = *drag->pagedView;
            pv.dragging = false;
            float moved = pv.offset - done.pageOffsetAtStart;
            // A swipe that begins at 1.96, while easing to page 2, counts from page 2. Moving by
            // 0.15 goes back to it, 0.25 rounds to 0 but is raised to one page, and 1.6 turns two
            // pages.
            int target = int(std::lround(done.pageOffsetAtStart));
            if (moved > 0.2f)
                target += std::max(1, int(std::lround(moved)));
            else if (moved < -0.2f)
                target -= std::max(1, int(std::lround(-moved)));
            ui::GoToPage(*drag, target);
        }
        // A drag is not also a tap, even when it ends on the button where it began.
        return;
    }
    Layout();
    // The tap counts only when the release finds the same handler as the press did, so sliding off
    // a button before letting go cancels it.
    ui::Node* handler = ui::TapHandler(HitAll(screenRoot.get(), *overlayRoot, p));
    if (handler && handler->Id() == done.handlerId)
        DeliverTap(*handler);
}

namespace {
    // The nearest controller that knows the operation wins, starting at the node and climbing
    // through its parents, so a panel's controller can take a name before the screen's own does.
    const platform::Behaviour::Operation* ResolveOperation(ui::Node& from, std::string_view op)
    {
        for (ui::Node* n = &from; n; n = n->Parent())
            for (auto& b : n->Behaviours())
                if (!b->destroyed)
                    if (auto* found = b->FindOperation(op))
                        return found;
        return nullptr;
    }

    void CallOperation(ui::Node& node, const std::string& op)
    {
        if (op.empty())
            return;
        if (auto* found = ResolveOperation(node, op)) {
            auto copy = *found; // The controller may rebind while it runs.
            copy();
        } else
            platform::Log::Warn("Layout: '" + node.Name() + "' calls unknown operation '" + op + "'; the tap does nothing");
    }
}

void Engine::DeliverTap(ui::Node& handler)
{
    if (!ui::GroupsInteractable(handler))
        return;
    if (handler.button) {
        if (!handler.button->interactable)
            return;
        // Copied before the event is raised, since its handlers may destroy the node that holds
        // them.
        std::string op = handler.button->onTap;
        std::uint64_t id = handler.Id();
        handler.button->onClick.Raise(&handler);
        // The click handler may have destroyed the node: find it again before calling its operation.
        ui::Node* still = screenRoot ? FindById(*screenRoot, id) : nullptr;
        if (!still)
            still = FindById(*overlayRoot, id);
        if (still)
            CallOperation(*still, op);
        return;
    }
    if (handler.toggle) {
        auto& t = *handler.toggle;
        if (!t.interactable)
            return;
        if (!t.group.empty() && handler.Parent()) {
            if (t.isOn)
                return; // In a group the one that is on stays on.
            // Within a group the sibling that was on goes off first and reports it, so its
            // subscribers run while neither is on. Only toggles under the same parent count as the
            // group, and the sibling's onChange operation is not called, just its event.
            for (auto& sibling : handler.Parent()->Children())
                if (sibling.get() != &handler && sibling->toggle && sibling->toggle->group == t.group
                    && sibling->toggle->isOn) {
                    sibling->toggle->isOn = false;
                    sibling->toggle->onValueChanged.Raise(sibling.get());
                }
            t.isOn = true;
        } else
            t.isOn = !t.isOn;
        std::string op = t.onChange;
        t.onValueChanged.Raise(&handler);
        CallOperation(handler, op);
    }
}

void LaunchAndOpen(Engine& engine, const GameEntry& game, const StartScreen& start)
{
    // The game's objects must exist before prepareOpen sets its statics, and both come before
    // Load. Load only records the name, so the screen itself appears in the first running frame;
    // the splash screen is opened without prepareOpen.
    if (game.launch)
        game.launch();
    if (!start.screen.empty()) {
        if (game.prepareOpen)
            game.prepareOpen(start.screen, start.level);
        engine.Load(start.screen);
    } else
        engine.Load("Splash");
}

} // namespace app
