#include "layout/model/find_change.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "layout/model/pattern_cache.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::model {
namespace {

model::Run text_run(std::string text, std::optional<std::string> style = std::nullopt) {
    model::Run run;
    run.text = std::move(text);
    run.style = std::move(style);
    return run;
}

model::Run object_run() {
    model::Run run;
    run.special = PageNumber{};
    return run;
}

layout::model::StoryList stories_of(std::vector<std::string> paragraphs, Id id = 7) {
    Story story;
    story.id = id;
    for (const std::string& text : paragraphs) story.blocks.emplace_back(new_paragraph(std::nullopt, text));
    return {base::Cow<Story>(std::move(story))};
}

layout::model::StoryList stories_of_runs(std::vector<model::Run> runs) {
    Story story;
    story.id = 7;
    Para para;
    para.runs = std::move(runs);
    story.blocks.emplace_back(std::move(para));
    return {base::Cow<Story>(std::move(story))};
}

std::vector<std::string> texts(const layout::model::StoryList& stories) {
    std::vector<std::string> out;
    for (const Block& block : stories[0]->blocks) {
        if (const Para* para = std::get_if<Para>(&block)) out.push_back(paragraph_text(*para));
    }
    return out;
}

const FindOptions kLiteral{true, false, false};
const FindOptions kPattern{true, false, true};

struct FindCase {
    const char* find;
    FindOptions options;
    std::string text;
    std::size_t count;
};

TEST(FindMatches, OptionsShapeThePattern) {
    const std::vector<FindCase> cases = {
        {"a.b", kLiteral, "a.b axb", 1},
        {"a.b", kPattern, "a.b axb", 2},
        {"1+1=2", kLiteral, "so 1+1=2 holds", 1},
        {"#$&()*+-.?[\\]^{|}~", kLiteral, "x#$&()*+-.?[\\]^{|}~x", 1},
        {"cat", {true, true, false}, "the cat sat", 1},
        {"cat", {true, true, false}, "concatenate", 0},
        {"cat", {false, false, false}, "Cat CAT cat", 3},
        {"cat", {true, false, false}, "Cat CAT cat", 1},
        {"x*", kPattern, "axxbx", 2},
        {"\\w+", kPattern, "h\xC3\xA9llo w\xC3\xB6rld", 2},
        {"o$", kPattern, "foo\nboo", 1},
        {"|a", kPattern, "aa", 2},
    };
    for (const FindCase& c : cases) {
        const auto found = find_matches(stories_of({c.text}), c.find, c.options);
        ASSERT_TRUE(found.has_value()) << c.find;
        EXPECT_EQ(found->size(), c.count) << c.find << " in " << c.text;
    }
}

TEST(FindMatches, PlacesInDocumentOrderWithObjectsCountingThreeBytes) {
    layout::model::StoryList stories = stories_of_runs({text_run("ab"), object_run(), text_run("cd")});
    Table table;
    Cell cell;
    cell.paragraphs = {new_paragraph(std::nullopt, "x"), new_paragraph(std::nullopt, "cd cd")};
    table.cells = {Cell{}, cell};
    stories.make_mut(0).make_mut().blocks.emplace_back(table);
    const auto found = find_matches(stories, "cd", kLiteral);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found,
              (std::vector<TextMatch>{
                  {BlockPara{0}, 7, 5, 7}, {CellPara{1, 1, 1}, 7, 0, 2}, {CellPara{1, 1, 1}, 7, 3, 5}}));
    EXPECT_TRUE(find_matches(stories, "b.c", kPattern)->empty());
    EXPECT_TRUE(find_matches(stories, "", kPattern)->empty());
}

TEST(FindMatches, StopsAtTheMatchLimit) {
    const auto found = find_matches(stories_of({std::string(kMostMatches + 10, 'a')}), "a", kLiteral);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), kMostMatches);
}

TEST(FindMatches, RefusedPatterns) {
    const auto broken = find_matches(stories_of({"x"}), "(", kPattern);
    ASSERT_FALSE(broken.has_value());
    EXPECT_TRUE(broken.error().to_string().starts_with("the search pattern is not valid: "));
    EXPECT_GT(broken.error().message.size(), 0u);

    const auto large = find_matches(stories_of({"x"}), "(?:(?:ab|cd){1000}){200}", kPattern);
    ASSERT_FALSE(large.has_value());
    EXPECT_EQ(large.error().message, "Compiled regex exceeds size limit of 1048576 bytes.");
}

TEST(CountMatches, CountsAsFindDoesWithinItsLimitsAndTime) {
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    const auto stories = stories_of({"one a, two a", "", "aaa"});
    EXPECT_EQ(count_matches(stories, "a", kLiteral, {}, far).value(),
              find_matches(stories, "a", kLiteral)->size());

    // Steps that the usual limits allow and small ones do not.
    const auto slow = stories_of({std::string(200, 'a')});
    ASSERT_TRUE(find_matches(slow, "a*a*a*[^a]", kPattern).has_value());
    const auto limited = count_matches(slow, "a*a*a*[^a]", kPattern, {2000, 200}, far);
    ASSERT_FALSE(limited.has_value());
    EXPECT_TRUE(limited.error().to_string().starts_with("the search pattern is not valid: "))
        << limited.error().to_string();

    const auto late = count_matches(stories, "a", kLiteral, {}, std::chrono::steady_clock::now());
    ASSERT_FALSE(late.has_value());
    EXPECT_EQ(late.error().message, "the search takes too long");
}

// A search within a deadline tries a long paragraph a stretch of starts at a time; what it counts is
// what a search without one finds, across the stretches' ends and inside characters of two bytes.
TEST(CountMatches, CountsAcrossTheStretchesOfALongParagraph) {
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    // Matches a stretch's length apart and a few characters either side, some after a character of
    // two bytes.
    std::string text;
    for (std::size_t gap = 500; gap < 530; ++gap)
        text += std::string(gap, 'x') + "b" + std::string(gap, 'x') + "\u00e9b";
    const auto stories = stories_of({text});
    for (const char* find : {"b", "\u00e9", "x*", "(?<=\u00e9)b", "\u00e9b", "^x", "xb$", "x{600}", "q"}) {
        SCOPED_TRACE(find);
        const auto found = find_matches(stories, find, kPattern);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(count_matches(stories, find, kPattern, {}, far).value(), found->size());
    }
}

// One paragraph whose whole search, each start within the step limit, takes seconds: the deadline
// stops it inside the paragraph.
TEST(CountMatches, TheDeadlineHoldsInsideOneLongParagraph) {
    const auto stories = stories_of({std::string(200000, 'a')});
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(100);
    const auto counted = count_matches(stories, "a{0,150}a{0,150}[^a]", kPattern, {25000, 2500}, deadline);
    ASSERT_FALSE(counted.has_value());
    EXPECT_EQ(counted.error().message, "the search takes too long");
    // The whole search would take several seconds.
    EXPECT_LT(std::chrono::steady_clock::now(), deadline + std::chrono::seconds(1));
}

std::int64_t characters(const layout::model::StoryList& stories) {
    std::int64_t count = 0;
    for (const std::string& text : texts(stories))
        count += static_cast<std::int64_t>(base::utf8::count_code_points(text));
    return count;
}

// What the measure tells is what replace_all then does: its count, the paragraphs its line breaks add
// and the characters it adds or takes away, groups filled in.
TEST(MeasureReplacement, TellsWhatReplaceAllThenDoes) {
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    const FindOptions any_case{false, false, false};
    struct Case {
        const char* find;
        const char* replacement;
        FindOptions options;
    };
    for (const Case& c :
         {Case{"e", "\n\n", kLiteral}, Case{"\u00e9", "e", kLiteral}, Case{"A", "bb", any_case},
          Case{"(\\w+) (\\w+)", "$2\r\n$1", kPattern}, Case{".+", "$0$0", kPattern},
          Case{"(x)?e", "[$1]", kPattern}, Case{"e", "", kLiteral}, Case{"q", "qq", kLiteral},
          Case{"(\\w+)", "\r$1$$\r\n${1}\r", kPattern}}) {
        SCOPED_TRACE(c.find);
        auto stories = stories_of({"one e, two \u00e9", "", "Aaa ee", "xe cafe\u00e9"});
        const std::size_t paragraphs = stories[0]->blocks.size();
        const std::int64_t chars = characters(stories);
        const auto measured = measure_replacement(stories, c.find, c.replacement, c.options, {}, far);
        ASSERT_TRUE(measured.has_value());
        const auto replaced = replace_all(stories, c.find, c.replacement, c.options);
        ASSERT_TRUE(replaced.has_value());
        EXPECT_EQ(measured->matches, *replaced);
        EXPECT_EQ(measured->new_paragraphs, stories[0]->blocks.size() - paragraphs);
        EXPECT_EQ(measured->added_chars, characters(stories) - chars);
    }
}

// A long paragraph named thousands of times in the replacement is measured without building the
// result: here that would be a 3 GB string, in a child whose memory is held to half a gigabyte more
// than it has.
TEST(MeasureReplacement, AVastFillIsCountedNotBuilt) {
    const std::size_t length = 1'000'000;
    const std::size_t most_references = 3'000;  // "$0" in a replacement of 6,000 characters
    const auto stories = stories_of({std::string(length, 'a')});
    std::string replacement;
    for (std::size_t i = 0; i < most_references; ++i) replacement += "$0";
    const pid_t child = ::fork();
    if (child == 0) {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &pages) != 1) ::_exit(2);
        const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        const rlimit held{bytes + (rlim_t{512} << 20), bytes + (rlim_t{512} << 20)};
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        ::setrlimit(RLIMIT_AS, &held);
        try {
            const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
            const auto measured = measure_replacement(stories, ".+", replacement, kPattern, {}, far);
            const auto expected = static_cast<std::int64_t>(length * (most_references - 1));
            ::_exit(measured && measured->matches == 1 && measured->added_chars == expected ? 0 : 1);
        } catch (...) {
            ::_exit(3);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 3) << "the measure ran out of memory";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ReplaceAll, CatastrophicPatternFailsAtTheLimitAndChangesNothing) {
    auto stories = stories_of({"short a", std::string(20000, 'a') + "!"});
    const auto before = texts(stories);
    const auto result = replace_all(stories, "(a+)+$", "b", kPattern);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().to_string().starts_with("the search pattern is not valid: "));
    EXPECT_EQ(texts(stories), before);
}

struct ReplaceCase {
    const char* find;
    const char* replacement;
    FindOptions options;
    std::string text;
    std::vector<std::string> expected;
    std::uint64_t count;
};

TEST(ReplaceAll, TextAndGroupReferences) {
    const std::vector<ReplaceCase> cases = {
        {"o", "0", kLiteral, "foo boo", {"f00 b00"}, 4},
        {"(\\w+)-(\\w+)", "$2-$1", kPattern, "home-work", {"work-home"}, 1},
        {"(\\w+)-(\\w+)", "$$5", kPattern, "home-work", {"$5"}, 1},
        {"(\\w+)-(\\w+)", "$$5", kLiteral, "(\\w+)-(\\w+)", {"$$5"}, 1},
        {"(\\w+)-(\\w+)", "$2-$1", kLiteral, "home-work", {"home-work"}, 0},
        {"(a)(b)", "$1a|${1}a|$0|$9|$|$ x|${}", kPattern, "ab", {"|aa|ab||$|$ x|${}"}, 1},
        {"(?<first>\\w)(?<rest>\\w*)", "${rest}$first", kPattern, "hello", {"elloh"}, 1},
        {"(x)?y", "[$1]", kPattern, "y", {"[]"}, 1},
        // Groups come from the unchanged text, although the later match changed what follows this one.
        {"a\\b", "ab", kPattern, "a a", {"ab ab"}, 2},
        {"-", "\r\n", kLiteral, "a-b-c", {"a", "b", "c"}, 2},
        {"b", "x\ry\n", kLiteral, "abc", {"ax", "y", "c"}, 1},
        {"c", "\n", kLiteral, "abc", {"ab", ""}, 1},
    };
    for (const ReplaceCase& c : cases) {
        auto stories = stories_of({c.text});
        const auto count = replace_all(stories, c.find, c.replacement, c.options);
        ASSERT_TRUE(count.has_value()) << c.find;
        EXPECT_EQ(*count, c.count) << c.find << " -> " << c.replacement;
        EXPECT_EQ(texts(stories), c.expected) << c.find << " -> " << c.replacement;
    }
}

TEST(ReplaceAll, KeepsTheFormatOfTheRunWhereTheMatchBegins) {
    auto stories = stories_of_runs({text_run("Hello "), text_run("world", "bold")});
    ASSERT_EQ(replace_all(stories, "world", "there", kLiteral), 1u);
    const Para& para = std::get<Para>(stories[0]->blocks[0]);
    ASSERT_EQ(para.runs.size(), 2u);
    EXPECT_EQ(para.runs[0].text, "Hello ");
    EXPECT_EQ(para.runs[1].text, "there");
    EXPECT_EQ(para.runs[1].style, "bold");

    auto across = stories_of_runs({text_run("abc"), text_run("de", "bold"), text_run("fgh", "bold")});
    ASSERT_EQ(replace_all(across, "cdef", "X", kLiteral), 1u);
    const Para& changed = std::get<Para>(across[0]->blocks[0]);
    ASSERT_EQ(changed.runs.size(), 2u);
    EXPECT_EQ(changed.runs[0].text, "abX");
    EXPECT_FALSE(changed.runs[0].style.has_value());
    EXPECT_EQ(changed.runs[1].text, "gh");
    EXPECT_EQ(changed.runs[1].style, "bold");
}

TEST(ReplaceAll, ChangesTableCellsAndSplitsTheirParagraphs) {
    auto stories = stories_of({"head"});
    Table table;
    Cell cell;
    cell.paragraphs = {new_paragraph("body", "one;two"), new_paragraph(std::nullopt, "end")};
    table.cells = {cell};
    stories.make_mut(0).make_mut().blocks.emplace_back(table);
    ASSERT_EQ(replace_all(stories, ";", "\n", kLiteral), 1u);
    const Cell& changed = std::get<Table>(stories[0]->blocks[1]).cells[0];
    ASSERT_EQ(changed.paragraphs.size(), 3u);
    EXPECT_EQ(paragraph_text(changed.paragraphs[0]), "one");
    EXPECT_EQ(paragraph_text(changed.paragraphs[1]), "two");
    EXPECT_EQ(changed.paragraphs[1].style, "body");
    EXPECT_EQ(paragraph_text(changed.paragraphs[2]), "end");
}

TEST(ReplaceAll, EmptyFindTextAndUntouchedStoriesStayShared) {
    auto stories = stories_of({"abc"});
    const auto copy = stories;
    EXPECT_EQ(replace_all(stories, "", "x", kLiteral), 0u);
    EXPECT_EQ(replace_all(stories, "zzz", "x", kLiteral), 0u);
    EXPECT_TRUE(stories[0].shares_with(copy[0]));
}

TEST(CachedRegex, BoundsAndRemembersFailures) {
    EXPECT_EQ(cached_regex(""), nullptr);
    EXPECT_NE(cached_regex(std::string(500, 'a')), nullptr);
    EXPECT_EQ(cached_regex(std::string(501, 'a')), nullptr);
    const std::size_t before = pattern_cache_size();
    EXPECT_EQ(cached_regex("(unclosed"), nullptr);
    EXPECT_EQ(cached_regex("(unclosed"), nullptr);
    EXPECT_EQ(pattern_cache_size(), before + 1);
    const auto first = cached_regex("[a-z]+");
    EXPECT_EQ(cached_regex("[a-z]+"), first);  // shared, not compiled again
    // Case-sensitive.
    EXPECT_FALSE(first->find("ABC", 0, false)->has_value());
}

TEST(CachedRegex, EmptiesItselfPastTheEntryLimit) {
    for (int i = 0; i < 300; ++i) cached_regex("p" + std::to_string(i));
    EXPECT_LE(pattern_cache_size(), kPatternCacheEntries + 1);
}

}  // namespace
}  // namespace layout::model
