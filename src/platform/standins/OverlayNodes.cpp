// OverlayNodes.cpp — builders for the stand-ins' overlay nodes.
#include "platform/standins/OverlayNodes.h"

#include "platform/Platform.h"

namespace platform::overlay {

ui::Node* Root()
{
    Screens* screens = Current().screens;
    return screens ? &screens->OverlayRoot() : nullptr;
}

void Stretch(ui::Node& node)
{
    node.rect.anchorMin = { 0, 0 };
    node.rect.anchorMax = { 1, 1 };
    node.rect.offsetMin = { 0, 0 };
    node.rect.offsetMax = { 0, 0 };
}

std::unique_ptr<ui::Node> Panel(std::string name, ui::Color color, bool takesTouches, float cornerRadius)
{
    auto node = std::make_unique<ui::Node>(std::move(name));
    ui::Image image;
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = takesTouches;
    node->image = image;
    if (!takesTouches)
        node->touchGroup = ui::TouchGroup { false, true };
    return node;
}

std::unique_ptr<ui::Node> Text(std::string name, std::string text, float size, ui::Color color)
{
    auto node = std::make_unique<ui::Node>(std::move(name));
    ui::Label label;
    label.text = std::move(text);
    label.size = size;
    label.color = color;
    node->label = label;
    return node;
}

std::unique_ptr<ui::Node> CaptionButton(std::string name, std::string caption, ui::Vec2 size, ui::Color color)
{
    auto node = Panel(std::move(name), color, true, 24);
    node->rect.SetFixed({ 0.5f, 0.5f }, { 0, 0 }, size);
    node->button.emplace();
    // The name was moved into the node above, so it is read back from there.
    auto text = Text(node->Name() + "Caption", std::move(caption), 40, ui::Color { 1, 1, 1, 1 });
    Stretch(*text);
    node->AddChild(std::move(text));
    return node;
}

// Compares addresses and never looks inside the node, so a pointer to a node that has since been
// destroyed may be passed. Nodes deeper in the tree give false.
bool Attached(const ui::Node* node)
{
    ui::Node* root = Root();
    if (!node || !root)
        return false;
    for (auto& child : root->Children())
        if (child.get() == node)
            return true;
    return false;
}

} // namespace platform::overlay
