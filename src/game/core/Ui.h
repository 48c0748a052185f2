// Ui.h — the scene graph: nodes, their components, templates, lookup by name and path, and tap events.
#pragma once

#include "game/core/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {
class Behaviour;
}

namespace ui {

struct Vec2 {
    float x = 0, y = 0;
};

// Colour channels are floats from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color FromBytes(int r, int g, int b, int a = 255)
    {
        return { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
    }
    bool operator==(const Color&) const = default;
};

// Screen rectangles are in reference pixels (720 x 1280), y growing downwards.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 Centre() const { return { x + w / 2, y + h / 2 }; }
};

// The component schema. Each component kind describes its fields once, in its Describe(v): the key that
// sets a field in a layout file, its key in the driver's node dump, whether a template copy carries it
// and whether the desktop's scene digest hashes it. The layout loader, Node::Clone, the dump's node
// writer and the scene digest all read these descriptions, so a field added to a kind and to its
// Describe is loaded, copied, dumped and redrawn everywhere at once. Only drawing is written per kind
// by hand. Events are not described: a copy starts with no subscribers.
namespace schema {
    enum Use : unsigned {
        Kept = 0, // Run-time state that a copy starts afresh.
        Copied = 1, // A template copy carries the value.
        Digested = 2, // A change of it redraws the desktop window.
        DumpUnlessEmpty = 4, // The dump leaves out an empty text.
    };
    inline constexpr unsigned Drawn = Copied | Digested;

    struct Field {
        std::string_view layout; // Key in the component's object of a layout file; empty: not in layouts.
        std::string_view dump; // Key in the node's dump entry; empty: not dumped.
        unsigned use = Copied;
    };

    // What a kind does with touches. A kind whose taking depends on its state (an image, by
    // raycastTarget) defines `bool TakesTouches() const` instead of the role.
    enum Role : unsigned {
        Passive = 0,
        TakesTouches = 1, // Is hit by touches (and blocks what lies under it).
        HandlesTaps = 2, // Receives the taps that hit it or its children.
        Scrolls = 4, // Receives drags and clips its children to its rectangle.
    };

    // The dump writes a node's keys in this order. Where two kinds on one node share a key, the kind
    // listed first in ui::Components wins (a button's `interactable` over a toggle's).
    inline constexpr std::string_view DumpOrder[]
        = { "interactable", "text", "picture", "color", "isOn", "value", "page" };
}

enum class Align { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };

// Placement against the parent, per axis: the edges sit at parent + anchor * parent size + offset.
// With anchorMin == anchorMax the node has a fixed size; otherwise it stretches with its parent.
struct RectTransform {
    Vec2 anchorMin { 0.5f, 0.5f };
    Vec2 anchorMax { 0.5f, 0.5f };
    Vec2 offsetMin { -50, -50 };
    Vec2 offsetMax { 50, 50 };
    Vec2 pivot { 0.5f, 0.5f }; // Scaling happens around this point.

    // Fixed-size placement: `pos` is the pivot's distance from the anchor point.
    void SetFixed(Vec2 anchor, Vec2 pos, Vec2 size);
    Vec2 Size(Vec2 parentSize) const;
};

struct Image {
    static constexpr std::string_view layoutKey = "image";
    static constexpr unsigned roles = schema::Passive;
    Color color;
    std::string picture; // Packaged picture name ("UI_Icon_SoundOn"), looked up under icons/ or by path.
    float cornerRadius = 0; // Rounded rectangle when > 0.
    bool ellipse = false;
    bool preserveAspect = true;
    bool raycastTarget = true; // Takes touches (blocks what lies under it).
    bool TakesTouches() const { return raycastTarget; }

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&Image::color, { "color", "color", Drawn });
        v.Field(&Image::picture, { "picture", "picture", Drawn | DumpUnlessEmpty });
        v.Field(&Image::cornerRadius, { "radius", "", Drawn });
        v.Field(&Image::ellipse, { "ellipse", "", Drawn });
        v.Field(&Image::preserveAspect, { "preserveAspect", "", Drawn });
        v.Field(&Image::raycastTarget, { "raycast", "", Copied });
    }
};

enum class FontStyle { Regular, Bold };

struct Label {
    static constexpr std::string_view layoutKey = "label";
    static constexpr unsigned roles = schema::Passive;
    std::string text; // May hold <b>...</b> markup.
    float size = 40;
    Color color { 0.1f, 0.1f, 0.15f, 1 };
    Align align = Align::Centre;
    bool wrap = true;
    FontStyle style = FontStyle::Regular; // Set in layouts by "bold": true or false.

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&Label::text, { "text", "text", Drawn });
        v.Field(&Label::size, { "size", "", Drawn });
        v.Field(&Label::color, { "color", "", Drawn });
        v.Field(&Label::align, { "align", "", Drawn });
        v.Field(&Label::wrap, { "wrap", "", Drawn });
        v.Field(&Label::style, { "bold", "", Drawn });
    }
};

class Node;

// A press that began on a button and moved further than a tap may: it lifts at Begin, follows the
// pointer with Move and ends with Drop where it is let go (a new press that cuts it short drops it with
// no target). Points are in reference pixels.
struct DragStep {
    enum class Phase { Begin, Move, Drop };
    Phase phase = Phase::Begin;
    Vec2 start; // Where the press began.
    Vec2 point; // Where the pointer is now.
    Node* target = nullptr; // Drop: the node a tap there would reach (see TapHandler), or null.
};

struct Button {
    static constexpr std::string_view layoutKey = "button";
    static constexpr unsigned roles = schema::TakesTouches | schema::HandlesTaps;
    bool interactable = true;
    std::string onTap; // Name of a controller operation, resolved at tap time up the tree.
    Event<Node*> onClick; // Raised with the button's node on every tap while interactable.
    // A button with a subscriber here can be dragged: a press on it that moves is no tap, and no scroll
    // or paged view under it scrolls.
    Event<const DragStep&> onDrag;
    Color disabledTint { 0.6f, 0.6f, 0.6f, 0.6f };

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&Button::interactable, { "interactable", "interactable", Drawn });
        v.Field(&Button::onTap, { "onTap", "", Copied });
        v.Field(&Button::disabledTint, { "disabledTint", "", Drawn });
    }
};

struct Toggle {
    static constexpr std::string_view layoutKey = "toggle";
    static constexpr unsigned roles = schema::TakesTouches | schema::HandlesTaps;
    bool isOn = false;
    bool interactable = true;
    std::string group; // Toggles of one group under one parent: turning one on turns the others off.
    std::string onChange; // Operation called after a tap changed the state.
    std::string graphic; // Child shown while on (for example "Checkmark").
    Event<Node*> onValueChanged;

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&Toggle::isOn, { "isOn", "isOn", Drawn });
        v.Field(&Toggle::interactable, { "interactable", "interactable", Copied });
        v.Field(&Toggle::group, { "group", "", Copied });
        v.Field(&Toggle::onChange, { "onChange", "", Copied });
        v.Field(&Toggle::graphic, { "graphic", "", Drawn });
    }
};

struct Slider {
    static constexpr std::string_view layoutKey = "slider";
    static constexpr unsigned roles = schema::TakesTouches;
    float value = 0, minValue = 0, maxValue = 1;
    bool interactable = true;
    Event<float> onValueChanged;

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&Slider::value, { "value", "value", Drawn });
        v.Field(&Slider::minValue, { "min", "", Drawn });
        v.Field(&Slider::maxValue, { "max", "", Drawn });
        v.Field(&Slider::interactable, { "interactable", "", Drawn });
    }
};

// A scrolling viewport over its child `content`. Offsets grow as the content moves left / up.
struct ScrollView {
    static constexpr std::string_view layoutKey = "scrollView";
    static constexpr unsigned roles = schema::TakesTouches | schema::Scrolls;
    bool horizontal = false;
    bool vertical = true;
    std::string content = "content";
    Vec2 offset;
    Vec2 velocity;

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&ScrollView::horizontal, { "horizontal", "", Copied });
        v.Field(&ScrollView::vertical, { "vertical", "", Copied });
        v.Field(&ScrollView::content, { "content", "", Copied });
        v.Field(&ScrollView::offset, { "", "", Copied });
        v.Field(&ScrollView::velocity, { "", "", Copied });
    }
};

// A horizontal viewport that shows one page (one child of `content`) at a time and snaps to pages.
struct PagedView {
    static constexpr std::string_view layoutKey = "pagedView";
    static constexpr unsigned roles = schema::TakesTouches | schema::Scrolls;
    std::string content = "content";
    int page = 0;
    int startingPage = 0; // A setting kept for whoever configures the view; opening does not use it.
    float offset = 0; // Current position in pages (1.5 is half way between pages 1 and 2), eased to `page`.
    bool dragging = false;
    Event<int> onPageChanged;

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&PagedView::content, { "content", "", Copied });
        v.Field(&PagedView::page, { "", "page", Copied });
        v.Field(&PagedView::startingPage, { "startingPage", "", Copied });
        v.Field(&PagedView::offset, { "", "", Kept }); // A copy rests at page 0 until laid out.
        v.Field(&PagedView::dragging, { "", "", Kept });
    }
};

struct LayoutGroup {
    static constexpr std::string_view layoutKey = "layout";
    static constexpr unsigned roles = schema::Passive;
    enum class Direction { Horizontal, Vertical } direction = Direction::Horizontal;
    float spacing = 0;
    float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    Align childAlignment = Align::Centre;
    bool fitContent = false; // Resize this node to its children along the direction (for scroll content).

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&LayoutGroup::direction, { "direction", "", Copied });
        v.Field(&LayoutGroup::spacing, { "spacing", "", Copied });
        v.Box(&LayoutGroup::padLeft, &LayoutGroup::padTop, &LayoutGroup::padRight, &LayoutGroup::padBottom,
            { "padding", "", Copied });
        v.Field(&LayoutGroup::childAlignment, { "align", "", Copied });
        v.Field(&LayoutGroup::fitContent, { "fit", "", Copied });
    }
};

struct GridLayout {
    static constexpr std::string_view layoutKey = "grid";
    static constexpr unsigned roles = schema::Passive;
    Vec2 cellSize { 100, 100 };
    Vec2 spacing;
    int columns = 0; // 0: as many as fit.
    float padLeft = 0, padRight = 0, padTop = 0, padBottom = 0;
    Align childAlignment = Align::TopLeft;
    bool fitContent = false;
    bool balance = false; // A short last row is placed by the alignment too, not from the left edge.

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&GridLayout::cellSize, { "cell", "", Copied });
        v.Field(&GridLayout::spacing, { "spacing", "", Copied });
        v.Field(&GridLayout::columns, { "columns", "", Copied });
        v.Box(&GridLayout::padLeft, &GridLayout::padTop, &GridLayout::padRight, &GridLayout::padBottom,
            { "padding", "", Copied });
        v.Field(&GridLayout::childAlignment, { "align", "", Copied });
        v.Field(&GridLayout::fitContent, { "fit", "", Copied });
        v.Field(&GridLayout::balance, { "balance", "", Copied });
    }
};

struct TouchGroup {
    static constexpr std::string_view layoutKey = "touchGroup";
    static constexpr unsigned roles = schema::Passive;
    bool blocksTouches = true; // false: the subtree lets touches pass to what lies under it.
    bool interactable = true;

    static void Describe(auto& v)
    {
        using namespace schema;
        v.Field(&TouchGroup::blocksTouches, { "blocksTouches", "", Copied });
        v.Field(&TouchGroup::interactable, { "interactable", "", Drawn });
    }
};

// A node of a screen. Nodes belong to their parent; raw pointers to nodes never own them and must not
// outlive their screen. Destroy() detaches at once and frees at the end of the frame.
class Node {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    std::uint64_t Id() const { return id; }

    Node* Parent() const { return parent; }
    std::size_t ChildCount() const { return children.size(); }
    Node* Child(std::size_t i) const { return i < children.size() ? children[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }

    bool ActiveSelf() const { return active; }
    bool ActiveInHierarchy() const;
    // Showing a node creates the controllers named in its subtree's layout and tells existing ones at
    // once (through the engine's hook); their first frame is the next frame.
    void SetActive(bool on);
    static inline void (*activationHook)(Node& changed) = nullptr;

    // Descendant (not this node) by exact name, depth-first in child order, shown or not.
    Node* Find(std::string_view childName);
    // Path of names below this node: "LevelBlockPanel/ImagesHL/imgWon". Each step is a direct child.
    Node* FindPath(std::string_view path);
    template <class C>
    C* Find(std::string_view childName)
    {
        Node* n = Find(childName);
        return n ? n->Get<C>() : nullptr;
    }
    template <class C>
    C* Get();

    Node* AddChild(std::unique_ptr<Node> child, int index = -1);
    // Moves this node under another parent (at the end, or at index), keeping its own settings.
    void SetParent(Node* newParent, int index = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // Detaches this node now (it is no longer found, drawn or counted) and frees it at the end of the
    // frame; routines of its controllers stop at once.
    void Destroy();
    // Frees every node destroyed so far; the frame loop calls this at the end of each frame.
    static void FlushDestroyed();

    // A deep copy of this subtree with fresh identity and without controllers; marked as a template
    // copy. The copy keeps the template's shown state (templates are usually hidden).
    std::unique_ptr<Node> Clone() const;
    // Clones `templ` under `parent` and returns the copy.
    static Node* Instantiate(const Node& templ, Node& parent);
    bool IsTemplateCopy() const { return templateCopy; }

    // Controllers (behaviours) attached to this node; they live and die with it.
    platform::Behaviour* AddBehaviour(std::unique_ptr<platform::Behaviour> b);
    const std::vector<std::unique_ptr<platform::Behaviour>>& Behaviours() const { return behaviours; }
    template <class B>
    B* GetBehaviour();
    // Behaviour type named in the layout; created when the node is first shown.
    std::string pendingBehaviour;

    float scale = 1;
    // A passing motion's scale of this subtree (around the pivot) and opacity of this node's own look:
    // layout and drawing use them, the dump and copies do not, so a panel easing in reads the same to
    // the game and the driver.
    float motionScale = 1;
    float motionAlpha = 1;
    bool motionOnTop = false; // Drawn after the rest of its tree (a tile in flight over other rows).
    RectTransform rect;
    std::optional<Image> image;
    std::optional<Label> label;
    std::optional<Button> button;
    std::optional<Toggle> toggle;
    std::optional<Slider> slider;
    std::optional<ScrollView> scrollView;
    std::optional<PagedView> pagedView;
    std::optional<LayoutGroup> layoutGroup;
    std::optional<GridLayout> gridLayout;
    std::optional<TouchGroup> touchGroup;

    // Set by layout: the node's rectangle on screen (after scale), in reference pixels.
    Rect worldRect;
    float worldScale = 1;
    bool clipsChildren() const;

private:
    void CopyInto(Node& target) const;
    std::string name;
    std::uint64_t id;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<platform::Behaviour>> behaviours;
    bool active = true;
    bool templateCopy = false;
};

// Every component kind, by the node member that holds it. The order is the order in which kinds are
// dumped, digested and copied; a new kind is added here, after its struct and its Node member.
inline constexpr std::tuple Components { &Node::image, &Node::label, &Node::button, &Node::touchGroup,
    &Node::toggle, &Node::slider, &Node::scrollView, &Node::pagedView, &Node::layoutGroup,
    &Node::gridLayout };

// The kind a member of Components holds (Image for &Node::image).
template <class Member>
using KindOf =
    typename std::remove_cvref_t<decltype(std::declval<Node&>().*std::declval<Member>())>::value_type;

// Calls f(member) for every kind in Components, present on a node or not.
template <class F>
void ForEachKind(F&& f)
{
    std::apply([&](auto... member) { (f(member), ...); }, Components);
}

// Calls f(component) for each component `node` has, in Components order.
template <class N, class F>
void ForEachComponent(N& node, F&& f)
{
    ForEachKind([&](auto member) {
        if (auto& slot = node.*member)
            f(*slot);
    });
}

// Whether one of the node's components has the role (schema::Role).
inline bool HasRole(const Node& node, unsigned role)
{
    bool found = false;
    ForEachComponent(
        node, [&](const auto& c) { found = found || (std::remove_cvref_t<decltype(c)>::roles & role); });
    return found;
}

// Whether a touch at the node stops there (see schema::Role).
inline bool TakesTouches(const Node& node)
{
    bool takes = false;
    ForEachComponent(node, [&](const auto& c) {
        if constexpr (requires { c.TakesTouches(); })
            takes = takes || c.TakesTouches();
        else
            takes = takes || (std::remove_cvref_t<decltype(c)>::roles & schema::TakesTouches);
    });
    return takes;
}

inline bool Node::clipsChildren() const { return HasRole(*this, schema::Scrolls); }

template <class C>

C* Node::Get()
{
    auto& slot = this->*std::get<std::optional<C> Node::*>(Components);
    return slot ? &*slot : nullptr;
}
template <>
inline Node* Node::Get<Node>() { return this; }

template <class B>

B* Node::GetBehaviour()
{
    for (auto& b : behaviours)
        if (auto* typed = dynamic_cast<B*>(b.get()))
            return typed;
    return nullptr;
}

// Layout: computes worldRect of a subtree inside `area` (layout groups and grids place their children).
void LayoutTree(Node& root, Rect area);

// Pages of a paged view: helpers over its content node.
Node* PagedContent(Node& pagedViewNode);
int PageCount(Node& pagedViewNode);
void GoToPage(Node& pagedViewNode, int page, bool animate = true);

} // namespace ui

namespace ui {

// Touches. The topmost shown node under the point that takes touches (a raycast image, a button, a
// toggle, a slider, a scroll or paged view), not inside a group that lets touches pass; null if none.
Node* HitTest(Node& root, Vec2 point);
// The node that handles a tap that hit `hit`: the nearest of it and its ancestors with a button or
// toggle, or null (the touch is taken and does nothing).
Node* TapHandler(Node* hit);
// The nearest of `hit` and its ancestors with a scroll or paged view, for drags.
Node* DragHandler(Node* hit);
// Whether buttons under `node` take taps (no TouchGroup above it switched off).
bool GroupsInteractable(const Node& node);

} // namespace ui
