// Json.cpp — the JSON reader: simdjson validates and decodes, then the tree is laid out flat for Value.
#include "game/core/Json.h"

#include "game/core/Log.h"
#include "game/core/json/ErrorLocator.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <simdjson.h>
#include <vector>

namespace json {

namespace {

    enum class NumberKind : std::uint8_t { None, Signed, Unsigned, Real };

    // One value of the document. The direct children of a container sit side by side from `first`,
    // so element i and member i are found without walking their siblings. A container's children are
    // laid out the first time they are asked for: a lookup that visits one record of a long list
    // lays out that record only.
    struct Node {
        const char* key = nullptr; // Member key (object members only); bytes live in the parser.
        union {
            std::int64_t i;
            std::uint64_t u;
            double d;
            const char* s;
            bool b;
        } v { 0 };
        std::uint32_t keyLength = 0;
        std::uint32_t count = 0; // Children of a container, bytes of a string.
        std::uint32_t first = 0; // Index of the first child, once laid out.
        Type type = Type::Missing;
        NumberKind number = NumberKind::None;
        bool laidOut = false;
        simdjson::dom::element element; // Containers: where their children are in the parser's tape.
    };

    const std::string noDocument = "line 1, column 1: no document";

    // The parser's buffers and the node table of the last document that died, kept for the next parse.
    // The game reads the same word list on every lookup; fresh buffers would cost more in page faults
    // than the parse itself. Buffers for texts above the limit are let go, so a one-off huge document
    // does not stay resident.
    class SparePool {
    public:
        static constexpr std::size_t maxKeptText = 2u << 20;

        ~SparePool() { gone = true; }

        std::unique_ptr<simdjson::dom::parser> TakeParser()
        {
            std::lock_guard lock(mutex);
            return std::move(parser);
        }
        std::vector<Node> TakeNodes()
        {
            std::lock_guard lock(mutex);
            return std::move(nodes);
        }
        void Give(std::unique_ptr<simdjson::dom::parser> p, std::vector<Node> n)
        {
            std::lock_guard lock(mutex);
            if (p && p->capacity() <= maxKeptText && !parser)
                parser = std::move(p);
            if (n.capacity() * sizeof(Node) <= maxKeptText * 2 && nodes.capacity() < n.capacity()) {
                n.clear();
                nodes = std::move(n);
            }
        }

        // Set once the pool is destroyed at exit; documents that die later free their own buffers.
        static inline bool gone = false;

    private:
        std::mutex mutex;
        std::unique_ptr<simdjson::dom::parser> parser;
        std::vector<Node> nodes;
    };

    SparePool& Spares()
    {
        static SparePool pool;
        return pool;
    }

} // namespace

// Lookups lay out children on demand, so even a const Document changes inside: one Document is read
// by one thread at a time (separate Documents are independent).
class DocumentImpl {
public:
    ~DocumentImpl()
    {
        if (!SparePool::gone && (parser || nodes.capacity() > 0))
            Spares().Give(std::move(parser), std::move(nodes));
    }

    std::unique_ptr<simdjson::dom::parser> parser; // Owns the decoded strings the nodes point into.
    mutable std::vector<Node> nodes;
    std::string error;
    bool ok = false;

    const Node* At(std::uint32_t index) const { return index < nodes.size() ? &nodes[index] : nullptr; }
    // The container at index with its children laid out, or null when it is no container (of that type).
    const Node* Container(std::uint32_t index, Type type) const;
    void SetRoot(simdjson::dom::element root);
    static void Fill(Node& node, simdjson::dom::element element);

private:
    void LayOut(std::uint32_t index) const;
};

void DocumentImpl::Fill(Node& node, simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::ARRAY:
        node.type = Type::Array;
        node.element = element;
        node.count = static_cast<std::uint32_t>(simdjson::dom::array(element).size());
        break;
    case element_type::OBJECT:
        node.type = Type::Object;
        node.element = element;
        node.count = static_cast<std::uint32_t>(simdjson::dom::object(element).size());
        break;
    case element_type::INT64:
        node.type = Type::Number;
        node.number = NumberKind::Signed;
        node.v.i = element.get_int64().value_unsafe();
        break;
    case element_type::UINT64:
        node.type = Type::Number;
        node.number = NumberKind::Unsigned;
        node.v.u = element.get_uint64().value_unsafe();
        break;
    case element_type::DOUBLE:
        node.type = Type::Number;
        node.number = NumberKind::Real;
        node.v.d = element.get_double().value_unsafe();
        break;
    case element_type::STRING: {
        std::string_view s = element.get_string().value_unsafe();
        node.type = Type::String;
        node.v.s = s.data();
        node.count = static_cast<std::uint32_t>(s.size());
        break;
    }
    case element_type::BOOL:
        node.type = Type::Bool;
        node.v.b = element.get_bool().value_unsafe();
        break;
    case element_type::NULL_VALUE:
        node.type = Type::Null;
        break;
    }
}

void DocumentImpl::SetRoot(simdjson::dom::element root)
{
    nodes.clear();
    nodes.emplace_back();
    Fill(nodes[0], root);
}

void DocumentImpl::LayOut(std::uint32_t index) const
{
    // Appending may move the table: work by index, never hold a reference across emplace_back.
    auto first = static_cast<std::uint32_t>(nodes.size());
    simdjson::dom::element element = nodes[index].element;
    std::uint32_t count = 0;
    if (nodes[index].type == Type::Array) {
        for (simdjson::dom::element child : simdjson::dom::array(element)) {
            Fill(nodes.emplace_back(), child);
            ++count;
        }
    } else {
        for (simdjson::dom::key_value_pair member : simdjson::dom::object(element)) {
            Node& node = nodes.emplace_back();
            node.key = member.key.data();
            node.keyLength = static_cast<std::uint32_t>(member.key.size());
            Fill(node, member.value);
            ++count;
        }
    }
    Node& container = nodes[index];
    container.first = first;
    container.count = count; // The tape's count saturates for huge containers; this one does not.
    container.laidOut = true;
}

const Node* DocumentImpl::Container(std::uint32_t index, Type type) const
{
    const Node* node = At(index);
    if (!node || node->type != type)
        return nullptr;
    if (!node->laidOut) {
        LayOut(index);
        node = &nodes[index];
    }
    return node;
}

Type Value::GetType() const
{
    const Node* node = doc ? doc->At(index) : nullptr;
    return node ? node->type : Type::Missing;
}

std::optional<bool> Value::AsBool() const
{
    const Node* node = doc ? doc->At(index) : nullptr;
    if (!node || node->type != Type::Bool)
        return std::nullopt;
    return node->v.b;
}

namespace {

    std::optional<std::int64_t> IntOf(const Node* node)
    {
        if (!node || node->type != Type::Number)
            return std::nullopt;
        switch (node->number) {
        case NumberKind::Signed:
            return node->v.i;
        case NumberKind::Unsigned:
            return std::nullopt; // Only numbers above the signed range are kept unsigned.
        case NumberKind::Real: {
            double d = node->v.d;
            // 2^63 is exact as a double; the range is [-2^63, 2^63).
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d)
                return std::nullopt;
            return static_cast<std::int64_t>(d);
        }
        case NumberKind::None:
            break;
        }
        return std::nullopt;
    }

} // namespace

std::optional<std::int64_t> Value::AsInt() const { return IntOf(doc ? doc->At(index) : nullptr); }

std::optional<std::size_t> Value::FindElement(
    std::string_view key, std::int64_t value, std::size_t from) const
{
    const Node* array = doc ? doc->Container(index, Type::Array) : nullptr;
    if (!array)
        return std::nullopt;
    for (std::size_t i = from; i < array->count; ++i) {
        const Node* element = doc->At(array->first + static_cast<std::uint32_t>(i));
        if (element->type != Type::Object)
            continue;
        // Straight from the parser's tape: at_key, like Get, takes the first member with the key.
        simdjson::dom::element member;
        if (simdjson::dom::object(element->element).at_key(key).get(member) != simdjson::SUCCESS)
            continue;
        Node probe;
        DocumentImpl::Fill(probe, member);
        if (IntOf(&probe) == value)
            return i;
    }
    return std::nullopt;
}

std::optional<double> Value::AsDouble() const
{
    const Node* node = doc ? doc->At(index) : nullptr;
    if (!node || node->type != Type::Number)
        return std::nullopt;
    switch (node->number) {
    case NumberKind::Signed:
        return static_cast<double>(node->v.i);
    case NumberKind::Unsigned:
        return static_cast<double>(node->v.u);
    case NumberKind::Real:
        return node->v.d;
    case NumberKind::None:
        break;
    }
    return std::nullopt;
}

std::optional<std::string_view> Value::AsString() const
{
    const Node* node = doc ? doc->At(index) : nullptr;
    if (!node || node->type != Type::String)
        return std::nullopt;
    return std::string_view(node->v.s, node->count);
}

std::size_t Value::Size() const
{
    const Node* node = doc ? doc->At(index) : nullptr;
    if (!node || (node->type != Type::Array && node->type != Type::Object))
        return 0;
    if (!node->laidOut && node->count >= 0xFFFFFFu) // The tape's count saturates there.
        node = doc->Container(index, node->type);
    return node->count;
}

Value Value::operator[](std::size_t i) const
{
    const Node* node = doc ? doc->Container(index, Type::Array) : nullptr;
    if (!node || i >= node->count)
        return {};
    return Value(doc, node->first + static_cast<std::uint32_t>(i));
}

Value Value::Get(std::string_view key) const
{
    const Node* node = doc ? doc->Container(index, Type::Object) : nullptr;
    if (!node)
        return {};
    for (std::uint32_t i = 0; i < node->count; ++i) {
        const Node* member = doc->At(node->first + i);
        if (std::string_view(member->key, member->keyLength) == key)
            return Value(doc, node->first + i);
    }
    return {};
}

std::string_view Value::KeyAt(std::size_t i) const
{
    const Node* node = doc ? doc->Container(index, Type::Object) : nullptr;
    if (!node || i >= node->count)
        return {};
    const Node* member = doc->At(node->first + static_cast<std::uint32_t>(i));
    return std::string_view(member->key, member->keyLength);
}

Value Value::ValueAt(std::size_t i) const
{
    const Node* node = doc ? doc->Container(index, Type::Object) : nullptr;
    if (!node || i >= node->count)
        return {};
    return Value(doc, node->first + static_cast<std::uint32_t>(i));
}

Document::Document()
    : impl(std::make_unique<DocumentImpl>())
{
    impl->error = noDocument;
}

Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::Parse(std::string_view text) { return Parse(text, MaxDepth); }

Document Document::Parse(std::string_view text, std::size_t maxDepth)
{
    Document document;
    DocumentImpl& impl = *document.impl;
    impl.error.clear();

    // Node indices are 32-bit; the parser's own limit is lower still.
    if (text.size() > 0xFFFF'FFFFu) {
        impl.error = "line 1, column 1: document too large";
        return document;
    }
    impl.parser = Spares().TakeParser();
    simdjson::error_code code = simdjson::SUCCESS;
    if (!impl.parser) {
        impl.parser = std::make_unique<simdjson::dom::parser>();
        code = impl.parser->allocate(text.size(), maxDepth); // Later parses grow it, keeping the depth.
    } else if (impl.parser->max_depth() != maxDepth)
        code = impl.parser->allocate(std::max(impl.parser->capacity(), text.size()), maxDepth);
    simdjson::dom::element root;
    // The parser copies the text into its own padded buffer: it reads a few bytes past the end.
    if (!code)
        code = impl.parser->parse(text.data(), text.size(), true).get(root);
    if (code) {
        if (auto located = LocateError(text))
            impl.error = DescribeAt(text, located->offset, located->message);
        else
            impl.error = DescribeAt(text, 0, simdjson::error_message(code));
        return document;
    }
    impl.nodes = Spares().TakeNodes();
    impl.SetRoot(root);
    impl.ok = true;
    return document;
}

bool Document::Ok() const { return impl && impl->ok; }

const std::string& Document::Error() const
{
    static const std::string none;
    if (!impl)
        return noDocument;
    return impl->ok ? none : impl->error;
}

Value Document::Root() const
{
    if (!Ok())
        return {};
    return Value(impl.get(), 0);
}

std::string Quote(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // What a log line escapes is escaped here too, so that a line reader never splits a dump (NEL,
        // U+2028) and a terminal showing one runs no command (CSI). A byte that is not UTF-8 is written
        // as the character of that number, which keeps the text valid JSON.
        const platform::OutsideChar ch
            = c == '"' || c == '\\' ? platform::OutsideChar {} : platform::ReadOutsideChar(text, i);
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (ch.kind == platform::OutsideChar::Kind::Plain)
            out.append(text.substr(i, ch.length));
        else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(ch.code >> shift) & 0xF];
        }
        i += ch.length;
    }
    out += '"';
    return out;
}

} // namespace json
