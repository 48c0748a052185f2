// UiTest.cpp — the scene graph: lookups, moves, copies, destruction, layout and hit testing.
#include "game/core/Ui.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace ui;

namespace {

// With pivot and anchor both at the origin, pos is the node's top left corner inside its parent,
// so tests can read expected positions straight from the arguments.
std::unique_ptr<Node> Make(const char* name, Vec2 pos = {}, Vec2 size = { 100, 100 })
{
    auto n = std::make_unique<Node>(name);
    n->rect.pivot = { 0, 0 };
    n->rect.SetFixed({ 0, 0 }, pos, size);
    return n;
}

// Takes direct children only, in sibling order, so that one comparison checks both who is there
// and in which order.
std::vector<std::string> Names(const Node& n)
{
    std::vector<std::string> out;
    for (auto& c : n.Children())
        out.push_back(c->Name());
    return out;
}

} // namespace

TEST(SceneGraph, FindsByNameDepthFirstAndByPath)
{
    Node root("root");
    // AddChild takes over the node and returns a plain pointer to it, valid as long as the node
    // stays in the tree or awaits its release.
    auto* a = root.AddChild(Make("a"));
    auto* b = a->AddChild(Make("target"));
    root.AddChild(Make("target")); // Later in tree order than a/target.
    b->AddChild(Make("leaf"));
    // The search goes all the way down one branch before the next, so the deeper a/target is met
    // before the root's own child of that name.
    EXPECT_EQ(root.Find("target"), b);
    EXPECT_EQ(root.FindPath("a/target/leaf"), b->Child(0));
    EXPECT_EQ(root.FindPath("target/leaf"), nullptr); // Each step is a direct child.
    EXPECT_EQ(root.Find("missing"), nullptr);
    b->SetActive(false);
    EXPECT_EQ(root.Find("leaf"), b->Child(0)) << "hidden nodes are still found";
    // The leaf was never hidden itself; it counts as inactive because a node above it is.
    EXPECT_FALSE(root.Find("leaf")->ActiveInHierarchy());
}

TEST(SceneGraph, MovesWithinAndBetweenParents)
{
    Node root("root");
    auto* row = root.AddChild(Make("row"));
    auto* other = root.AddChild(Make("other"));
    auto* x = row->AddChild(Make("x"));
    row->AddChild(Make("y"));
    row->AddChild(Make("z"));
    // The index is the place in the final order: moving x to 2 in x, y, z gives y, z, x.
    x->SetSiblingIndex(2);
    EXPECT_EQ(Names(*row), (std::vector<std::string> { "y", "z", "x" }));
    x->SetAsFirstSibling();
    EXPECT_EQ(Names(*row), (std::vector<std::string> { "x", "y", "z" }));
    x->SetParent(other);
    EXPECT_EQ(x->Parent(), other);
    EXPECT_EQ(Names(*row), (std::vector<std::string> { "y", "z" }));
    // Allowing this would close a cycle cut off from the root, since x already lies under other.
    other->SetParent(x); // Under its own child: refused.
    EXPECT_EQ(other->Parent(), &root);
}

TEST(SceneGraph, CloneCopiesComponentsWithFreshIdentity)
{
    Node root("root");
    auto* templ = root.AddChild(Make("slotTemplate"));
    templ->SetActive(false);
    // Components are optional members of a node. emplace creates one and returns a reference, so
    // it can be filled in the same statement.
    templ->image.emplace().color = Color::FromBytes(255, 0, 0);
    templ->AddChild(Make("letter"))->label.emplace().text = "A";
    templ->button.emplace().onTap = "Tap";
    int clicks = 0;
    templ->button->onClick.Subscribe([&](Node*) { ++clicks; });

    Node* copy = Node::Instantiate(*templ, root);
    EXPECT_NE(copy->Id(), templ->Id());
    EXPECT_TRUE(copy->IsTemplateCopy());
    EXPECT_FALSE(copy->ActiveSelf()) << "copies keep the template's shown state";
    EXPECT_EQ(copy->Find<Label>("letter")->text, "A");
    // Changing the copy and then reading the template shows that components are copied by value
    // all the way down and not shared.
    copy->Find<Label>("letter")->text = "B";
    EXPECT_EQ(templ->Find<Label>("letter")->text, "A");
    copy->button->onClick.Raise(copy);
    // The count stays zero although the event was raised on the copy. Whoever instantiates a
    // template has to subscribe to the copy anew.
    EXPECT_EQ(clicks, 0) << "subscriptions are not copied";
}

TEST(SceneGraph, DestroyDetachesAtOnceAndFreesLater)
{
    Node root("root");
    auto* a = root.AddChild(Make("a"));
    a->AddChild(Make("child"));
    a->Destroy();
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_EQ(root.Find("child"), nullptr);
    // Destroy only takes the node out of the tree, so code still working with the pointer in this
    // frame can finish.
    EXPECT_EQ(a->Name(), "a") << "still readable until the end of the frame";
    // Must come after the last use of a, since the node is released here and the pointer dangles
    // afterwards.
    Node::FlushDestroyed();
}

TEST(Layout, PlacesAnchoredStretchedAndScaledNodes)
{
    Node root("root");
    auto* panel = root.AddChild(std::make_unique<Node>("panel"));
    // Anchors at 0 and 1 tie the edges to the parent's edges, and the offsets are added to them:
    // 720 - 10 - 10 = 700 wide and 1280 - 20 - 20 = 1240 high. The far offsets are negative
    // because they point inwards.
    panel->rect.anchorMin = { 0, 0 };
    panel->rect.anchorMax = { 1, 1 };
    panel->rect.offsetMin = { 10, 20 };
    panel->rect.offsetMax = { -10, -20 };
    auto* box = panel->AddChild(std::make_unique<Node>("box"));
    box->rect.SetFixed({ 0.5f, 0.5f }, { 0, 0 }, { 100, 50 });
    box->scale = 2;
    LayoutTree(root, { 0, 0, 720, 1280 });
    EXPECT_FLOAT_EQ(panel->worldRect.x, 10);
    EXPECT_FLOAT_EQ(panel->worldRect.w, 700);
    EXPECT_FLOAT_EQ(panel->worldRect.h, 1240);
    // Scaled around its centre pivot: twice as large, same centre.
    EXPECT_FLOAT_EQ(box->worldRect.w, 200);
    // The middle of the panel is 10 + 700 / 2 = 360 across and 20 + 1240 / 2 = 640 down. Scaling
    // must not move it.
    EXPECT_FLOAT_EQ(box->worldRect.Centre().x, 360);
    EXPECT_FLOAT_EQ(box->worldRect.Centre().y, 640);
}

TEST(Layout, RowsAndGridsPlaceShownChildrenInOrder)
{
    Node root("root");
    auto* row = root.AddChild(Make("row", { 0, 0 }, { 400, 100 }));
    row->layoutGroup.emplace().spacing = 10;
    for (const char* n : { "a", "b", "c" })
        row->AddChild(Make(n, {}, { 50, 50 }));
    // The hidden child takes neither width nor a gap. The row is centred, so it starts at (400 -
    // 110) / 2 = 145 and the third child follows at 145 + 50 + 10 = 205.
    row->Child(1)->SetActive(false);
    auto* grid = root.AddChild(Make("grid", { 0, 200 }, { 300, 300 }));
    // With two columns the third cell begins the second line, at 200 + 50 = 250. The step comes
    // from cellSize and not from the children's own height of 100.
    auto& g = grid->gridLayout.emplace();
    g.cellSize = { 100, 50 };
    g.columns = 2;
    for (int i = 0; i < 3; ++i)
        grid->AddChild(Make("cell"));
    LayoutTree(root, { 0, 0, 720, 1280 });
    // Centred row of two shown children: 50 + 10 + 50 = 110 wide in 400.
    EXPECT_FLOAT_EQ(row->Child(0)->worldRect.x, 145);
    EXPECT_FLOAT_EQ(row->Child(2)->worldRect.x, 205);
    EXPECT_FLOAT_EQ(grid->Child(2)->worldRect.x, 0);
    EXPECT_FLOAT_EQ(grid->Child(2)->worldRect.y, 250);
    EXPECT_FLOAT_EQ(grid->Child(1)->worldRect.x, 100);
}

TEST(HitTest, TopmostTouchTakerWinsAndHandlersBubbleUp)
{
    Node root("root");
    auto* button = root.AddChild(Make("button", { 0, 0 }, { 200, 200 }));
    button->button.emplace();
    auto* icon = button->AddChild(Make("icon", { 50, 50 }, { 50, 50 }));
    icon->image.emplace();
    // Covers the whole button and lies above the icon as a later sibling, so it would catch these
    // touches if labels took any.
    auto* label = button->AddChild(Make("label", { 0, 0 }, { 200, 200 }));
    label->label.emplace();
    auto* panel = root.AddChild(Make("panel", { 100, 100 }, { 300, 300 }));
    panel->image.emplace();
    LayoutTree(root, { 0, 0, 720, 1280 });

    EXPECT_EQ(HitTest(root, { 60, 60 }), icon);
    // The icon is hit but handles no taps, so the search goes up through its parents to the
    // button. From the panel the same climb finds nothing and gives null.
    EXPECT_EQ(TapHandler(HitTest(root, { 60, 60 })), button);
    EXPECT_EQ(HitTest(root, { 10, 10 }), button) << "labels do not take touches";
    EXPECT_EQ(HitTest(root, { 150, 150 }), panel) << "the later sibling lies on top";
    EXPECT_EQ(TapHandler(panel), nullptr);
    // The panel keeps its place on top but now lets touches through, so the same point reaches the
    // button below.
    panel->touchGroup.emplace().blocksTouches = false;
    EXPECT_EQ(HitTest(root, { 150, 150 }), button);
    panel->SetActive(false);
    EXPECT_EQ(HitTest(root, { 150, 150 }), button);
}

TEST(Events, SubscribersComeAndGoSafely)
{
    Event<int> e;
    e.Raise(1); // No subscriber: nothing happens.
    int sum = 0;
    // Declared ahead of the subscription because the handler needs its own id, which exists only
    // once Subscribe has returned. The handler reads it by reference when it runs.
    int self = 0;
    self = e.Subscribe([&](int v) {
        sum += v;
        // The handler removes itself while it runs and then still uses its captures, so the event
        // must keep it alive until it returns.
        e.Unsubscribe(self);
        e.Subscribe([&](int w) { sum += 100 * w; });
    });
    e.Raise(2);
    EXPECT_EQ(sum, 2) << "a handler added while raising waits for the next raise";
    e.Raise(3);
    // Only the added handler runs now: 2 + 100 * 3 = 302. Had the first one still been subscribed,
    // it would have added 3 more.
    EXPECT_EQ(sum, 302);
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

namespace {

// Collects what one kind's description says, for the schema's consistency check.
struct DescriptionCheck {
    std::set<std::string_view> layoutKeys, dumpKeys;
    std::vector<std::string> faults;
    void Check(const schema::Field& f)
    {
        // Names the field in messages by its layout key, or by its dump key when layouts cannot
        // set it.
        std::string key(f.layout.empty() ? f.dump : f.layout);
        // Empty keys are skipped, since a field may lack one and several such fields are no clash.
        // For the others, insert reports false when the key was already there.
        if (!f.layout.empty() && !layoutKeys.insert(f.layout).second)
            faults.push_back(key + ": layout key used twice");
        if (!f.dump.empty() && !dumpKeys.insert(f.dump).second)
            faults.push_back(key + ": dump key used twice");
        if (!f.dump.empty()
            && std::find(std::begin(schema::DumpOrder), std::end(schema::DumpOrder), f.dump)
                == std::end(schema::DumpOrder))
            faults.push_back(key + ": dump key missing from schema::DumpOrder, so never written");
        // A field that can be set, dumped or digested is visible in some way, so a template copy
        // that lost it would differ from its template.
        bool shows = !f.layout.empty() || !f.dump.empty() || (f.use & schema::Digested);
        if (shows && !(f.use & schema::Copied))
            faults.push_back(key + ": set by layouts, drawn or dumped, but not carried by template copies");
    }
    // The member itself is ignored; the template parameter merely lets a field of any type
    // through. Box describes four members as one field and is checked once.
    template <class M> void Field(M, schema::Field f) { Check(f); }
    template <class M> void Box(M, M, M, M, schema::Field f) { Check(f); }
};

} // namespace

// A description that contradicts itself breaks one reader silently (a copy that looks unlike its
// template, a dump key that is never written), so every kind is checked here.
TEST(ComponentSchema, EveryKindsDescriptionHoldsTogether)
{
    std::set<std::string_view> kinds;
    int count = 0;
    ForEachKind([&](auto member) {
        using C = KindOf<decltype(member)>;
        ++count;
        EXPECT_TRUE(kinds.insert(C::layoutKey).second) << C::layoutKey << ": layout key of two kinds";
        // A fresh check for each kind, so keys must be unique within a kind but may recur in
        // another.
        DescriptionCheck check;
        C::Describe(check);
        EXPECT_FALSE(check.layoutKeys.empty()) << C::layoutKey << ": nothing to set in a layout";
        for (auto& fault : check.faults)
            ADD_FAILURE() << C::layoutKey << "." << fault;
    });
    // Pins the number of kinds, so that the loop cannot pass by visiting nothing. Adding or
    // removing a kind means changing this number.
    EXPECT_EQ(count, 10);
}

TEST(ComponentSchema, RolesRouteTouchesTapsAndDrags)
{
    Node n("n");
    EXPECT_FALSE(TakesTouches(n));
    // Having the component is not enough: the image's own flag decides whether its node takes
    // touches.
    n.image.emplace().raycastTarget = false;
    EXPECT_FALSE(TakesTouches(n)) << "an image that is no raycast target lets touches through";
    n.image->raycastTarget = true;
    EXPECT_TRUE(TakesTouches(n));
    EXPECT_FALSE(HasRole(n, schema::HandlesTaps));
    n.toggle.emplace();
    // The role comes from the toggle being present; the image alone gave the node none for taps.
    EXPECT_TRUE(HasRole(n, schema::HandlesTaps));
    EXPECT_FALSE(n.clipsChildren());
    n.pagedView.emplace();
    EXPECT_TRUE(n.clipsChildren());
    // Get returns the address of the component inside the node, not a copy, and null when the node
    // has no such component.
    EXPECT_EQ(n.Get<PagedView>(), &*n.pagedView);
    EXPECT_EQ(n.Get<TouchGroup>(), nullptr);
}
