// SceneDigest.cpp — FNV-1a over the drawn fields of both trees, in drawing order.
#include "platform/desktop/SceneDigest.h"

#include "platform/Ui.h"

#include <cstring>
#include <string_view>
#include <type_traits>

namespace desktop {

namespace {
    // Folds what is drawn of the screen tree, then of the overlay, into one 64-bit hash, so two
    // frames compare as two numbers. Walk visits a parent before its children and feeds their
    // fields to Digest, whose running value depends on the order of everything added.
    class Digest {
    public:
        void Bytes(const void* data, std::size_t n)
        {
            auto* p = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) {
                value ^= p[i];
                value *= 1099511628211ull;
            }
        }
        template <class T> void Add(const T& v)
        {
            // Trivially copyable makes the memcpy legal but does not rule out padding bytes, which
            // is why colours and rectangles are added field by field.
            static_assert(std::is_trivially_copyable_v<T>);
            unsigned char raw[sizeof(T)];
            std::memcpy(raw, &v, sizeof(T));
            Bytes(raw, sizeof(T));
        }
        void Text(std::string_view s)
        {
            // The length goes first so that neighbouring strings cannot trade letters: "ab" then
            // "c" hashes other bytes than "a" then "bc".
            Add(s.size());
            Bytes(s.data(), s.size());
        }
        void Colour(const ui::Color& c)
        {
            Add(c.r);
            Add(c.g);
            Add(c.b);
            Add(c.a);
        }
        std::uint64_t value = 14695981039346656037ull;
    };

    void Walk(const ui::Node& node, Digest& d)
    {
        bool shown = node.ActiveSelf();
        // A hidden node adds this flag alone, so changes beneath it do not alter the digest until
        // it is shown.
        d.Add(shown);
        if (!shown)
            return;
        d.Text(node.Name()); // Toggles find their mark by name.
        d.Add(node.worldRect.x);
        d.Add(node.worldRect.y);
        d.Add(node.worldRect.w);
        d.Add(node.worldRect.h);
        d.Add(node.worldScale);
        if (node.image) {
            const auto& i = *node.image;
            d.Colour(i.color);
            d.Text(i.picture);
            d.Add(i.cornerRadius);
            d.Add(i.ellipse);
            d.Add(i.preserveAspect);
        }
        if (node.label) {
            const auto& l = *node.label;
            d.Text(l.text);
            d.Add(l.size);
            d.Colour(l.color);
            d.Add(l.align);
            d.Add(l.wrap);
            d.Add(l.style);
        }
        if (node.button) {
            d.Add(node.button->interactable);
            d.Colour(node.button->disabledTint);
        }
        if (node.touchGroup)
            d.Add(node.touchGroup->interactable);
        if (node.toggle) {
            d.Add(node.toggle->isOn);
            d.Text(node.toggle->graphic);
        }
        if (node.slider) {
            d.Add(node.slider->value);
            d.Add(node.slider->minValue);
            d.Add(node.slider->maxValue);
            d.Add(node.slider->interactable);
        }
        // The count fixes where the children end; without it, a node's last child and its next
        // sibling would add the same bytes.
        d.Add(node.ChildCount());
        for (const auto& child : node.Children())
            Walk(*child, d);
    }
}

std::uint64_t SceneDigest(const ui::Node* screen, const ui::Node& overlay)
{
    Digest d;
    // With no screen, this one false byte stands for the tree and the overlay is still walked.
    d.Add(screen != nullptr);
    if (screen)
        Walk(*screen, d);
    Walk(overlay, d);
    return d.value;
}

} // namespace desktop
