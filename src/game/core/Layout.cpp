// Layout.cpp — placing nodes on screen: anchors and offsets, scale, layout groups, grids, scrolling.
#include "game/core/Ui.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

    // Maps a node's local coordinates (its own top-left at 0,0) to the screen.
    struct Frame {
        // Where the node's local 0,0 falls on the screen.
        Vec2 origin;
        // Screen units per local unit: the product of the scales from the root down, since Place
        // multiplies the parent's scale by the node's own.
        float scale = 1;
        Vec2 Map(Vec2 p) const { return { origin.x + scale * p.x, origin.y + scale * p.y }; }
    };

    // A rectangle in the parent's local units, measured from the parent's top-left, before any
    // scale is applied.
    struct LocalRect {
        float x, y, w, h;
    };

    // Anchors are fractions of the parent and offsets are added to them: in a parent 200 wide,
    // anchors 0 and 1 with offsets 10 and -10 give x 10 and width 180. Edges that cross give size
    // 0, never a negative one.
    LocalRect FromAnchors(const RectTransform& r, Vec2 parentSize)
    {
        float x0 = r.anchorMin.x * parentSize.x + r.offsetMin.x;
        float y0 = r.anchorMin.y * parentSize.y + r.offsetMin.y;
        float x1 = r.anchorMax.x * parentSize.x + r.offsetMax.x;
        float y1 = r.anchorMax.y * parentSize.y + r.offsetMax.y;
        return { x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0) };
    }

    // Where the block of children starts along one axis, for a given alignment fraction (0, 0.5, 1).
    float AlignStart(float available, float used, float fraction) { return (available - used) * fraction; }

    // The share of the free space that goes before the content on each axis; y grows downwards, so
    // 0 is the top.
    Vec2 AlignFractions(Align a)
    {
        switch (a) {
        case Align::TopLeft:
            return { 0, 0 };
        case Align::Top:
            return { 0.5f, 0 };
        case Align::TopRight:
            return { 1, 0 };
        case Align::Left:
            return { 0, 0.5f };
        case Align::Centre:
            return { 0.5f, 0.5f };
        case Align::Right:
            return { 1, 0.5f };
        case Align::BottomLeft:
            return { 0, 1 };
        case Align::Bottom:
            return { 0.5f, 1 };
        case Align::BottomRight:
            return { 1, 1 };
        }
        return { 0.5f, 0.5f };
    }

    // Declared ahead because Place and PlaceChildren call each other on the way down the tree.
    void Place(Node& node, LocalRect local, const Frame& parentFrame);

    // Groups take only the size from a child's rectangle; they work out its position themselves.
    Vec2 ChildSize(const Node& child, Vec2 parentSize) { return child.rect.Size(parentSize); }

    // The size a layout group or grid needs for its shown children.
    Vec2 ContentSize(Node& node, Vec2 ownSize)
    {
        // Hidden children take neither room nor spacing.
        std::vector<Node*> shown;
        for (auto& c : node.Children())
            if (c->ActiveSelf())
                shown.push_back(c.get());
        // The group is tested before the grid here and in PlaceChildren, so a node with both is
        // measured the same way as it is placed.
        if (node.layoutGroup) {
            auto& g = *node.layoutGroup;
            bool horizontal = g.direction == LayoutGroup::Direction::Horizontal;
            float along = 0, across = 0;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                Vec2 s = ChildSize(*shown[i], ownSize);
                // Spacing goes only between children: three of 50 with spacing 10 need 170.
                along += (horizontal ? s.x : s.y) + (i ? g.spacing : 0);
                across = std::max(across, horizontal ? s.y : s.x);
            }
            return horizontal ? Vec2 { along + g.padLeft + g.padRight, across + g.padTop + g.padBottom }
                              : Vec2 { across + g.padLeft + g.padRight, along + g.padTop + g.padBottom };
        }
        if (node.gridLayout) {
            auto& g = *node.gridLayout;
            int columns = g.columns;
            // Zero or less means as many columns as fit. The last cell needs no spacing after it,
            // so one spacing is added to the width first: width 320 with cells of 100 and spacing
            // 10 gives 330 / 110 = 3. The minimum of 1 keeps the row division below valid.
            if (columns <= 0)
                columns = std::max(1,
                    int(std::floor((ownSize.x - g.padLeft - g.padRight + g.spacing.x) / (g.cellSize.x + g.spacing.x))));
            int count = int(shown.size());
            // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
            int rows = (count + columns - 1) / columns;
            int usedColumns = std::min(count, columns);
            return { usedColumns * g.cellSize.x + std::max(0, usedColumns - 1) * g.spacing.x + g.padLeft + g.padRight,
                rows * g.cellSize.y + std::max(0, rows - 1) * g.spacing.y + g.padTop + g.padBottom };
        }
        return ownSize;
    }

    // Uses the first that applies of layout group, grid and paged view, and otherwise places the
    // children by their anchors. The size is in the node's own local units, because the frame adds
    // the scale.
    void PlaceChildren(Node& node, Vec2 size, const Frame& frame)
    {
        if (node.layoutGroup) {
            auto& g = *node.layoutGroup;
            bool horizontal = g.direction == LayoutGroup::Direction::Horizontal;
            // ContentSize includes the padding, which is taken off again below so that only the
            // children's block is aligned within the inner area.
            Vec2 content = ContentSize(node, size);
            Vec2 f = AlignFractions(g.childAlignment);
            float innerW = size.x - g.padLeft - g.padRight;
            float innerH = size.y - g.padTop - g.padBottom;
            float usedW = content.x - g.padLeft - g.padRight;
            float usedH = content.y - g.padTop - g.padBottom;
            // Along the group's direction the whole block is aligned once; across it each child is
            // aligned by itself. With 300 inside, 170 used and centring, the first child starts 65
            // after the padding.
            float cursor = horizontal ? g.padLeft + AlignStart(innerW, usedW, f.x) : g.padTop + AlignStart(innerH, usedH, f.y);
            for (auto& c : node.Children()) {
                if (!c->ActiveSelf()) {
                    // A hidden child is still placed, as an empty rectangle, so its worldRect does
                    // not keep a position from an earlier layout.
                    Place(*c, { 0, 0, 0, 0 }, frame);
                    continue;
                }
                Vec2 s = ChildSize(*c, size);
                LocalRect r;
                if (horizontal)
                    r = { cursor, g.padTop + AlignStart(innerH, s.y, f.y), s.x, s.y };
                else
                    r = { g.padLeft + AlignStart(innerW, s.x, f.x), cursor, s.x, s.y };
                cursor += (horizontal ? s.x : s.y) + g.spacing;
                Place(*c, r, frame);
            }
            return;
        }
        if (node.gridLayout) {
            auto& g = *node.gridLayout;
            Vec2 content = ContentSize(node, size);
            Vec2 f = AlignFractions(g.childAlignment);
            // Must come to the same count as in ContentSize, or the block would be aligned for a
            // width it does not have.
            int columns = g.columns;
            if (columns <= 0)
                columns = std::max(1,
                    int(std::floor((size.x - g.padLeft - g.padRight + g.spacing.x) / (g.cellSize.x + g.spacing.x))));
            float startX = g.padLeft + AlignStart(size.x - g.padLeft - g.padRight, content.x - g.padLeft - g.padRight, f.x);
            float startY = g.padTop + AlignStart(size.y - g.padTop - g.padBottom, content.y - g.padTop - g.padBottom, f.y);
            // A balanced grid moves its short last row by the alignment, as the block was moved.
            const int shown = int(std::count_if(node.Children().begin(), node.Children().end(),
                [](const auto& c) { return c->ActiveSelf(); }));
            const int lastRow = (shown - 1) / std::max(1, columns);
            const int lastCount = shown - lastRow * columns;
            // Seven centred children in 3 columns, cells 100 and spacing 10, leave one in the last
            // row: (3 - 1) * 110 * 0.5 = 110 puts it under the middle column. A single row needs
            // no shift, since ContentSize counted only the columns it uses.
            const float lastShift = g.balance && shown > columns
                ? (columns - lastCount) * (g.cellSize.x + g.spacing.x) * f.x
                : 0;
            // Counts shown children only, so a hidden one leaves no hole in the grid.
            int i = 0;
            for (auto& c : node.Children()) {
                if (!c->ActiveSelf()) {
                    Place(*c, { 0, 0, 0, 0 }, frame);
                    continue;
                }
                int col = i % columns, row = i / columns;
                Place(*c,
                    { startX + col * (g.cellSize.x + g.spacing.x) + (row == lastRow ? lastShift : 0),
                        startY + row * (g.cellSize.y + g.spacing.y), g.cellSize.x, g.cellSize.y },
                    frame);
                ++i;
            }
            return;
        }
        if (node.pagedView) {
            // Pages sit side by side, each as large as the view; the content slides by the offset.
            Node* content = node.FindPath(node.pagedView->content);
            for (auto& c : node.Children()) {
                // The other children stay put by their anchors while the pages slide.
                if (c.get() != content) {
                    Place(*c, FromAnchors(c->rect, size), frame);
                    continue;
                }
                // Hidden pages count too, so each page keeps its slot and its index, as in
                // PageCount.
                int pages = int(c->ChildCount());
                // The offset is measured in pages: 1.5 in a view 400 wide moves the content to x
                // -600.
                LocalRect r { -node.pagedView->offset * size.x, 0, size.x * std::max(1, pages), size.y };
                // The content gets its rectangle here and not through Place, so its own anchors,
                // scale and pivot have no effect.
                Frame contentFrame { frame.Map({ r.x, r.y }), frame.scale };
                c->worldRect = { contentFrame.origin.x, contentFrame.origin.y, r.w * frame.scale, r.h * frame.scale };
                c->worldScale = frame.scale;
                for (int p = 0; p < pages; ++p)
                    Place(*c->Child(p), { p * size.x, 0, size.x, size.y }, contentFrame);
            }
            return;
        }
        // Only a direct child can match in the loop below; without a scroll view the null matches
        // none.
        Node* scrollContent = node.scrollView ? node.FindPath(node.scrollView->content) : nullptr;
        for (auto& c : node.Children()) {
            LocalRect r = FromAnchors(c->rect, size);
            if (c.get() == scrollContent) {
                // Fitted content grows only along the axes that scroll, and never below its
                // anchored size.
                if ((c->layoutGroup && c->layoutGroup->fitContent) || (c->gridLayout && c->gridLayout->fitContent)) {
                    Vec2 need = ContentSize(*c, { r.w, r.h });
                    if (node.scrollView->vertical)
                        r.h = std::max(r.h, need.y);
                    if (node.scrollView->horizontal)
                        r.w = std::max(r.w, need.x);
                }
                // A positive offset moves the content left and up.
                r.x -= node.scrollView->offset.x;
                r.y -= node.scrollView->offset.y;
            }
            Place(*c, r, frame);
        }
    }

    // Finds where the pivot lands in the parent, then steps back from it by the scaled size, so
    // the pivot stays fixed as the scale changes. Under an unscaled parent at 0, x 100, width 200,
    // pivot 0.5 and scale 0.5 put the pivot at 200, the left edge at 150 and the width at 100.
    void Place(Node& node, LocalRect local, const Frame& parentFrame)
    {
        // The node's own scale works around its pivot.
        Vec2 pivotLocal { local.x + node.rect.pivot.x * local.w, local.y + node.rect.pivot.y * local.h };
        Vec2 pivotWorld = parentFrame.Map(pivotLocal);
        float s = parentFrame.scale * node.scale * node.motionScale;
        Frame frame { { pivotWorld.x - s * node.rect.pivot.x * local.w, pivotWorld.y - s * node.rect.pivot.y * local.h },
            s };
        node.worldRect = { frame.origin.x, frame.origin.y, local.w * s, local.h * s };
        node.worldScale = s;
        // Children get the unscaled size, as the frame already carries the scale; a scaled size
        // would apply it twice.
        PlaceChildren(node, { local.w, local.h }, frame);
    }

    // Walks parents before children and siblings in order, each match replacing the last, so the
    // deepest and latest node wins. Once a group turns passThrough on, it holds for that whole
    // subtree.
    void HitWalk(Node& node, Vec2 p, bool passThrough, Node*& best)
    {
        if (!node.ActiveSelf())
            return;
        if (node.touchGroup && !node.touchGroup->blocksTouches)
            passThrough = true;
        bool inside = node.worldRect.Contains(p);
        if (!passThrough && inside && TakesTouches(node))
            best = &node;
        // Scroll and paged views clip their children to their own rectangle.
        if (node.clipsChildren() && !inside)
            return;
        // Without clipping, a child can be hit outside its parent's rectangle.
        for (auto& c : node.Children())
            HitWalk(*c, p, passThrough, best);
    }
}

// The root takes the area as it is; its own anchors and scale are not used. Run this before
// HitTest, which reads the rectangles it stores.
void LayoutTree(Node& root, Rect area)
{
    Frame frame { { area.x, area.y }, 1 };
    root.worldRect = area;
    root.worldScale = 1;
    PlaceChildren(root, { area.w, area.h }, frame);
}

Node* HitTest(Node& root, Vec2 point)
{
    Node* best = nullptr;
    HitWalk(root, point, false, best);
    return best;
}

// Climbs from the hit node itself to the nearest one with the role, so a tap on something inside a
// button reaches the button. A null hit gives null.
Node* TapHandler(Node* hit)
{
    for (Node* n = hit; n; n = n->Parent())
        if (HasRole(*n, schema::HandlesTaps))
            return n;
    return nullptr;
}

// A separate climb from TapHandler's, so one touch can find both a button to tap and the list
// around it to drag.
Node* DragHandler(Node* hit)
{
    for (Node* n = hit; n; n = n->Parent())
        if (HasRole(*n, schema::Scrolls))
            return n;
    return nullptr;
}

// One group that is not interactable, on the node or above it, is enough; a group further down
// cannot turn it back on.
bool GroupsInteractable(const Node& node)
{
    for (const Node* n = &node; n; n = n->Parent())
        if (n->touchGroup && !n->touchGroup->interactable)
            return false;
    return true;
}

Node* PagedContent(Node& pagedViewNode)
{
    if (!pagedViewNode.pagedView)
        return nullptr;
    return pagedViewNode.FindPath(pagedViewNode.pagedView->content);
}

// Zero both when the node has no paged view and when its content is not found.
int PageCount(Node& pagedViewNode)
{
    Node* content = PagedContent(pagedViewNode);
    return content ? int(content->ChildCount()) : 0;
}

void GoToPage(Node& pagedViewNode, int page, bool animate)
{
    auto* pv = pagedViewNode.Get<PagedView>();
    if (!pv)
        return;
    int count = PageCount(pagedViewNode);
    // Page 9 of 4 becomes 3. The inner max keeps the range valid when there are no pages, which
    // gives page 0.
    page = std::clamp(page, 0, std::max(0, count - 1));
    bool changed = pv->page != page;
    pv->page = page;
    // Set even when the page is the same, which brings a half-dragged view back into line. With
    // animate the offset is left as it was.
    if (!animate)
        pv->offset = float(page);
    // Raised last, so handlers see the new page already stored.
    if (changed)
        pv->onPageChanged.Raise(page);
}

} // namespace ui
