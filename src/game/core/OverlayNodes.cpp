// OverlayNodes.cpp — builders for the overlay nodes of the services.
#include "game/core/OverlayNodes.h"

#include "game/core/Platform.h"

#include <algorithm>
#include <cmath>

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
    auto text = Text(node->Name() + "Caption", std::move(caption), 40, ui::Color { 1, 1, 1, 1 });
    Stretch(*text);
    node->AddChild(std::move(text));
    return node;
}

namespace {
    // A character's advance as a share of the size, rounded up from the game's font: the space and
    // narrow letters, the wide ones, capitals, and the rest (most lower-case letters, digits). A
    // character of more than one byte counts as wide at its first byte.
    float Advance(unsigned char c)
    {
        if (c >= 0x80)
            return c >= 0xC0 ? 1.0f : 0.0f;
        switch (c) {
        case ' ':
            return 0.33f;
        case 'i':
        case 'j':
        case 'l':
        case '.':
        case ',':
        case ':':
        case ';':
        case '\'':
        case '|':
        case '!':
            return 0.35f;
        case 'f':
        case 'r':
        case 't':
        case '/':
        case '(':
        case ')':
        case '-':
        case 'I':
            return 0.45f;
        case 'm':
        case 'w':
        case 'M':
        case 'W':
        case '%':
        case '@':
            return 1.0f;
        default:
            return c >= 'A' && c <= 'Z' ? 0.8f : 0.65f;
        }
    }
}

float PillHeight(std::string_view text, float size, float width, float minHeight)
{
    constexpr float LineSpacing = 1.25f; // Of the size, at the small window sizes, where rounding adds.
    const float room = width / size; // A line's width in sizes.
    // Greedy word wrap; a word wider than a line fills whole lines, broken anywhere.
    int lines = 0;
    float used = 0;
    bool fresh = true; // Nothing on the current line yet.
    auto place = [&](std::string_view word) {
        float w = 0;
        for (unsigned char c : word)
            w += Advance(c);
        if (lines == 0 || (!fresh && used + Advance(' ') + w > room)) {
            ++lines;
            used = 0;
            fresh = true;
        }
        if (!fresh)
            used += Advance(' ');
        for (unsigned char c : word) {
            if (used + Advance(c) > room && used > 0) {
                ++lines;
                used = 0;
            }
            used += Advance(c);
        }
        fresh = false;
    };
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        if (end > at)
            place(text.substr(at, end - at));
        if (end < text.size() && text[end] == '\n') {
            ++lines; // What follows starts a line of its own.
            used = 0;
            fresh = true;
        }
        at = end + 1;
    }
    return std::max(minHeight, minHeight + float(std::max(0, lines - 1)) * LineSpacing * size);
}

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
