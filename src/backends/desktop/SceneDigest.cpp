// SceneDigest.cpp — FNV-1a over the drawn fields of both trees, in drawing order.
#include "backends/desktop/SceneDigest.h"

#include "game/core/Ui.h"

#include <cstring>
#include <string_view>
#include <type_traits>

namespace desktop {

namespace {
    // Folds the drawn state of two node trees into one 64-bit FNV-1a value. SceneDigest passes a
    // single Digest by reference through Walk, which goes depth first and adds a shown node's own
    // fields, then its components, then its children. DigestComponent has a component's Describe
    // call back into DigestFields, which lets through just the fields marked Digested. The hash
    // depends on order, so the same values added in another sequence give another result.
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
            // The object's raw bytes are hashed, so a type with padding would bring in bytes that
            // vary between equal values.
            static_assert(std::is_trivially_copyable_v<T>);
            unsigned char raw[sizeof(T)];
            std::memcpy(raw, &v, sizeof(T));
            Bytes(raw, sizeof(T));
        }
        void Text(std::string_view s)
        {
            // The length goes first so that neighbouring strings cannot run together: "ab" then
            // "c" differs from "a" then "bc".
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

    // The fields a kind marks Digested, in the order its Describe lists them.
    template <class C> struct DigestFields {
        const C& component;
        Digest& d;
        template <class T> void Field(T C::*member, ui::schema::Field f)
        {
            if (!(f.use & ui::schema::Digested))
                return;
            const T& v = component.*member;
            if constexpr (std::is_same_v<T, std::string>)
                d.Text(v);
            else if constexpr (std::is_same_v<T, ui::Color>)
                d.Colour(v);
            else
                d.Add(v);
        }
        void Box(float C::*l, float C::*t, float C::*r, float C::*b, ui::schema::Field f)
        {
            for (auto m : { l, t, r, b })
                Field(m, f);
        }
    };

    template <class C> void DigestComponent(const C& component, Digest& d)
    {
        DigestFields<C> fields { component, d };
        C::Describe(fields);
    }

    void Walk(const ui::Node& node, Digest& d)
    {
        bool shown = node.ActiveSelf();
        d.Add(shown);
        // A hidden node adds its false flag alone, so changes beneath it leave the digest as it
        // was.
        if (!shown)
            return;
        d.Text(node.Name()); // Toggles find their mark by name.
        d.Add(node.worldRect.x);
        d.Add(node.worldRect.y);
        d.Add(node.worldRect.w);
        d.Add(node.worldRect.h);
        d.Add(node.worldScale);
        d.Add(node.motionAlpha);
        d.Add(node.motionOnTop);
        ForEachComponent(node, [&](const auto& c) { DigestComponent(c, d); });
        // The count marks where a subtree ends: a node moved from child to sibling changes the
        // digest.
        d.Add(node.ChildCount());
        for (const auto& child : node.Children())
            Walk(*child, d);
    }
}

std::uint64_t SceneDigest(const ui::Node* screen, const ui::Node& overlay)
{
    Digest d;
    d.Add(screen != nullptr);
    if (screen)
        Walk(*screen, d);
    Walk(overlay, d);
    return d.value;
}

} // namespace desktop
