// JsonFuzz.cpp — the JSON reader: parsing any bytes, then walking the tree in two orders.
#include "FuzzSupport.h"
#include "game/core/Json.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// What a value is at a glance, without its children: tells two members apart cheaply.
std::string Shallow(json::Value v)
{
    std::string out = std::to_string(static_cast<int>(v.GetType())) + ":" + std::to_string(v.Size()) + ":";
    if (auto s = v.AsString())
        out += *s;
    if (auto d = v.AsDouble())
        out += std::to_string(*d);
    if (v.Size() > 0)
        out += v.IsObject() ? std::string(v.KeyAt(0)) : Shallow(v[0]);
    return out;
}

// A canonical text of a value. Children are visited in reverse when asked, since containers lay their
// children out on first use: the text must not depend on the order in which a caller looks.
std::string Canonical(json::Value v, bool reverse, int depth)
{
    FUZZ_CHECK(depth < 100000);
    switch (v.GetType()) {
    case json::Type::Missing:
        FUZZ_CHECK(false); // Inside a parsed document every element and member exists.
        return {};
    case json::Type::Null:
        return "null";
    case json::Type::Bool:
        FUZZ_CHECK(v.AsBool().has_value());
        return *v.AsBool() ? "true" : "false";
    case json::Type::Number: {
        auto d = v.AsDouble();
        FUZZ_CHECK(d.has_value());
        if (auto i = v.AsInt()) {
            FUZZ_CHECK(static_cast<double>(*i) == *d || std::fabs(static_cast<double>(*i) - *d) <= 1024.0);
            return "i" + std::to_string(*i);
        }
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "d%.17g", *d);
        return buffer;
    }
    case json::Type::String: {
        auto s = v.AsString();
        FUZZ_CHECK(s.has_value());
        // A quoted text parses back to itself.
        json::Document again = json::Document::Parse(json::Quote(*s));
        FUZZ_CHECK(again.Ok() && again.Root().AsString() == s);
        return json::Quote(*s);
    }
    case json::Type::Array:
    case json::Type::Object:
        break;
    }
    const bool isObject = v.IsObject();
    const std::size_t n = v.Size();
    std::vector<std::string> parts(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = reverse ? n - 1 - k : k;
        json::Value child = isObject ? v.ValueAt(i) : v[i];
        parts[i] = (isObject ? json::Quote(v.KeyAt(i)) + ":" : std::string())
            + Canonical(child, reverse, depth + 1);
    }
    // Past the end there is nothing, and a lookup of a Missing value stays Missing.
    FUZZ_CHECK(v[n].IsMissing() && v.ValueAt(n).IsMissing() && v[n][0]["x"].IsMissing());
    FUZZ_CHECK(isObject ? v[0].IsMissing() : v.KeyAt(0).empty());
    if (isObject && n <= 64) {
        // A repeated key finds its first member.
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t first = 0;
            while (v.KeyAt(first) != v.KeyAt(i))
                ++first;
            FUZZ_CHECK(Shallow(v.Get(v.KeyAt(i))) == Shallow(v.ValueAt(first)));
        }
    }
    std::string out = isObject ? "{" : "[";
    for (std::size_t i = 0; i < n; ++i)
        out += (i ? "," : "") + parts[i];
    return out + (isObject ? "}" : "]");
}

// Reading the "words" array in batches, with reads and batches cut small, says true exactly when the
// whole parse finds that array, and hands out the same elements; it may only decline a text whose keys
// could be written with escapes.
void CheckBatches(std::string_view text, const json::Document& whole)
{
    std::vector<std::string> elements;
    std::size_t at = 0;
    const std::size_t readSize = 1 + text.size() % 7;
    const bool streamed = json::ReadArrayInBatches(
        [&](char* into, std::size_t size) {
            const std::size_t n = std::min({ size, readSize, text.size() - at });
            text.copy(into, n, at);
            at += n;
            return n;
        },
        "words",
        [&](json::Value batch, std::size_t first) {
            FUZZ_CHECK(first == elements.size() && batch.Size() > 0);
            for (std::size_t i = 0; i < batch.Size(); ++i)
                elements.push_back(Canonical(batch[i], false, 0));
        },
        1 + text.size() % 61);
    json::Value words = whole.Root()["words"];
    if (!streamed) {
        FUZZ_CHECK(!words.IsArray() || text.find('\\') != std::string_view::npos);
        return;
    }
    FUZZ_CHECK(words.IsArray() && words.Size() == elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        FUZZ_CHECK(Canonical(words[i], false, 0) == elements[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CheckLogLines();
    const std::string_view text = fuzz::AsText(data, size);
    json::Document forward = json::Document::Parse(text);
    CheckBatches(text, forward);
    if (!forward.Ok()) {
        FUZZ_CHECK(forward.Root().IsMissing());
        FUZZ_CHECK(!forward.Error().empty());
        for (unsigned char c : forward.Error())
            FUZZ_CHECK(c >= 0x20 && c != 0x7f);
        return 0;
    }
    json::Document backward = json::Document::Parse(text);
    FUZZ_CHECK(backward.Ok());
    FUZZ_CHECK(Canonical(forward.Root(), false, 0) == Canonical(backward.Root(), true, 0));
    return 0;
}
