// Ui.cpp — the scene graph: tree edits, lookups, template copies and deferred destruction.
#include "game/core/Ui.h"

#include "game/core/Behaviour.h"

#include <algorithm>

namespace ui {

namespace {
    std::uint64_t nextNodeId = 1;
    // Nodes that Destroy has taken out of the tree, kept allocated until FlushDestroyed so that
    // code still running on them does not lose its object.
    std::vector<std::unique_ptr<Node>>& Graveyard()
    {
        static std::vector<std::unique_ptr<Node>> graveyard;
        return graveyard;
    }

    void StopBehaviours(Node& node)
    {
        for (auto& b : node.Behaviours()) {
            // The flag is set before the routines stop, and it makes a repeated Destroy, or one on
            // an ancestor, skip behaviours already dealt with.
            if (!b->destroyed) {
                b->destroyed = true;
                b->StopAllRoutines();
            }
        }
        for (auto& child : node.Children())
            StopBehaviours(*child);
    }

    // A template copy's component: the fields its kind marks Copied; events start with no subscribers.
    template <class C> struct Copier {
        const C& from;
        C& to;
        template <class T> void Field(T C::*member, schema::Field f)
        {
            // A field without the Copied bit keeps the value the new component was constructed
            // with.
            if (f.use & schema::Copied)
                to.*member = from.*member;
        }
        void Box(float C::*l, float C::*t, float C::*r, float C::*b, schema::Field f)
        {
            for (auto m : { l, t, r, b })
                Field(m, f);
        }
    };

    template <class C> void CopyComponent(const C& from, C& to)
    {
        Copier<C> copier { from, to };
        C::Describe(copier);
    }
}

// Uses the current pivot, so set that first. With pivot (0.5, 0.5), pos (10, 20) and size (100,
// 40) the offsets become (-40, 0) and (60, 40). Equal anchors make the size independent of the
// parent.
void RectTransform::SetFixed(Vec2 anchor, Vec2 pos, Vec2 size)
{
    anchorMin = anchorMax = anchor;
    offsetMin = { pos.x - pivot.x * size.x, pos.y - pivot.y * size.y };
    offsetMax = { pos.x + (1 - pivot.x) * size.x, pos.y + (1 - pivot.y) * size.y };
}

// The anchors' share of the parent plus the difference of the offsets: anchors 0 to 1 with offsets
// 10 and -10 in a parent 200 wide give 180.
Vec2 RectTransform::Size(Vec2 parentSize) const
{
    return { (anchorMax.x - anchorMin.x) * parentSize.x + offsetMax.x - offsetMin.x,
        (anchorMax.y - anchorMin.y) * parentSize.y + offsetMax.y - offsetMin.y };
}

Node::Node(std::string n)
    : name(std::move(n))
    , id(nextNodeId++)
{
}

Node::~Node() = default;

bool Node::ActiveInHierarchy() const
{
    for (const Node* n = this; n; n = n->parent)
        if (!n->active)
            return false;
    return true;
}

void Node::SetActive(bool on)
{
    if (active == on)
        return;
    // Changed before the hook runs, so the hook sees the new state. It is called for this node
    // only, not for its descendants.
    active = on;
    if (activationHook)
        activationHook(*this);
}

// Depth first: a match deep inside an earlier child wins over a direct child that comes later.
// Inactive nodes are found too.
Node* Node::Find(std::string_view childName)
{
    for (auto& child : children) {
        if (child->name == childName)
            return child.get();
        if (Node* found = child->Find(childName))
            return found;
    }
    return nullptr;
}

// Each step looks at direct children only and follows the first with that name, without
// backtracking to a namesake. An empty path returns this node.
Node* Node::FindPath(std::string_view path)
{
    Node* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        Node* next = nullptr;
        for (auto& child : current->children)
            if (child->name == step) {
                next = child.get();
                break;
            }
        current = next;
    }
    return current;
}

Node* Node::AddChild(std::unique_ptr<Node> child, int index)
{
    Node* raw = child.get();
    raw->parent = this;
    // A negative index, or one at or past the end, appends.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        children.push_back(std::move(child));
    else
        children.insert(children.begin() + index, std::move(child));
    return raw;
}

void Node::SetParent(Node* newParent, int index)
{
    if (!parent || !newParent)
        return;
    // Refuse to move a node under itself.
    for (Node* n = newParent; n; n = n->parent)
        if (n == this)
            return;
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Taken out before it is inserted, so within the same parent `index` counts the list without
    // this node: moving A of A, B, C to index 1 gives B, A, C.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    newParent->AddChild(std::move(self), index);
}

int Node::SiblingIndex() const
{
    if (!parent)
        return 0;
    auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index)
{
    if (!parent)
        return;
    auto& siblings = parent->children;
    int from = SiblingIndex();
    int last = static_cast<int>(siblings.size()) - 1;
    int to = index < 0 || index > last ? last : index;
    if (from == to)
        return;
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    // `to` is the final position: moving A of A, B, C, D to 2 leaves B, C, D after the erase and
    // then gives B, C, A, D.
    siblings.insert(siblings.begin() + to, std::move(self));
}

// Behaviours stop and the node leaves the tree at once; only the freeing waits for FlushDestroyed.
// On a node without a parent only the behaviours are stopped.
void Node::Destroy()
{
    StopBehaviours(*this);
    if (!parent)
        return; // A root is freed by its owner.
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    if (it == siblings.end())
        return;
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    // With no parent, a second Destroy returns early and cannot queue the node twice.
    self->parent = nullptr;
    Graveyard().push_back(std::move(self));
}

void Node::FlushDestroyed()
{
    // Freeing may destroy behaviours whose destructors destroy more nodes: loop until empty.
    while (!Graveyard().empty()) {
        // The batch is moved out first because destructors may add to the graveyard, which must
        // not be the vector being cleared at that moment.
        auto batch = std::move(Graveyard());
        Graveyard().clear();
        batch.clear();
    }
}

void Node::CopyInto(Node& target) const
{
    target.active = active;
    target.scale = scale;
    target.rect = rect;
    // Only components this node has are created in the target, each from its defaults before the
    // Copied fields are filled in.
    ForEachKind([&](auto member) {
        if (const auto& from = this->*member)
            CopyComponent(*from, (target.*member).emplace());
    });
    // Attached behaviours are not cloned; only this field is carried over.
    target.pendingBehaviour = pendingBehaviour;
    target.templateCopy = true;
    for (auto& child : children) {
        auto copy = std::make_unique<Node>(child->name);
        child->CopyInto(*copy);
        target.AddChild(std::move(copy));
    }
}

std::unique_ptr<Node> Node::Clone() const
{
    // The name goes in through the constructor because CopyInto leaves it alone; the constructor
    // also gives the copy its own id.
    auto copy = std::make_unique<Node>(name);
    CopyInto(*copy);
    return copy;
}

Node* Node::Instantiate(const Node& templ, Node& parent) { return parent.AddChild(templ.Clone()); }

platform::Behaviour* Node::AddBehaviour(std::unique_ptr<platform::Behaviour> b)
{
    // The behaviour learns its node before it is stored. The returned pointer stays valid when the
    // list grows, since the list holds owning pointers.
    b->node = this;
    behaviours.push_back(std::move(b));
    return behaviours.back().get();
}

} // namespace ui
