#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/learn/guide_meta.hpp"
#include "shell/learn/guide_text.hpp"
#include "shell/learn/tests/learn_fixture.hpp"
#include "texts/catalogue.hpp"
#include "texts/home_catalogue.hpp"
#include "texts/language.hpp"

namespace shell::learn::testing {
namespace {

// Where the guide's title text starts inside its card: after a narrow or a wide picture.
float title_offset(LearnHarness& h, const std::string& id) {
    const auto& nodes = h.window().frame_record().nodes;
    const gui::FrameNode* card = h.window().frame_record().find("learn-" + id);
    if (!card) return -1;
    const int root = static_cast<int>(card - nodes.data());
    for (std::size_t i = static_cast<std::size_t>(root) + 1; i < nodes.size(); ++i) {
        int up = nodes[i].parent;
        while (up != -1 && up != root) up = nodes[static_cast<std::size_t>(up)].parent;
        if (up == root && !nodes[i].text.empty()) return nodes[i].bounds.left() - card->bounds.left();
    }
    return -1;
}

bool same_row(LearnHarness& h, std::string_view a, std::string_view b) {
    return h.bounds(a)->top() == h.bounds(b)->top();
}

Article words_guide(std::string id, int words) {
    Article guide;
    guide.id = std::move(id);
    guide.title = "Counting";
    std::string summary;
    for (int i = 0; i < words; ++i) summary += i == 0 ? "w" : " w";
    guide.summary = summary;
    return guide;
}

TEST(LearnList, CardColumnsFollowTheEmbeddedWidth) {
    struct Case {
        float width;
        bool side_by_side;
        float offset;  // 10 + picture + 14
    };
    for (const Case& c :
         {Case{611, false, 136}, Case{612, true, 96}, Case{691, true, 96}, Case{692, true, 136}}) {
        LearnHarness h(true, c.width);
        EXPECT_EQ(same_row(h, "learn-styles", "learn-flow"), c.side_by_side) << c.width;
        EXPECT_EQ(title_offset(h, "styles"), c.offset) << c.width;
    }
}

TEST(LearnList, StartHereTilesFourInARowThenFewerThenCards) {
    LearnHarness h(true, 848);
    EXPECT_TRUE(same_row(h, "learn-start", "learn-export"));
    h.set_width(847);
    EXPECT_TRUE(same_row(h, "learn-start", "learn-frames"));
    EXPECT_FALSE(same_row(h, "learn-start", "learn-export"));
    h.set_width(415);
    EXPECT_FALSE(same_row(h, "learn-start", "learn-workspace"));
    EXPECT_EQ(title_offset(h, "start"), 96);  // a narrow card, not a tile
}

TEST(LearnList, APressOnATilesPictureOpensItsGuide) {
    LearnHarness h(true, 900);
    ASSERT_TRUE(h.input().click("learn-start"));
    h.app().run_until_idle();
    EXPECT_EQ(h.state().current_guide, "start");
}

TEST(LearnList, WithEverySectionThereIsNoStartHereHeader) {
    LearnHarness h(true, 900);
    std::vector<Article> guides = application_guides();
    for (Article& guide : guides) guide.section = SharedText("Only");
    h.host->content_.guides = std::move(guides);
    h.kit->redraw();
    const std::string shown = h.texts_under("learn-list");
    EXPECT_EQ(shown.find("Start here"), std::string::npos);
    EXPECT_EQ(shown.rfind("Only", 0), 0u);
    EXPECT_FALSE(h.has("learn-progress"));
}

TEST(LearnList, ProgressCountsOnlyStartHereGuides) {
    LearnHarness h(true, 900);
    EXPECT_EQ(h.texts_under("learn-progress"), "0 of 4 read");
    h.open("styles");
    h.change([](LearnPanel& p, gui::Context<LearnPanel>& cx) { close_guide(p, cx); });
    EXPECT_EQ(h.texts_under("learn-progress"), "0 of 4 read");
    h.open("frames");
    h.change([](LearnPanel& p, gui::Context<LearnPanel>& cx) { close_guide(p, cx); });
    EXPECT_EQ(h.texts_under("learn-progress"), "1 of 4 read");
    EXPECT_NE(h.texts_under("learn-styles").find("Read"), std::string::npos);
}

std::vector<std::string> result_ids(LearnHarness& h) {
    std::vector<std::string> ids;
    const auto& record = h.window().frame_record();
    const gui::FrameNode* results = record.find("learn-results");
    if (!results) return ids;
    const int root = static_cast<int>(results - record.nodes.data());
    for (const gui::FrameNode& node : record.nodes) {
        if (node.parent == root && node.id.starts_with("learn-")) ids.push_back(node.id.substr(6));
    }
    return ids;
}

TEST(LearnSearch, ScoresTitlesFirstAndKeepsListOrder) {
    LearnHarness h(true, 900);
    h.host->content_.guides = std::vector<Article>{};
    auto make = [](std::string id, std::string title, std::string keywords) {
        Article guide;
        guide.id = std::move(id);
        guide.title = std::move(title);
        guide.keywords = std::move(keywords);
        return guide;
    };
    h.host->content_.guides->push_back(make("body-1", "Share work", "pdf"));
    h.host->content_.guides->push_back(make("inside", "Make a xpdf copy", ""));
    h.host->content_.guides->push_back(make("word-1", "Export a PDF", ""));
    h.host->content_.guides->push_back(make("prefix", "PDF files", ""));
    h.host->content_.guides->push_back(make("word-2", "Print to PDF/X", ""));
    h.host->content_.guides->push_back(make("none", "Other", ""));
    h.set_search("  pdf ");
    EXPECT_EQ(result_ids(h), (std::vector<std::string>{"prefix", "word-1", "word-2", "inside", "body-1"}));
    h.set_search("   ");
    EXPECT_FALSE(h.has("learn-results"));
    h.set_search("zzzz");
    EXPECT_TRUE(h.has("learn-empty"));
}

TEST(LearnSearch, EveryWordMustBeFound) {
    LearnHarness h(true, 900);
    h.set_search("crop marks");
    EXPECT_EQ(result_ids(h), (std::vector<std::string>{"print"}));
}

TEST(LearnSearch, BleedFindsStartAndPrintInEveryLanguage) {
    for (std::size_t i = 0; i < texts::language_count; ++i) {
        texts::set_ui_language(static_cast<texts::Language>(i));
        LearnHarness h(true, 900);
        h.set_search("bleed");
        const auto ids = result_ids(h);
        EXPECT_NE(std::find(ids.begin(), ids.end(), "start"), ids.end()) << i;
        EXPECT_NE(std::find(ids.begin(), ids.end(), "print"), ids.end()) << i;
    }
}

TEST(LearnMeta, ReadingTimeAndSteps) {
    EXPECT_EQ(guide_minutes(words_guide("a", 160)), 1u);
    EXPECT_EQ(guide_minutes(words_guide("b", 161)), 2u);
    EXPECT_EQ(guide_minutes(words_guide("c", 0)), 1u);
    Article marked = words_guide("d", 1);
    marked.blocks.push_back({0, SharedText("[two words] {key:secondary-s}\u00a0end")});
    EXPECT_EQ(guide_word_count(marked), 5u);
    EXPECT_EQ(guide_meta(marked).size(), 1u);  // no steps, no step count
    EXPECT_EQ(guide_step_count(application_guides()[3]), 4u);
}

TEST(GuidePage, PositionEyebrowAndPrevious) {
    LearnHarness h(true, 900);
    h.open("styles");
    EXPECT_EQ(h.texts_under("learn-position"), "Guide 5 of 12");
    EXPECT_EQ(h.texts_under("learn-eyebrow"), "Text and type");
    EXPECT_NE(h.texts_under("learn-previous").find("Save and export"), std::string::npos);
    h.open("start");
    EXPECT_EQ(h.texts_under("learn-position"), "Guide 1 of 12");
    EXPECT_EQ(h.texts_under("learn-eyebrow"), "Start here");
    EXPECT_FALSE(h.has("learn-previous"));
    for (const char* id : {"aside-start", "aside-workspace", "aside-frames", "aside-export"})
        EXPECT_TRUE(h.has(id)) << id;
    EXPECT_FALSE(h.has("aside-styles"));
}

TEST(GuidePage, LayoutsByWidth) {
    LearnHarness h(true, 759);
    h.open("styles");
    EXPECT_FALSE(h.has("learn-side"));
    EXPECT_GT(h.bounds("learn-aside")->top(), h.bounds("learn-body")->top());
    h.set_width(760);
    EXPECT_EQ(h.bounds("learn-main")->size.width, 640);
    EXPECT_EQ(h.bounds("learn-side")->size.width, 264);
    h.set_width(419);
    EXPECT_GT(h.bounds("learn-next")->top(), h.bounds("learn-previous")->top());
    h.set_width(420);
    EXPECT_EQ(h.bounds("learn-next")->top(), h.bounds("learn-previous")->top());
}

TEST(GuidePage, AllGuidesReturnsWithTheSearchKept) {
    LearnHarness h(true, 900);
    h.set_search("page");
    ASSERT_TRUE(h.input().click("learn-pages"));
    h.app().run_until_idle();
    EXPECT_EQ(h.state().current_guide, "pages");
    ASSERT_TRUE(h.input().click("learn-next"));
    h.app().run_until_idle();
    EXPECT_EQ(h.state().current_guide, "templates");
    ASSERT_TRUE(h.input().click("learn-back"));
    h.app().run_until_idle();
    EXPECT_FALSE(h.state().current_guide);
    EXPECT_EQ(h.state().search_input.read(h.app()).text(), "page");
    EXPECT_TRUE(h.has("learn-results"));
}

TEST(GuideText, KeysEmphasisAndHeadings) {
    EXPECT_EQ(guide_rich_text("Press {key:secondary-s} now"),
              (std::vector<RichPiece>{
                  {"Press ", 400, false}, {"\u202fCtrl+S\u202f", 500, true}, {" now", 400, false}}));
    EXPECT_EQ(guide_rich_text("[Bold] rest"),
              (std::vector<RichPiece>{{"Bold", 600, false}, {" rest", 400, false}}));
    Article guide = words_guide("h", 1);
    guide.blocks = {{static_cast<int>(GuideBlockKind::Heading), SharedText("A [word] here")},
                    {1, std::vector<SharedText>{SharedText("a"), SharedText("b")}},
                    {0, SharedText("between")},
                    {1, std::vector<SharedText>{SharedText("c")}}};
    LearnHarness h(true, 900);
    h.host->content_.guides = std::vector<Article>{};
    h.host->content_.guides->push_back(std::move(guide));
    h.open("h");
    EXPECT_EQ(h.texts_under("learn-body"), "A word here|1|a|2|b|between|1|c");
}

TEST(GuidePage, EveryLanguageShowsSectionsAndStepCounts) {
    for (std::size_t i = 0; i < texts::language_count; ++i) {
        texts::set_ui_language(static_cast<texts::Language>(i));
        const auto& text = texts::current_texts<texts::Catalogue>();
        LearnHarness h(true, 900);
        const std::string shown = h.texts_under("learn-list");
        for (std::string_view section :
             {text.learn_section_text, text.learn_section_pages, text.learn_section_print})
            EXPECT_NE(shown.find(section), std::string::npos) << i;
        const std::string four = texts::plural_text(texts::HomeCatalogue::current().step_count, 4);
        EXPECT_NE(h.texts_under("learn-export").find(four), std::string::npos) << i;
    }
}

}  // namespace
}  // namespace shell::learn::testing
