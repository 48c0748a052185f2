// Json.h — the read-only JSON reader the game uses for packaged data, layouts, settings and saves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace json {

class DocumentImpl;

enum class Type { Missing, Null, Bool, Number, String, Array, Object };

// A view of one value inside a Document; valid only while its Document lives. A lookup that finds
// nothing gives a Missing value, on which every further lookup also gives Missing and every As* none.
class Value {
public:
    Value() = default;
    Type GetType() const;
    bool IsMissing() const { return GetType() == Type::Missing; }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsNumber() const { return GetType() == Type::Number; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }

    std::optional<bool> AsBool() const;
    // Integers only: a number with a fraction or out of range gives none.
    std::optional<std::int64_t> AsInt() const;
    std::optional<double> AsDouble() const;
    std::optional<std::string_view> AsString() const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t Size() const;
    // Array element i.
    Value operator[](std::size_t i) const;
    // Any other integer index (so that v[0] is not taken for a null key); negative gives Missing.
    template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, std::size_t> && !std::is_same_v<I, bool>) Value
    operator[](I i) const
    {
        if constexpr (std::is_signed_v<I>) {
            if (i < 0)
                return {};
        }
        return (*this)[static_cast<std::size_t>(i)];
    }
    // Object member by key (the first one when a key repeats).
    Value Get(std::string_view key) const;
    Value operator[](std::string_view key) const { return Get(key); }
    Value operator[](const char* key) const { return Get(key); }
    // Object member i, with its key.
    std::string_view KeyAt(std::size_t i) const;
    Value ValueAt(std::size_t i) const;

    // The index of the first element, at `from` or after, of this array that is an object whose member
    // `key` (the first one, as Get finds it) reads as `value` through AsInt; none when there is none.
    // The elements it passes are not laid out, so finding one record in a long list costs little more
    // than the parse.
    std::optional<std::size_t> FindElement(
        std::string_view key, std::int64_t value, std::size_t from = 0) const;

private:
    friend class Document;
    friend class DocumentImpl;
    Value(const DocumentImpl* d, std::uint32_t n)
        : doc(d)
        , index(n)
    {
    }
    const DocumentImpl* doc = nullptr;
    std::uint32_t index = 0;
};

// A parsed document. Parse never throws; on bad text Ok() is false and Error() says where and what
// ("line 3, column 14: missing comma"), and Root() is Missing.
class Document {
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    static Document Parse(std::string_view text);
    // The same with containers nested at most maxDepth deep (the default is the reader's own limit);
    // a part of a bigger document is judged by the limit that holds where it stands in the whole.
    static Document Parse(std::string_view text, std::size_t maxDepth);
    bool Ok() const;
    const std::string& Error() const;
    Value Root() const;

private:
    std::unique_ptr<DocumentImpl> impl;
};

// Where ReadArrayInBatches takes its text from: up to `size` of the next bytes into `into`, 0 at the end.
using ReadSome = std::function<std::size_t(char* into, std::size_t size)>;
// A few consecutive elements of the array as an array Value (valid only during the call), and the index
// of the first of them in the whole array.
using OnBatch = std::function<void(Value batch, std::size_t first)>;

// Reads a document a piece at a time and hands the elements of the array under `key` in its root object
// (the first member with that key, as Get finds it) to `onBatch`, in order, about `batchBytes` of text at
// a time. Memory stays bounded by the batch and the largest element, whatever the length of the text:
// the whole text is never held, parsed or laid out at once. Every byte is checked as Document::Parse
// checks it, so true means exactly that Document::Parse would succeed on the whole text and give that
// array, element for element. False when it would not, and also when this reader cannot be sure (a key
// written with escapes before the array, an element nested deeper than it follows): what was handed out
// must then be dropped, and Document::Parse over the whole text says what is wrong, if anything.
bool ReadArrayInBatches(
    const ReadSome& read, std::string_view key, const OnBatch& onBatch, std::size_t batchBytes = 64u << 10);

// Quotes a text as a JSON string for writers: \n, \t, \r, \" and \\ escaped, every other control that
// platform::EscapeControl escapes (C0, DEL, C1, bidirectional controls, U+2028, U+2029) as \uXXXX, and a
// byte that is not UTF-8 as \u00XX, so the result is always valid UTF-8 on one line.
std::string Quote(std::string_view text);

} // namespace json
