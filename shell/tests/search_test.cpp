#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/app_info.hpp"
#include "shell/article_text.hpp"
#include "shell/search_match.hpp"
#include "shell/search_rows.hpp"

namespace shell {
namespace {

const std::string nb = "\u202F";

TEST(ArticleRuns, MarkupBecomesDisplayTextAndSpans) {
    set_app(folvane_app_info());
    const std::string app_name(app().display_name);
    struct Case {
        std::string stored;
        std::string text;
        std::vector<ArticleSpan> spans;
    };
    const std::string keys = nb + "Ctrl+S" + nb;
    const Case cases[] = {
        {"Press {key:cmd-s} to save", "Press " + keys + " to save", {{6, 6 + keys.size(), RunKind::Keys}}},
        {"Open [Settings] in {app}", "Open Settings in " + app_name, {{5, 13, RunKind::Emphasis}}},
        {"a [b and ü", "a [b and ü", {}},
        {"{key:cmd-s without end", "{key:cmd-s without end", {}},
        {"[a[b]c]", "a[bc]", {{0, 3, RunKind::Emphasis}}},
        {"[]x", "x", {{0, 0, RunKind::Emphasis}}},
        {"{app", "{app", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const ArticleRuns runs = article_runs(c.stored);
        EXPECT_EQ(runs.text, c.text);
        EXPECT_EQ(runs.spans, c.spans);
    }
}

TEST(SearchMatch, ScoresWordsAgainstTheLabelAndTheText) {
    struct Case {
        std::string query, label, text;
        std::optional<std::uint32_t> score;
    };
    const Case cases[] = {
        {"bleed", "Bleed and marks", "", 5},  // starts a word, and the label starts with it
        {"leed", "Bleed and marks", "", 2},   // inside the label only
        {"cmyk", "Bleed and marks", "colour cmyk", 1},
        {"pdf cmyk", "Export a PDF", "cmyk", 4},
        {"pdf zebra", "Export a PDF", "cmyk", std::nullopt},
        {"marks", "Bleed and marks", "", 3},
        {"ÉTÉ", "ete", "", 5},
        {"Straße", "strasse", "strasse", std::nullopt},
        {"straße", "Straße", "", 5},
        {"   ", "anything", "anything", std::nullopt},
        {"", "anything", "anything", std::nullopt},
        {"  bleed  ", "Bleed", "", 5},
        {"łódź", "Łódź guide", "", 5},
        {"pdf-x", "PDF-X export", "", 4},  // inside, as no run of letters holds the hyphen, and at the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query + " / " + c.label);
        EXPECT_EQ(search_match_score(c.query, c.label, c.text), c.score);
    }
}

TEST(SearchMatch, NormalisingLowersAndFoldsButKeepsSomeLetters) {
    EXPECT_EQ(normalize_search_text("ÀÉÎÕÜ Ăşțř"), "aeiou astr");
    EXPECT_EQ(normalize_search_text("ÆÐÞß×"), "æðþß×");
    EXPECT_EQ(normalize_search_text("ΣΩ"), "σω");
}

Article article(std::string title, std::optional<std::string> section,
                std::vector<ArticleBlock> blocks = {}) {
    Article a;
    a.title = title;
    a.id = title;
    if (section) a.section = SharedText(*section);
    a.blocks = std::move(blocks);
    return a;
}

TEST(Articles, StringsSearchAndGroups) {
    set_app(folvane_app_info());
    const std::vector<ArticleBlock> blocks = {
        {0, SharedText("A paragraph with [bleed].")},
        {ArticleBlock::list_kind, std::vector<SharedText>{"one", "two", "three {key:cmd-p}"}},
        {2, SharedText("Heading")},
    };
    const auto strings = article_strings(blocks);
    ASSERT_EQ(strings.size(), 5u);
    EXPECT_EQ(strings[0].view(), "A paragraph with [bleed].");
    EXPECT_EQ(strings[3].view(), "three {key:cmd-p}");
    EXPECT_TRUE(strings[1].shares_with(std::get<std::vector<SharedText>>(blocks[1].content)[0]));

    const std::vector<Article> articles = {article("Colours", "B"), article("Start", std::nullopt, blocks),
                                           article("Pages", "A"), article("Print", "B")};
    auto search = article_search_text(articles, "bleed");
    const auto hit = search.next();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, 1u);
    EXPECT_EQ(hit->score, 1u);  // only in the body, with the brackets gone
    EXPECT_FALSE(search.next());

    std::vector<std::string> order;
    for (const Article& a : group_articles(articles)) order.push_back(a.title.str());
    EXPECT_EQ(order, (std::vector<std::string>{"Start", "Colours", "Print", "Pages"}));
    EXPECT_TRUE(clone_article(articles[1]).title.shares_with(articles[1].title));
}

TEST(SearchRows, HitsKeepTheirPlaceInTheSourceList) {
    std::vector<StartCard> presets(3);
    presets[0].title = "A4 page";
    presets[0].detail = "210 × 297 mm";
    presets[0].keywords = "a4";
    presets[1].title = "US Letter";
    presets[1].detail = "8.5 × 11 in";
    presets[1].keywords = "letter";
    presets[2].title = "A5 flyer";
    presets[2].detail = "148 × 210 mm";
    presets[2].keywords = "a5";
    auto rows = preset_rows(presets, "210");
    auto first = rows.next();
    auto second = rows.next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->index, 0u);
    EXPECT_EQ(second->index, 2u);
    EXPECT_EQ(second->subtitle, "148 × 210 mm");
    EXPECT_FALSE(rows.next());

    const std::vector<std::filesystem::path> recent = {"/home/u/Notes.qrld", "/home/u/Docs/Spring menu.qrld"};
    auto recents = recent_rows(recent, "docs");
    const auto hit = recents.next();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, HitKind::Recent);
    EXPECT_EQ(hit->index, 1u);
    EXPECT_EQ(hit->title, "Spring menu.qrld");
    EXPECT_EQ(hit->subtitle, "/home/u/Docs");
    EXPECT_EQ(hit->path, recent[1]);
    EXPECT_EQ(hit->score, 1u);
}

}  // namespace
}  // namespace shell
