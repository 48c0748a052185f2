// LayoutLoader.cpp — the layout file format: one JSON object per node, components as members.
#include "engine/LayoutLoader.h"

#include "game/core/Json.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/ResourceStore.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace app {

namespace {

    // "'key' must be what" (built by appending: g++ 12 warns wrongly about "'" + std::string).
    std::string Must(std::string_view key, std::string_view what)
    {
        // Must("pivot", "[x, y]") gives "'pivot' must be [x, y]".
        std::string m(1, '\'');
        m.append(key);
        m.append("' must be ");
        m.append(what);
        return m;
    }

    // Turns the parsed JSON into a node tree. A bad value is reported and replaced by a default or
    // left as it was, and the build goes on, so one pass over a file can report many mistakes.
    class Builder {
    public:
        Builder(std::string_view src, std::vector<std::string>* out)
            : source(src)
            , problems(out)
        {
        }

        // `path` is the chain of node names from the root, as in "Root/Panel/Title". The line is
        // logged in every case and also added to the caller's list when there is one.
        void Problem(const std::string& path, const std::string& what)
        {
            std::string line = "Layout " + source + ": " + path + ": " + what;
            platform::Log::Warn(line);
            if (problems)
                problems->push_back(line);
        }

        // Reads a node's own members in file order, then its placement, then its children by
        // recursion. It returns a node even for a value that is not an object, so the parent
        // always has something to add.
        std::unique_ptr<ui::Node> BuildNode(json::Value v, const std::string& parentPath)
        {
            auto node = std::make_unique<ui::Node>();
            std::string name = std::string(v["name"].AsString().value_or(""));
            std::string path = parentPath.empty() ? name : parentPath + "/" + name;
            if (!v.IsObject()) {
                Problem(path, "a node must be an object");
                return node;
            }
            if (name.empty())
                Problem(path, "node without a name");
            node->SetName(name);
            for (std::size_t i = 0; i < v.Size(); ++i) {
                std::string_view key = v.KeyAt(i);
                json::Value m = v.ValueAt(i);
                // Each key is claimed by one branch. Those that simply continue are read elsewhere
                // or carry no data; they are listed so that they do not fall through to the
                // unknown key report. Component kinds are asked after the placement keys, so a
                // kind could not take over a name such as "size".
                if (key == "name")
                    continue;
                else if (key == "active")
                    node->SetActive(Bool(m, path, key, true));
                else if (key == "scale")
                    node->scale = Float(m, path, key, 1);
                else if (key == "anchor")
                    Anchor(m, *node, path);
                else if (key == "pivot")
                    node->rect.pivot = Vec(m, path, key, { 0.5f, 0.5f });
                else if (key == "pos" || key == "size" || key == "offsets")
                    continue; // Read after the anchors, below.
                else if (ReadComponent(key, m, *node, path))
                    continue;
                else if (key == "behaviour")
                    node->pendingBehaviour = Text(m, path, key, node->pendingBehaviour);
                else if (key == "children")
                    continue;
                else if (key == "comment")
                    continue;
                else
                    Problem(path, "unknown key '" + std::string(key) + "'");
            }
            // Needs the final anchors and pivot, so it waits until all members are read; "pos" may
            // therefore stand before "anchor" in the file.
            Placement(v, *node, path);
            json::Value children = v["children"];
            if (!children.IsMissing() && !children.IsArray())
                Problem(path, "'children' must be an array");
            // Children are added in file order, and each gets this node's path as the prefix for
            // its own messages.
            for (std::size_t i = 0; i < children.Size(); ++i)
                node->AddChild(BuildNode(children[i], path));
            return node;
        }

    private:
        // This and the readers below share one pattern: a value of the wrong type is reported
        // under its key, and the caller's fallback is returned.
        bool Bool(json::Value v, const std::string& path, std::string_view key, bool fallback)
        {
            if (auto b = v.AsBool())
                return *b;
            Problem(path, Must(key, "true or false"));
            return fallback;
        }
        float Float(json::Value v, const std::string& path, std::string_view key, float fallback)
        {
            if (auto d = v.AsDouble())
                return float(*d);
            Problem(path, Must(key, "a number"));
            return fallback;
        }
        std::string Text(
            json::Value v, const std::string& path, std::string_view key, const std::string& fallback)
        {
            if (auto s = v.AsString())
                return std::string(*s);
            Problem(path, Must(key, "a text"));
            return fallback;
        }
        // Counts and indices: a whole number, 0 or more.
        int Count(json::Value v, const std::string& path, std::string_view key, int fallback)
        {
            // The range is checked before the cast, so 3000000000 is reported instead of wrapping
            // to a negative int.
            if (auto i = v.AsInt(); i && *i >= 0 && *i <= std::numeric_limits<int>::max())
                return int(*i);
            Problem(path, Must(key, "a whole number, 0 or more"));
            return fallback;
        }
        // Succeeds only for an array of exactly N numbers. It reports nothing itself, so that
        // callers can word the message and ReadColor can accept other forms as well.
        template <std::size_t N>
        bool Numbers(json::Value v, std::array<float, N>& out)
        {
            if (!v.IsArray() || v.Size() != N)
                return false;
            for (std::size_t i = 0; i < N; ++i) {
                auto d = v[i].AsDouble();
                if (!d)
                    return false;
                out[i] = float(*d);
            }
            return true;
        }
        ui::Vec2 Vec(json::Value v, const std::string& path, std::string_view key, ui::Vec2 fallback)
        {
            std::array<float, 2> a {};
            if (Numbers(v, a))
                return { a[0], a[1] };
            Problem(path, Must(key, "[x, y]"));
            return fallback;
        }
        // Four numbers: left, top, right, bottom.
        bool Box(json::Value v, const std::string& path, std::string_view key, std::array<float, 4>& out)
        {
            if (Numbers(v, out))
                return true;
            Problem(path, Must(key, "[left, top, right, bottom]"));
            return false;
        }

        // Tries the text form first and the array form second, with one message for failures of
        // either kind.
        ui::Color ReadColor(json::Value v, const std::string& path, ui::Color fallback)
        {
            if (auto s = v.AsString()) {
                // "#RRGGBB" or "#RRGGBBAA".
                std::string_view t = *s;
                if (!t.empty() && t[0] == '#' && (t.size() == 7 || t.size() == 9)) {
                    // Reads the two digits at `at`. The lambda is called only after the digit
                    // check below, because strtol by itself would accept a sign or stop quietly at
                    // a bad character.
                    auto hex = [&](std::size_t at) { return int(std::strtol(std::string(t.substr(at, 2)).c_str(), nullptr, 16)); };
                    bool ok = t.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
                    // "#FF8000" gives 255, 128 and 0 with alpha 255; in the nine-character form
                    // the last pair is the alpha.
                    if (ok)
                        return ui::Color::FromBytes(hex(1), hex(3), hex(5), t.size() == 9 ? hex(7) : 255);
                }
            }
            // A malformed text also arrives here, fails as an array and so ends in the shared
            // message.
            std::array<float, 4> a {};
            if (Numbers(v, a))
                return { a[0], a[1], a[2], a[3] };
            Problem(path, "a colour must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1");
            return fallback;
        }

        // Returns none after reporting, so the caller can leave the field untouched. Names are
        // compared exactly, including case.
        std::optional<ui::Align> ReadAlign(json::Value v, const std::string& path)
        {
            static const std::pair<const char*, ui::Align> names[] = { { "topLeft", ui::Align::TopLeft },
                { "top", ui::Align::Top }, { "topRight", ui::Align::TopRight }, { "left", ui::Align::Left },
                { "centre", ui::Align::Centre }, { "right", ui::Align::Right },
                { "bottomLeft", ui::Align::BottomLeft }, { "bottom", ui::Align::Bottom },
                { "bottomRight", ui::Align::BottomRight } };
            auto s = v.AsString();
            if (s)
                for (auto& [n, a] : names)
                    if (*s == n)
                        return a;
            Problem(path, "unknown alignment (topLeft, top, topRight, left, centre, right, bottomLeft, bottom, bottomRight)");
            return std::nullopt;
        }

        // Accepts a preset name or four fractions of the parent. Anything else is reported and
        // leaves the node's anchors as they were.
        void Anchor(json::Value v, ui::Node& node, const std::string& path)
        {
            if (auto s = v.AsString()) {
                // Each row is minX, minY, maxX, maxY, with y growing downwards, so "top" has y 0
                // and "bottom" has y 1. "topStretch" is 0, 0, 1, 0: it spans the full width along
                // the top edge.
                static const std::pair<const char*, std::array<float, 4>> presets[] = {
                    { "stretch", { 0, 0, 1, 1 } }, { "centre", { .5f, .5f, .5f, .5f } },
                    { "top", { .5f, 0, .5f, 0 } }, { "bottom", { .5f, 1, .5f, 1 } },
                    { "left", { 0, .5f, 0, .5f } }, { "right", { 1, .5f, 1, .5f } },
                    { "topLeft", { 0, 0, 0, 0 } }, { "topRight", { 1, 0, 1, 0 } },
                    { "bottomLeft", { 0, 1, 0, 1 } }, { "bottomRight", { 1, 1, 1, 1 } },
                    { "topStretch", { 0, 0, 1, 0 } }, { "bottomStretch", { 0, 1, 1, 1 } },
                };
                for (auto& [n, a] : presets)
                    if (*s == n) {
                        node.rect.anchorMin = { a[0], a[1] };
                        node.rect.anchorMax = { a[2], a[3] };
                        return;
                    }
                Problem(path, "unknown anchor '" + std::string(*s) + "'");
                return;
            }
            std::array<float, 4> a {};
            if (Numbers(v, a)) {
                node.rect.anchorMin = { a[0], a[1] };
                node.rect.anchorMax = { a[2], a[3] };
            } else
                Problem(path, "'anchor' must be a preset name or [minX, minY, maxX, maxY]");
        }

        // "pos" and "size" place a node against its anchor point; "offsets" inset a stretched one.
        void Placement(json::Value v, ui::Node& node, const std::string& path)
        {
            auto& r = node.rect;
            // An axis is stretched when its two anchors differ, and each axis is decided
            // separately. With "topStretch", x takes its edges from "offsets" while y takes them
            // from "pos" and "size".
            bool stretchX = r.anchorMin.x != r.anchorMax.x, stretchY = r.anchorMin.y != r.anchorMax.y;
            // A missing key takes the default silently; one that is present but malformed takes
            // the same default and is reported.
            ui::Vec2 pos = v["pos"].IsMissing() ? ui::Vec2 {} : Vec(v["pos"], path, "pos", {});
            ui::Vec2 size = v["size"].IsMissing() ? ui::Vec2 { 100, 100 } : Vec(v["size"], path, "size", { 100, 100 });
            std::array<float, 4> inset { 0, 0, 0, 0 };
            if (!v["offsets"].IsMissing())
                Box(v["offsets"], path, "offsets", inset);
            // Insets point inwards, so the far side is negated: a left inset of 10 and a right
            // inset of 20 give offsets 10 and -20, making the node 30 narrower than its anchor
            // span.
            if (stretchX) {
                r.offsetMin.x = inset[0];
                r.offsetMax.x = -inset[2];
            } else {
                // The pivot is the fraction of the size lying before `pos`. With pos 10, size 200
                // and pivot 0.5 the edges are -90 and 110; with pivot 0 they are 10 and 210. The
                // difference is the size in both cases.
                r.offsetMin.x = pos.x - r.pivot.x * size.x;
                r.offsetMax.x = pos.x + (1 - r.pivot.x) * size.x;
            }
            // The same rule for y, using the top and bottom insets.
            if (stretchY) {
                r.offsetMin.y = inset[1];
                r.offsetMax.y = -inset[3];
            } else {
                r.offsetMin.y = pos.y - r.pivot.y * size.y;
                r.offsetMax.y = pos.y + (1 - r.pivot.y) * size.y;
            }
        }

        // Passes each member of a component object to `f`, which returns whether it knows the key.
        // A known key with a bad value also counts as known, so it is reported once, by its
        // reader.
        template <class F>
        void Members(json::Value v, const std::string& path, std::string_view component, F f)
        {
            if (!v.IsObject()) {
                Problem(path, Must(component, "an object"));
                return;
            }
            for (std::size_t i = 0; i < v.Size(); ++i)
                if (!f(v.KeyAt(i), v.ValueAt(i)))
                    Problem(path, std::string(component) + ": unknown key '" + std::string(v.KeyAt(i)) + "'");
        }

        // One value of a component field, read by the field's type; a bad value is reported and the
        // field keeps what it had (its default).
        void Read(json::Value m, const std::string& path, std::string_view k, bool& out)
        {
            // Passing the current value as the fallback makes a failed read write back what was
            // there. The overloads below that do the same keep their defaults in this way.
            out = Bool(m, path, k, out);
        }
        void Read(json::Value m, const std::string& path, std::string_view k, float& out)
        {
            out = Float(m, path, k, out);
        }
        void Read(json::Value m, const std::string& path, std::string_view k, int& out)
        {
            // Every int field is read as a count, so a negative number is refused for all of them.
            out = Count(m, path, k, out);
        }
        void Read(json::Value m, const std::string& path, std::string_view k, std::string& out)
        {
            out = Text(m, path, k, out);
        }
        void Read(json::Value m, const std::string& path, std::string_view k, ui::Vec2& out)
        {
            out = Vec(m, path, k, out);
        }
        void Read(json::Value m, const std::string& path, std::string_view, ui::Color& out)
        {
            out = ReadColor(m, path, out);
        }
        void Read(json::Value m, const std::string& path, std::string_view, ui::Align& out)
        {
            // ReadAlign has already reported a failure, so nothing more is needed when it returns
            // none.
            if (auto a = ReadAlign(m, path))
                out = *a;
        }
        void Read(json::Value m, const std::string& path, std::string_view k, ui::FontStyle& out)
        {
            // The file holds true or false, not a style name: true means bold. The present style
            // is turned into a bool to serve as the fallback.
            out = Bool(m, path, k, out == ui::FontStyle::Bold) ? ui::FontStyle::Bold : ui::FontStyle::Regular;
        }
        void Read(json::Value m, const std::string& path, std::string_view, ui::LayoutGroup::Direction& out)
        {
            // A value that is not a text becomes "" and so reaches the same message as an unknown
            // word.
            auto d = m.AsString().value_or("");
            if (d == "horizontal")
                out = ui::LayoutGroup::Direction::Horizontal;
            else if (d == "vertical")
                out = ui::LayoutGroup::Direction::Vertical;
            else
                Problem(path, "layout direction must be horizontal or vertical");
        }

        // Sets the field whose layout key is `key`, if the kind describes one.
        template <class C> struct FieldReader {
            Builder& b;
            C& component;
            std::string_view key;
            json::Value m;
            const std::string& path;
            bool found = false;
            template <class T> void Field(T C::*member, ui::schema::Field f)
            {
                // An empty layout key marks a field that layouts cannot set. Without that test, a
                // JSON member named "" would match it.
                if (found || f.layout.empty() || f.layout != key)
                    return;
                // Set before reading, because the key is known even when its value turns out to be
                // bad.
                found = true;
                // The member's type picks the Read overload, so a new field type in a component
                // needs an overload of its own.
                b.Read(m, path, key, component.*member);
            }
            // Spreads one JSON array over four separate float members, in the order left, top,
            // right, bottom.
            void Box(float C::*l, float C::*t, float C::*r, float C::*bottom, ui::schema::Field f)
            {
                if (found || f.layout != key)
                    return;
                found = true;
                // Read into a local array first, so a bad value leaves all four members unchanged
                // instead of setting some of them.
                std::array<float, 4> box {};
                if (b.Box(m, path, key, box)) {
                    component.*l = box[0];
                    component.*t = box[1];
                    component.*r = box[2];
                    component.*bottom = box[3];
                }
            }
        };

        // A component member of a node ("image": {...}): true when `key` names a component kind.
        bool ReadComponent(std::string_view key, json::Value v, ui::Node& node, const std::string& path)
        {
            // Also guards the loop over kinds, which cannot be left early: once a kind has
            // matched, the rest return at once.
            bool known = false;
            ui::ForEachKind([&](auto member) {
                using C = ui::KindOf<decltype(member)>;
                if (known || key != C::layoutKey)
                    return;
                known = true;
                // The component is created before its members are read, so "image": {} is enough
                // to add one with default values. A value that is not an object adds it as well,
                // along with a report.
                C& component = (node.*member).emplace();
                Members(v, path, C::layoutKey, [&](std::string_view k, json::Value m) {
                    FieldReader<C> reader { *this, component, k, m, path };
                    C::Describe(reader);
                    return reader.found;
                });
            });
            return known;
        }

        std::string source;
        // Not owned; null when the caller wants the problems in the log alone.
        std::vector<std::string>* problems;
    };
}

// Returns null only when the text does not parse or has no 'root' object. Any lesser problem still
// yields a tree, so a caller that must refuse a flawed layout has to look at `problems` too.
std::unique_ptr<ui::Node> BuildLayout(std::string_view text, std::string_view source, std::vector<std::string>* problems)
{
    json::Document doc = json::Document::Parse(text);
    Builder builder(source, problems);
    if (!doc.Ok()) {
        builder.Problem("", "not a valid layout (" + doc.Error() + ")");
        return nullptr;
    }
    json::Value root = doc.Root();
    if (!root.IsObject() || !root["root"].IsObject()) {
        builder.Problem("", "a layout is an object with a 'root' node");
        return nullptr;
    }
    // The node tree is activated by the engine once it is installed; build it with no hook.
    auto hook = ui::Node::activationHook;
    // The hook is a global shared by all nodes. It is put back straight after the build, so nodes
    // changed later call it again.
    ui::Node::activationHook = nullptr;
    // The empty parent path makes the root's own name the start of every path in the messages.
    auto tree = builder.BuildNode(root["root"], "");
    ui::Node::activationHook = hook;
    return tree;
}

// "Menu" is read from "screens/Menu.json". Missing resources and a missing file are treated alike:
// one warning and null. Problems inside the layout go to the log, since no list is passed.
std::unique_ptr<ui::Node> LoadScreenLayout(std::string_view name)
{
    auto* resources = platform::Current().resources;
    std::string path = "screens/" + std::string(name) + ".json";
    auto text = resources ? resources->GetText(path) : std::nullopt;
    if (!text) {
        platform::Log::Warn("Layout: no layout file '" + path + "'");
        return nullptr;
    }
    return BuildLayout(*text, path);
}

// Asks quietly, without the warning LoadScreenLayout would log. The file is fetched but not
// parsed, so true does not promise that it will load.
bool ScreenExists(std::string_view name)
{
    if (name.empty())
        return false;
    // The name becomes part of a path, so only ASCII letters, digits, '_' and '-' pass; "a/b" or
    // "../a" is refused before any lookup. Explicit ranges keep the test independent of the
    // locale.
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                || c == '-'))
            return false;
    auto* resources = platform::Current().resources;
    return resources && resources->GetText("screens/" + std::string(name) + ".json").has_value();
}

} // namespace app
