// JsonBench.cpp — the JSON reader on a 3,000-level word list, beside the libraries it was chosen from.
#include "GeneratedWordList.h"
#include "game/core/Json.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <string>
#include <vector>

// The other libraries are only compared here; the bench builds without them.
#if __has_include(<rapidjson/document.h>)
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
// Set only when the header is found; without it the RapidJSON benchmarks below are left out of the
// build.
#define LETTERLOOM_HAVE_RAPIDJSON 1
#endif
#if __has_include(<nlohmann/json.hpp>)
#include <nlohmann/json.hpp>
#define LETTERLOOM_HAVE_NLOHMANN 1
#endif

namespace {

// Generated on the first call and then shared by reference, so the benchmarks read the same bytes.
// A parser that writes into its input needs its own copy.
const std::string& WordList()
{
    static const std::string text = bench::GenerateWordList(3000);
    return text;
}

// Ten places before the end of the 3,000 records, so a search from the front passes 2,989 others
// first.
constexpr std::int64_t lateId = 2990;

// Owns its strings, so a record does not depend on the parsed document. Both build benchmarks fill
// this type, which keeps their work comparable.
struct Record {
    std::int64_t id = 0;
    std::vector<std::string> answers;
    std::vector<std::string> meanings;
};

// Counts the full text once per iteration, which the library turns into bytes per second. A search
// that stops early is credited with the whole text too.
void ReportSize(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * WordList().size()));
}

// The game's reader: parse, then build every record.
void ReaderParseAndBuild(benchmark::State& state)
{
    for (auto _ : state) {
        auto doc = json::Document::Parse(WordList());
        std::vector<Record> out;
        json::Value words = doc.Root()["words"];
        // Reserving up front keeps the growth of the vector out of the measurement.
        out.reserve(words.Size());
        for (std::size_t i = 0; i < words.Size(); ++i) {
            json::Value w = words[i];
            Record r;
            // An id that does not read as an integer becomes 0 instead of stopping the build.
            r.id = w["id"].AsInt().value_or(0);
            json::Value a = w["correct_options"];
            // An entry that is not a string is kept as an empty one, so the positions in the list
            // do not shift.
            for (std::size_t j = 0; j < a.Size(); ++j)
                r.answers.emplace_back(a[j].AsString().value_or(""));
            json::Value m = w["meanings"];
            for (std::size_t j = 0; j < m.Size(); ++j)
                r.meanings.emplace_back(m[j].AsString().value_or(""));
            out.push_back(std::move(r));
        }
        benchmark::DoNotOptimize(out.data());
    }
    ReportSize(state);
}
BENCHMARK(ReaderParseAndBuild)->Unit(benchmark::kMicrosecond);

// The game's reader: parse (the whole document is validated), then find one late record.
void ReaderParseAndFind(benchmark::State& state)
{
    for (auto _ : state) {
        auto doc = json::Document::Parse(WordList());
        json::Value words = doc.Root()["words"];
        std::int64_t found = 0;
        for (std::size_t i = 0; i < words.Size(); ++i) {
            // AsInt gives an optional, and an empty one never equals a number, so a record without
            // a usable id is passed over.
            if (words[i]["id"].AsInt() == lateId) {
                found = lateId;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    ReportSize(state);
}
BENCHMARK(ReaderParseAndFind)->Unit(benchmark::kMicrosecond);

void SimdjsonDomParse(benchmark::State& state)
{
    for (auto _ : state) {
        // A new parser each time means its buffers are allocated inside the measurement, as for a
        // single read.
        simdjson::dom::parser parser;
        // simdjson reads in wide blocks and needs spare bytes after the text. This constructor
        // copies the text to provide them, and the copy is part of the time.
        simdjson::padded_string padded(WordList());
        simdjson::dom::element root;
        auto error = parser.parse(padded).get(root);
        benchmark::DoNotOptimize(error);
    }
    ReportSize(state);
}
BENCHMARK(SimdjsonDomParse)->Unit(benchmark::kMicrosecond);

void SimdjsonDomParseAndBuild(benchmark::State& state)
{
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::padded_string padded(WordList());
        simdjson::dom::element root;
        // The error code is zero on success, so a true condition means failure.
        if (parser.parse(padded).get(root))
            state.SkipWithError("parse failed");
        std::vector<Record> out;
        simdjson::dom::array words;
        if (root["words"].get(words))
            state.SkipWithError("no words");
        for (simdjson::dom::element w : words) {
            Record r;
            simdjson::dom::array answers;
            simdjson::dom::array meanings;
            // The gets run from left to right and stop at the first error; each one fills its
            // target only when it succeeds.
            if (w["id"].get(r.id) || w["correct_options"].get(answers) || w["meanings"].get(meanings))
                state.SkipWithError("bad record");
            // The view points into memory owned by the parser, so the characters are copied into
            // the record's own string.
            for (simdjson::dom::element e : answers)
                r.answers.emplace_back(std::string_view(e));
            for (simdjson::dom::element e : meanings)
                r.meanings.emplace_back(std::string_view(e));
            out.push_back(std::move(r));
        }
        benchmark::DoNotOptimize(out.data());
    }
    ReportSize(state);
}
BENCHMARK(SimdjsonDomParseAndBuild)->Unit(benchmark::kMicrosecond);

// Fast, but it checks only what it visits: a syntax error after the record goes unnoticed, so
// its failures would not be those of a full read.
void SimdjsonOnDemandFind(benchmark::State& state)
{
    for (auto _ : state) {
        // The document reads from both the parser and the padded copy while it is walked, so both
        // are declared before it and outlive it.
        simdjson::ondemand::parser parser;
        simdjson::padded_string copy(WordList());
        auto doc = parser.iterate(copy);
        std::int64_t found = 0;
        for (auto w : doc["words"].get_array()) {
            std::int64_t id = 0;
            // The get comes first, so id is compared only after it was read without error.
            if (!w["id"].get_int64().get(id) && id == lateId) {
                found = id;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    ReportSize(state);
}
BENCHMARK(SimdjsonOnDemandFind)->Unit(benchmark::kMicrosecond);

#ifdef LETTERLOOM_HAVE_RAPIDJSON
// RapidJSON checks the text's encoding only when this flag is set. simdjson always validates
// UTF-8, so the flag brings the work of the two closer.
void RapidjsonDomParse(benchmark::State& state)
{
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseValidateEncodingFlag>(WordList().data(), WordList().size());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    ReportSize(state);
}
BENCHMARK(RapidjsonDomParse)->Unit(benchmark::kMicrosecond);

// In-situ parsing decodes strings inside the buffer and overwrites it, so each iteration takes a
// new copy, which is timed. The document keeps pointers into that copy, so the copy is declared
// first and outlives it.
void RapidjsonInsituParse(benchmark::State& state)
{
    for (auto _ : state) {
        std::string copy = WordList();
        rapidjson::Document doc;
        doc.ParseInsitu<rapidjson::kParseValidateEncodingFlag>(copy.data());
        benchmark::DoNotOptimize(doc.HasParseError());
    }
    ReportSize(state);
}
BENCHMARK(RapidjsonInsituParse)->Unit(benchmark::kMicrosecond);

// The base handler accepts each event and stores nothing, so this measures reading and checking
// without building a tree. The iterative flag makes the parser use its own stack instead of
// recursion, so deep nesting does not use up the call stack.
void RapidjsonSaxValidate(benchmark::State& state)
{
    for (auto _ : state) {
        rapidjson::Reader reader;
        rapidjson::BaseReaderHandler<> handler;
        // StringStream stops at the terminating null, which c_str() provides.
        rapidjson::StringStream stream(WordList().c_str());
        auto result = reader.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(
            stream, handler);
        benchmark::DoNotOptimize(result.IsError());
    }
    ReportSize(state);
}
BENCHMARK(RapidjsonSaxValidate)->Unit(benchmark::kMicrosecond);
#endif

#ifdef LETTERLOOM_HAVE_NLOHMANN
void NlohmannParse(benchmark::State& state)
{
    for (auto _ : state) {
        // The null argument means no callback, and false turns exceptions off: a syntax error then
        // gives a discarded value, which is what is_discarded() reports.
        auto doc = nlohmann::json::parse(WordList(), nullptr, false);
        benchmark::DoNotOptimize(doc.is_discarded());
    }
    ReportSize(state);
}
BENCHMARK(NlohmannParse)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
