// Motion.cpp — drawing a slot away from its place, and the shared easing curve.
#include "game/play/Motion.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace motion {

namespace {

    // While a slot is drawn away, its picture and parts ride on this child, which moves away from the
    // place the row's layout gives the slot.
    constexpr std::string_view Face = "slideFace";

    ui::Node* FaceOf(ui::Node& slot)
    {
        for (const auto& child : slot.Children())
            if (child->Name() == Face)
                return child.get();
        return nullptr;
    }

} // namespace

ui::Vec2 DrawnOffset(ui::Node& slot)
{
    ui::Node* face = FaceOf(slot);
    if (!face)
        return {};
    return { face->rect.offsetMin.x * slot.scale, face->rect.offsetMin.y * slot.scale };
}

void SetDrawnOffset(ui::Node& slot, ui::Vec2 d)
{
    const bool home = d.x == 0 && d.y == 0;
    ui::Node* face = FaceOf(slot);
    if (!face) {
        if (home)
            return;
        auto lifted = std::make_unique<ui::Node>(std::string(Face));
        lifted->rect.anchorMin = { 0, 0 };
        lifted->rect.anchorMax = { 1, 1 };
        lifted->rect.offsetMin = lifted->rect.offsetMax = { 0, 0 };
        lifted->image = std::move(slot.image);
        slot.image.reset();
        face = slot.AddChild(std::move(lifted), 0);
        while (slot.ChildCount() > 1)
            slot.Child(1)->SetParent(face);
    }
    if (!home) {
        const float scale = slot.scale > 0 ? slot.scale : 1;
        face->rect.offsetMin = face->rect.offsetMax = { d.x / scale, d.y / scale };
        return;
    }
    while (face->ChildCount() > 0)
        face->Child(0)->SetParent(&slot);
    slot.image = std::move(face->image);
    face->Destroy();
}

ui::Vec2 OffsetToward(const ui::Node& node, const ui::Node& from)
{
    // `from` is drawn where the player saw it at the last layout. `node` may have been hidden then, so
    // its own rectangle can be stale: its place is worked out from its parent's, as layout would.
    const ui::Node* parent = node.Parent();
    if (!parent)
        return {};
    const float scale = parent->worldScale > 0 ? parent->worldScale : 1;
    const ui::Vec2 size { parent->worldRect.w / scale, parent->worldRect.h / scale };
    const ui::RectTransform& r = node.rect;
    const float x = (r.anchorMin.x * size.x + r.offsetMin.x + r.anchorMax.x * size.x + r.offsetMax.x) / 2;
    const float y = (r.anchorMin.y * size.y + r.offsetMin.y + r.anchorMax.y * size.y + r.offsetMax.y) / 2;
    const ui::Vec2 b = from.worldRect.Centre();
    return { (b.x - parent->worldRect.x) / scale - x, (b.y - parent->worldRect.y) / scale - y };
}

float Left(double t)
{
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return static_cast<float>(u * u * u);
}

} // namespace motion
