// BuilderTest.cpp — the word-list rules on a tiny made-up lexical database and tables.
#include "CatalogueWriter.h"
#include "LevelPlan.h"
#include "Meaning.h"
#include "Morphology.h"
#include "Tables.h"
#include "WordJudge.h"
#include "WordNet.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace wordlist;
namespace fs = std::filesystem;

fs::path ScratchFolder(const std::string& name)
{
    fs::path folder
        = fs::temp_directory_path() / ("wordlist-test-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A lexicon of the given sizes whose every word is heard often on screen (Zipf 4.3), unless listed in
// `counts` with a count of its own.
Lexicon Heard(std::map<std::string, int> sizes, std::map<std::string, SpokenCount> counts = {})
{
    Lexicon lexicon;
    lexicon.sizes = std::move(sizes);
    for (const auto& [word, size] : lexicon.sizes)
        lexicon.spoken[word] = counts.count(word) ? counts[word] : SpokenCount { 1000, false };
    return lexicon;
}

// A database of a few words: a proper noun, a slur, a verb with an irregular past, and "tape"/"tap" whose
// "-ed" forms must not be confused.
class TinyWordNet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = ScratchFolder("wordnet");
        Write(folder / "data.noun",
            "  1 licence header line\n"
            "00001000 03 n 01 loge 0 000 | a private box in a theater\n"
            "00001100 05 n 01 Mars 0 000 | the Roman god of war\n"
            "00001200 18 n 01 zonk 0 000 | (ethnic slur) offensive term for a neighbour\n"
            "00001300 06 n 01 tape 0 000 | a long thin strip of cloth or paper; \"wrap it in tape\"\n"
            "00001400 06 n 01 tap 0 000 | a valve for drawing water from a pipe\n"
            "00001500 06 n 01 mug 0 000 | the quantity that can be held in a mug\n"
            "00001600 06 n 01 mug 0 000 | a cup with a handle\n");
        Write(folder / "data.verb",
            "00002000 34 v 01 eat 0 000 | take in solid food; \"She ate a banana\"\n"
            "00002100 35 v 01 tape 0 000 | fasten or attach with tape\n"
            "00002200 35 v 01 tap 0 000 | strike lightly\n"
            "00002300 38 v 01 log 0 000 | enter into a log\n"
            "00002400 42 v 01 be 0 000 | have the quality of being\n");
        Write(folder / "index.noun",
            "loge n 1 0 1 0 00001000\nmars n 1 0 1 0 00001100\nzonk n 1 0 1 0 00001200\n"
            "tape n 1 0 1 0 00001300\ntap n 1 0 1 0 00001400\nmug n 2 0 2 0 00001500 00001600\n");
        Write(folder / "index.verb",
            "eat v 1 0 1 1 00002000\ntape v 1 0 1 0 00002100\ntap v 1 0 1 1 00002200\nlog v 1 0 1 0 "
            "00002300\nbe v 1 0 1 0 00002400\n");
        Write(folder / "verb.exc", "ate eat\n");
        Write(folder / "cntlist.rev", "eat%2:34:00:: 1 60\ntap%2:35:00:: 1 5\nmug%1:06:00:: 1 3\n");
        for (const char* empty :
            { "data.adj", "data.adv", "index.adj", "index.adv", "noun.exc", "adj.exc", "adv.exc" })
            Write(folder / empty, "");
        wordNet = std::make_unique<WordNet>(*WordNet::Load(folder));
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    static inline fs::path folder;
    static inline std::unique_ptr<WordNet> wordNet;
};

TEST_F(TinyWordNet, BaseFormsFollowTheExceptionsAndSpellingRules)
{
    struct Case {
        const char* word;
        const char* base; // Empty: no base form at all.
        Inflection kind;
    };
    const Case cases[] = {
        { "ate", "eat", Inflection::Past }, // Irregular, from the exception list.
        { "taped", "tape", Inflection::Past }, // Not "tap": that would be "tapped".
        { "tapped", "tap", Inflection::Past }, // The doubled consonant undone.
        { "loges", "loge", Inflection::Plural }, // Not "log" + "es".
        { "eats", "eat", Inflection::ThirdPerson }, // Regular endings.
        { "eating", "eat", Inflection::PresentParticiple },
        { "glass", "", Inflection::Plural }, // No plural of "glas".
        { "bed", "", Inflection::Past }, // No "be" + "d": a regular ending needs a stem of two letters.
    };
    for (const Case& c : cases) {
        std::vector<BaseForm> forms = BaseForms(*wordNet, c.word);
        if (!*c.base) {
            EXPECT_TRUE(forms.empty()) << c.word;
            continue;
        }
        ASSERT_FALSE(forms.empty()) << c.word;
        EXPECT_EQ(forms.front().base, c.base) << c.word;
        EXPECT_EQ(forms.front().kind, c.kind) << c.word;
        for (const BaseForm& form : forms)
            EXPECT_NE(form.base, "log") << c.word;
    }
}

TEST_F(TinyWordNet, MeaningsComeFromTheBestUsableSenseOrTheBase)
{
    auto meaning = [](const char* word) {
        auto chosen = ChooseMeaning(*wordNet, word);
        return chosen ? chosen->text : std::string("<none>");
    };
    EXPECT_EQ(meaning("ate"), "Past tense of eat \u2014 to take in solid food");
    EXPECT_EQ(meaning("tape"), "A long thin strip of cloth or paper"); // Examples cut off.
    EXPECT_EQ(meaning("tap"), "To strike lightly"); // The tagged sense wins over the first noun.
    EXPECT_EQ(meaning("mug"), "A cup with a handle"); // A definition using its own word comes last.
    EXPECT_EQ(meaning("mars"), "<none>"); // Proper nouns only.
    EXPECT_EQ(meaning("zonk"), "<none>"); // An offensive sense is never a meaning.
}

TEST_F(TinyWordNet, AHandWrittenInflectionIsAsFamiliarAsItsBase)
{
    // "ate" is no lemma, so it is never tagged itself; its base "eat" is. A rare-looking inflection with
    // a meaning of its own must not drop its level by the rare-word rule.
    Tables tables;
    tables.meanings["ate"] = "Past tense of eat \u2014 to have a meal";
    tables.meanings["tapped"] = "Fitted with a tap"; // Worded as a word of its own: its own count (none).
    WordJudge judge(*wordNet, tables);
    Judgement ate = judge.Judge("ate");
    ASSERT_EQ(ate.verdict, Verdict::Answer);
    EXPECT_EQ(ate.meaning.text, tables.meanings["ate"]);
    EXPECT_EQ(ate.meaning.tagCount, 60);
    EXPECT_TRUE(ate.meaning.isInflection); // Never a single-answer level.
    EXPECT_EQ(judge.Judge("tapped").meaning.tagCount, 0);
    EXPECT_FALSE(judge.Judge("tapped").meaning.isInflection);

    Lexicon lexicon = Heard({ { "eat", 10 }, { "ate", 40 } });
    Plan plan = PlanLevels(lexicon, judge, PlanRules {});
    ASSERT_EQ(plan.levels.size(), 1u);
    ASSERT_EQ(plan.levels[0].answers.size(), 2u);
    EXPECT_EQ(plan.levels[0].answers[0].word, "eat");
    EXPECT_EQ(plan.levels[0].answers[1].word, "ate");
    EXPECT_EQ(plan.levels[0].answers[1].tagCount, 60);
}

TEST_F(TinyWordNet, OnlyAmericanSpellingsAreDemanded)
{
    // "ate" stands in for a British spelling of "eat": the level keeps only "eat", and stays a level
    // only if the single-answer rules let it.
    Tables tables;
    tables.otherSpellings = { "ate" };
    WordJudge judge(*wordNet, tables);
    EXPECT_EQ(judge.Judge("ate").verdict, Verdict::Unfamiliar);
    Lexicon lexicon = Heard({ { "eat", 10 }, { "ate", 10 } });
    PlanRules rules;
    rules.singleMinLength = 3;
    Plan plan = PlanLevels(lexicon, judge, rules);
    ASSERT_EQ(plan.levels.size(), 1u);
    ASSERT_EQ(plan.levels[0].answers.size(), 1u);
    EXPECT_EQ(plan.levels[0].answers[0].word, "eat");
    rules.singleMinLength = 4;
    EXPECT_TRUE(PlanLevels(lexicon, judge, rules).levels.empty());
}

TEST_F(TinyWordNet, FormsOfNoGameWordsAreNoGameWords)
{
    Tables tables;
    tables.notGameWords = { "tap" };
    WordJudge judge(*wordNet, tables);
    for (const char* form : { "taps", "tapped", "tapping" })
        EXPECT_EQ(judge.Judge(form).verdict, Verdict::Unfamiliar) << form;
    EXPECT_EQ(judge.Judge("taped").verdict, Verdict::Answer); // From "tape", not "tap".
}

TEST_F(TinyWordNet, AnUnsuitableMeaningBlocksItsLevel)
{
    // "tape" is explained as a strip of cloth; with "cloth" an unsuitable topic the word can neither be
    // demanded nor be left out for a player to type unrewarded, so "peat" never makes a level alone.
    Tables tables;
    tables.unsuitableTopics = { "cloth" };
    tables.meanings["peat"] = "Partly rotted plant matter dug up and dried for fuel";
    WordJudge judge(*wordNet, tables);
    Judgement tape = judge.Judge("tape");
    EXPECT_EQ(tape.verdict, Verdict::Offensive);
    EXPECT_NE(tape.reason.find("cloth"), std::string::npos);
    EXPECT_EQ(judge.Judge("tapes").verdict, Verdict::Offensive); // Its plural's meaning follows it.
    EXPECT_EQ(judge.Judge("peat").verdict, Verdict::Answer);
    EXPECT_EQ(judge.UnsuitableTopic("Clothing for winter"), ""); // Whole words only.
    Lexicon lexicon = Heard({ { "tape", 10 }, { "peat", 20 } });
    PlanRules rules;
    rules.singleMinLength = 3;
    Plan plan = PlanLevels(lexicon, judge, rules);
    EXPECT_TRUE(plan.levels.empty());
    EXPECT_EQ(plan.report.dropped.count("a word up to size 60 is unsuitable"), 1u);
}

TEST_F(TinyWordNet, LevelsClimbByOneScoreAcrossLengths)
{
    // A pair of everyday four-letter words is easier than a three-letter pair with a rare answer: the
    // longer level comes first rather than every length starting over from easy.
    Tables tables;
    tables.meanings["peat"] = "Partly rotted plant matter dug up and dried for fuel";
    WordJudge judge(*wordNet, tables);
    // "ate" is heard 20 times (Zipf 2.6): fair to demand, but hard.
    Lexicon lexicon = Heard(
        { { "eat", 10 }, { "ate", 50 }, { "tape", 10 }, { "peat", 10 } }, { { "ate", { 20, false } } });
    Plan plan = PlanLevels(lexicon, judge, PlanRules {});
    ASSERT_EQ(plan.levels.size(), 2u);
    EXPECT_EQ(plan.levels[0].letters, "aept");
    EXPECT_EQ(plan.levels[1].letters, "aet");
    EXPECT_LT(LevelScore(plan.levels[0]), LevelScore(plan.levels[1]));
}

TEST_F(TinyWordNet, EveryAnswerMustBeFamiliarOnItsOwnForm)
{
    // "ate" beside everyday "eat": how often it is heard and how SCOWL files it decide whether it is
    // demanded, left out as rare in both, or drops the pair because rejecting it would be unfair.
    struct Case {
        int size;
        SpokenCount heard;
        const char* outcome; // "pair", "eat alone" (left out), "none" (the pair is dropped).
    };
    const Case cases[] = {
        { 35, { 6, false }, "pair" }, // Zipf 2.07: just familiar enough.
        { 35, { 5, false }, "none" }, // Zipf 1.99: common in writing, so it drops the pair.
        { 20, { 3, false }, "pair" }, // Zipf 1.77, but a common written word counts at least 2.5.
        { 50, { 5, false }, "eat alone" }, // Rare in writing too: left out.
        { 50, { 12, false }, "eat alone" }, // Zipf 2.37: a rare written word needs 2.5.
        { 50, { 20, false }, "pair" }, // Zipf 2.59.
        { 35, { 50, true }, "none" }, // Mostly a name: a tenth of 50 is Zipf 1.99.
        { 35, { 0, false }, "none" }, // Never heard at all.
    };
    WordJudge judge(*wordNet, Tables {});
    PlanRules rules;
    rules.singleMinLength = 3;
    for (const Case& c : cases) {
        std::map<std::string, SpokenCount> counts = { { "ate", c.heard } };
        if (c.heard.count == 0)
            counts.clear();
        Lexicon lexicon = Heard({ { "eat", 10 }, { "ate", c.size } }, counts);
        if (c.heard.count == 0)
            lexicon.spoken.erase("ate");
        Plan plan = PlanLevels(lexicon, judge, rules);
        std::string outcome = plan.levels.empty() ? "none"
            : plan.levels[0].answers.size() == 2  ? "pair"
                                                  : plan.levels[0].answers[0].word + " alone";
        EXPECT_EQ(outcome, c.outcome) << c.size << " " << c.heard.count;
    }
}

TEST(Familiarity, ZipfOfTheFormWithAFloorForCommonWrittenWords)
{
    Lexicon lexicon;
    lexicon.sizes = { { "what", 10 }, { "omits", 10 }, { "copes", 20 }, { "mark", 20 }, { "mien", 35 },
        { "noel", 50 } };
    lexicon.spoken = { { "what", { 501965, true } }, { "copes", { 3, false } }, { "mark", { 51, false } },
        { "mien", { 1, false } }, { "noel", { 962, true } } };
    EXPECT_NEAR(lexicon.Familiarity("what"), std::log10(50196.5) + 1.29, 0.01); // A tenth: capitalised.
    EXPECT_NEAR(lexicon.Familiarity("mark"), 3.0, 0.01); // Once per million: Zipf 3.
    EXPECT_DOUBLE_EQ(lexicon.Familiarity("omits"), 3.0); // Never heard, but among the most common.
    EXPECT_DOUBLE_EQ(lexicon.Familiarity("copes"), 2.5);
    EXPECT_NEAR(lexicon.Familiarity("mien"), 1.29, 0.01);
    EXPECT_NEAR(lexicon.Familiarity("noel"), std::log10(96.2) + 1.29, 0.01);
    EXPECT_DOUBLE_EQ(lexicon.Familiarity("zonk"), 0.0);

    fs::path folder = ScratchFolder("spoken");
    Write(folder / "good.tsv", "# counts\nwhat\t501965\tcapital\nmien\t1\n");
    Lexicon loaded;
    ASSERT_TRUE(LoadSpokenCounts(folder / "good.tsv", loaded));
    EXPECT_TRUE(loaded.spoken.at("what").capital);
    EXPECT_EQ(loaded.spoken.at("mien").count, 1);
    for (const char* bad :
        { "mien\t1\nmien\t2\n", "mien\tone\n", "mien\n", "Mien\t1\n", "mien\t1\tloud\n" }) {
        Write(folder / "bad.tsv", bad);
        Lexicon rejected;
        EXPECT_FALSE(LoadSpokenCounts(folder / "bad.tsv", rejected)) << bad;
    }
    EXPECT_FALSE(LoadSpokenCounts(folder / "missing.tsv", loaded));
    fs::remove_all(folder);
}

TEST(SpreadLevels, ShortWordsOpenSinglesSpreadAndNothingRareEarly)
{
    // Sorted by difficulty, a pair with a rare answer comes third and the eight single-answer levels
    // next; in play order the two three-letter pairs open, the singles keep an even pace after the
    // opening levels and the rare pair waits until the early levels are over.
    auto level = [](int id, int answers, double familiarity) {
        Level made;
        made.letters = (id == 20 || id == 30 ? "s" : "long") + std::to_string(id); // Two of three letters.
        for (int i = 0; i < answers; ++i)
            made.answers.push_back(Answer { "w" + std::to_string(i), "m", 10, 0, familiarity });
        return made;
    };
    std::vector<Level> levels;
    for (int i = 0; i < 48; ++i)
        levels.push_back(level(i, i >= 3 && i < 11 ? 1 : 2, i == 2 ? 2.5 : 5.0));
    PlanRules rules;
    rules.bandWidth = 10;
    rules.singleFreeLevels = 8;
    rules.singleMaxShare = 0.2;
    rules.earlyLevels = 5;
    rules.earlyMinFamiliarity = 3.0;
    rules.openingLevels = 2; // The two of three letters open the game.
    EXPECT_EQ(SpreadLevels(levels, rules), 1);
    ASSERT_EQ(levels.size(), 48u);
    std::vector<int> singlesByBand(5, 0);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].answers.size() == 1) {
            EXPECT_GE(i, 8u) << "a single in the opening levels";
            ++singlesByBand[i / 10];
        }
        if (levels[i].letters == "long2") {
            EXPECT_GE(i, 5u);
        }
    }
    for (int count : singlesByBand)
        EXPECT_LE(count, 2);
    // Nothing is lost, and the pairs keep their order among themselves.
    std::vector<std::string> pairs;
    for (const Level& made : levels)
        if (made.answers.size() == 2)
            pairs.push_back(made.letters);
    EXPECT_EQ(pairs.size(), 40u);
    EXPECT_EQ(levels[0].letters, "s20");
    EXPECT_EQ(levels[1].letters, "s30");
    EXPECT_EQ(pairs[2], "long0");
    EXPECT_EQ(pairs.back(), "long47");
}

TEST(LevelScore, WeighsLengthAnswersAndTheHardestAnswer)
{
    auto level = [](std::string letters, std::vector<double> familiarities) {
        Level made;
        made.letters = std::move(letters);
        for (double familiarity : familiarities)
            made.answers.push_back(Answer { "w", "m", 35, 0, familiarity });
        return made;
    };
    struct Case {
        Level level;
        int score;
    };
    const Case cases[] = {
        { level("act", { 6.0, 5.0 }), 5 }, // Zipf 5 and above: everyday, no points.
        { level("aest", { 5.5, 4.6 }), 20 }, // Every half step below 5 adds 5.
        { level("acehrt", { 5.0, 5.0, 4.0 }), 50 }, { level("aegilnrt", { 4.0 }), 60 },
        { level("aet", { 5.0, 1.0 }), 35 }, // At most 30.
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelScore(c.level), c.score) << c.level.letters;

    // Bands sum up consecutive levels; the last one may be short.
    std::vector<Level> levels;
    for (const Case& c : cases)
        levels.push_back(c.level);
    std::vector<Band> bands = Bands(levels, 2);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].first, 1u);
    EXPECT_EQ(bands[0].last, 2u);
    EXPECT_DOUBLE_EQ(bands[0].meanLength, 3.5);
    EXPECT_DOUBLE_EQ(bands[0].meanScore, 12.5);
    EXPECT_DOUBLE_EQ(bands[1].singleShare, 0.5);
    EXPECT_DOUBLE_EQ(bands[1].minHardestFamiliarity, 4.0);
    EXPECT_EQ(bands[2].last, 5u);
    EXPECT_DOUBLE_EQ(bands[2].meanAnswers, 2.0);
}

TEST(TrimDefinition, CutsAtClauseBoundariesAndNeverDangles)
{
    struct Case {
        const char* gloss;
        std::size_t limit;
        const char* trimmed;
    };
    const Case cases[] = {
        { "take in solid food; \"She ate a banana\"", 90, "take in solid food" },
        { "a rodent; larger than a mouse; found worldwide", 30, "a rodent; larger than a mouse" },
        { "a large bundle, bound for storage or transport by ship", 30, "a large bundle" },
        { "(used of commodities) being unprocessed or raw and made with simple tools", 60,
            "being unprocessed or raw and made with simple tools" },
        { "a long word list that goes on and on without a single comma in it", 30,
            "a long word list that goes" },
        { "the courage to carry on", 90, "the courage to carry on" }, // Not cut: its last word stays.
        // The aside at the end goes for length, and the word it followed would dangle.
        { "to cause something to be put onto (a surface, a shelf or a table or some other place)", 40,
            "to cause something to be put" },
        { "a long and winding account that is told upon (a stage, a screen or the radio)", 60,
            "a long and winding account that is told" },
        // Only a preposition, article or conjunction goes then: "being" ends this one whole.
        { "to have the quality of being; (copula, used with an adjective or a predicate noun)", 40,
            "to have the quality of being" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimDefinition(c.gloss, c.limit), c.trimmed) << c.gloss;
}

TEST(GlossLabels, ReadUsageLabelsFromTheDefinitionOnly)
{
    EXPECT_EQ(WordNet::GlossLabels("(slang) a police officer"), Slang);
    EXPECT_EQ(WordNet::GlossLabels("(archaic) you"), Archaic);
    EXPECT_EQ(WordNet::GlossLabels("offensive term for a neighbour"), Offensive);
    EXPECT_EQ(WordNet::GlossLabels("(British informal) a cup of tea"), Informal);
    EXPECT_EQ(WordNet::GlossLabels("a remark; \"not (slang) at all\""), 0u); // Inside an example.
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = ScratchFolder("tables");
        Write(folder / "badwords-list.txt", "ass\nbitch\nblow job\n");
        Write(folder / "leo-profanity.txt", "Knob\n");
        Write(folder / OffensiveExtraFile, "# comment\nzonks\n");
        Write(folder / OffensiveWhitelistFile, "knob\n");
        Write(folder / NotGameWordsFile, "hes\n");
        Write(folder / MeaningsFile, "samba\tA lively Brazilian dance\n");
        Write(folder / AmericanAlsoFile, "tsar\n");
        Write(folder / UnsuitableTopicsFile, "rectum\n");
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(TablesTest, FilterMatchesWholeWordsAndTheirInflections)
{
    auto tables = LoadTables(folder);
    ASSERT_TRUE(tables);
    EXPECT_EQ(tables->meanings.at("samba"), "A lively Brazilian dance");
    EXPECT_EQ(tables->listedOffensive.count("blow job"), 0u); // Phrases can never be typed.
    WordNet empty = [] {
        fs::path dir = ScratchFolder("empty-wordnet");
        for (const char* name :
            { "data.noun", "data.verb", "data.adj", "data.adv", "index.noun", "index.verb", "index.adj",
                "index.adv", "noun.exc", "verb.exc", "adj.exc", "adv.exc", "cntlist.rev" })
            Write(dir / name, "");
        WordNet loaded = *WordNet::Load(dir);
        fs::remove_all(dir);
        return loaded;
    }();
    WordJudge judge(empty, *tables);
    EXPECT_TRUE(judge.IsOffensive("ass"));
    EXPECT_TRUE(judge.IsOffensive("bitches")); // An inflection of a listed word.
    EXPECT_TRUE(judge.IsOffensive("zonks")); // Kept by hand.
    EXPECT_FALSE(judge.IsOffensive("assort")); // No substring matching.
    EXPECT_FALSE(judge.IsOffensive("knob")); // Whitelisted.
    EXPECT_EQ(judge.Judge("hes").verdict, Verdict::Unfamiliar);
    EXPECT_EQ(judge.Judge("samba").verdict, Verdict::Answer);
    EXPECT_EQ(judge.Judge("qwerty").verdict, Verdict::NoMeaning);
}

TEST_F(TablesTest, BadEntriesStopTheBuildNamingThem)
{
    Write(folder / MeaningsFile, "Samba\tA dance\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadTables(folder));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"Samba\""), std::string::npos);

    fs::remove(folder / NotGameWordsFile);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadTables(folder));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(NotGameWordsFile), std::string::npos);
}

TEST(CatalogueText, WritesTheGamesLayout)
{
    Level level;
    level.letters = "aet";
    level.answers = { { "eat", "To take in \"solid\" food", 10, 60 }, { "tea", "A hot drink", 20, 10 } };
    EXPECT_EQ(CatalogueText({ level }),
        "{\n  \"words\": [\n    {\n      \"id\": 1,\n      \"correct_options\": [\n        \"eat\",\n"
        "        \"tea\"\n      ],\n      \"meanings\": [\n        \"To take in \\\"solid\\\" food\",\n"
        "        \"A hot drink\"\n      ]\n    }\n  ]\n}\n");
}

} // namespace
