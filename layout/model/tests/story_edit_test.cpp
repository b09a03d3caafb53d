#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/model/default_document.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/tables.hpp"
#include "layout/model/tests/builders.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

Document sample() {
    Document doc = default_styles(default_page_setup());
    doc.setup.gutter = 17.0;
    return doc;
}

std::vector<std::string> block_kinds(const Story& story) {
    std::vector<std::string> out;
    for (const Block& block : story.blocks) {
        out.push_back(std::holds_alternative<Table>(block) ? "table" : paragraph_text(std::get<Para>(block)));
    }
    return out;
}

TEST(NewStoryFrame, MakesAStoryThenItsFrame) {
    Document doc = sample();
    const Id first = doc.next_id;
    const std::optional<Id> frame = new_story_frame(doc, PageTarget{0}, {50, 60, 10, 20}, {}, 1);
    ASSERT_EQ(frame, first + 1);
    const Item& item = doc.pages[0].items->back();
    EXPECT_EQ(item.bounds, (Rect{10, 20, 50, 60}));
    const TextFrame& text = *as_text_frame(item);
    EXPECT_EQ(text.story, first);
    EXPECT_EQ(text.columns, 1);
    EXPECT_EQ(text.gutter, 17.0);
    const Story& story = *doc.stories.back();
    EXPECT_EQ(story.frames, (std::vector<Id>{*frame}));
    ASSERT_EQ(story.blocks.size(), 1u);
    EXPECT_EQ(std::get<Para>(story.blocks[0]), new_paragraph(std::string("body"), ""));

    const std::size_t stories = doc.stories.size();
    EXPECT_EQ(new_story_frame(doc, PageTarget{5}, {}, {}, 1), std::nullopt);
    EXPECT_EQ(doc.stories.size(), stories);
    EXPECT_EQ(doc.next_id, first + 4);  // the refused frame still used its ids
}

TEST(NewTextFrame, AddsToATemplateSideOrReportsTheIdItTook) {
    Document doc = sample();
    const Id master = doc.masters[0].id;
    const auto [added, id] =
        new_text_frame(doc, TemplateTarget{master, TemplateSide::Left}, Shape{Ellipse{}}, {0, 0, 5, 5}, 1);
    EXPECT_TRUE(added);
    EXPECT_EQ(doc.masters[0].left.items->back().id, id);
    const auto [refused, next] = new_text_frame(doc, TemplateTarget{999, TemplateSide::Left}, Shape{}, {}, 1);
    EXPECT_FALSE(refused);
    EXPECT_EQ(next, id + 1);
}

TEST(InsertTableBlock, GoesBeforeBetweenOrAfterParagraphs) {
    struct Case {
        const char* name;
        std::size_t paragraph;
        std::size_t offset;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"offset 0 of the first paragraph", 0, 0, {"table", "one", "two", "three"}},
        {"inside the last paragraph splits it", 2, 2, {"one", "two", "th", "table", "ree"}},
        {"at the end of the last paragraph", 2, 5, {"one", "two", "three", "table", ""}},
        {"appended after the last block", 3, 0, {"one", "two", "three", "table", ""}},
        {"past the story", 3, 1, {"one", "two", "three"}},
        {"far past the story", 9, 0, {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc = sample();
        doc.stories = {story_of(5, {}, {"one", "two", "three"})};
        insert_table_block(doc, 5, c.paragraph, c.offset, Table{});
        EXPECT_EQ(block_kinds(*doc.stories[0]), c.expected);
        const Block& last = doc.stories[0]->blocks.back();
        if (c.expected.back().empty()) {
            EXPECT_EQ(std::get<Para>(last).style, "body");
        }
    }
}

TEST(ApplyStyleRange, SetsTheStyleAndClearsOnRequest) {
    Document doc = sample();
    Story story = *story_of(5, {}, {"a", "b"});
    Para& first = std::get<Para>(story.blocks.make_mut(0));
    first.runs[0].props->font = FontRequest{"Arial", 700, false, 100};
    first.runs.push_back(first.runs[0]);
    first.runs.back().props = {};
    first.runs.back().style = "bold";
    first.props->space_after = 3.0f;
    first.list = set_to_none<List>();
    first.decor->rule_above = ParaRule{};
    story.blocks.insert(story.blocks.begin() + 1, Table{});
    doc.stories = {Cow<Story>(story)};

    apply_style_range(doc.stories, 5, 0, 10, "h2", false);
    EXPECT_EQ(std::get<Para>(doc.stories[0]->blocks[0]).style, "h2");
    EXPECT_EQ(std::get<Para>(doc.stories[0]->blocks[2]).style, "h2");
    EXPECT_EQ(std::get<Para>(doc.stories[0]->blocks[0]).runs.size(), 2u);

    apply_style_range(doc.stories, 5, 0, 1, "body", true);
    const Para& cleared = std::get<Para>(doc.stories[0]->blocks[0]);
    EXPECT_EQ(cleared.style, "body");
    ASSERT_EQ(cleared.runs.size(), 1u);
    EXPECT_EQ(cleared.runs[0].text, "aa");
    EXPECT_EQ(cleared.props, ParaProps{});
    EXPECT_FALSE(cleared.list.has_value());
    EXPECT_TRUE(cleared.decor->rule_above.has_value());

    const Document before = clone_document(doc);
    apply_style_range(doc.stories, 5, 2, 2, "quote", true);
    apply_style_range(doc.stories, 99, 0, 5, "quote", true);
    EXPECT_EQ(doc, before);
}

TEST(DeleteParagraphStyle, HandsParagraphsAndChildrenToTheParent) {
    Document doc = sample();
    auto& styles = doc.styles.sheet.paragraph_styles;
    ParagraphStyle child;
    child.id = "h3";
    child.based_on = "h2";
    ParagraphStyle follower;
    follower.id = "lead";
    follower.next = "h2";
    styles.push_back(child);
    styles.push_back(follower);
    Story story = *story_of(5, {}, {"x", "y"});
    std::get<Para>(story.blocks.make_mut(0)).style = "h2";
    doc.stories = {Cow<Story>(story)};

    delete_paragraph_style(doc, "h2");
    auto find = [&](const std::string& id) {
        return std::find_if(styles.begin(), styles.end(),
                            [&](const ParagraphStyle& s) { return s.id == id; });
    };
    EXPECT_EQ(find("h2"), styles.end());
    EXPECT_EQ(find("h3")->based_on, "h1");
    EXPECT_EQ(find("lead")->next, std::nullopt);
    EXPECT_EQ(std::get<Para>(doc.stories[0]->blocks[0]).style, "h1");
    EXPECT_EQ(std::get<Para>(doc.stories[0]->blocks[1]).style, std::nullopt);

    delete_paragraph_style(doc, "basic");
    EXPECT_NE(find("basic"), styles.end());
    const std::size_t before = styles.size();
    delete_paragraph_style(doc, "nothing");
    EXPECT_EQ(styles.size(), before);
}

TEST(DeleteParagraphStyle, ARootStyleHandsItsParagraphsToBasic) {
    Document doc = sample();
    ParagraphStyle root;
    root.id = "loose";
    doc.styles.sheet.paragraph_styles.push_back(root);
    Story story = *story_of(5, {}, {"x"});
    std::get<Para>(story.blocks.make_mut(0)).style = "loose";
    doc.stories = {Cow<Story>(story)};
    delete_paragraph_style(doc, "loose");
    EXPECT_EQ(std::get<Para>(doc.stories[0]->blocks[0]).style, "basic");
}

TEST(DeleteParagraphStyle, CellParagraphsTakeTheReplacement) {
    Document doc = sample();
    Story story = *story_of(5, {}, {"x"});
    Table table = new_table(1, 2, 0, 100);
    table.cells[0].paragraphs[0].style = "h2";
    table.cells[1].paragraphs[0].style = "h1";
    story.blocks.insert(story.blocks.begin(), table);
    doc.stories = {Cow<Story>(story)};
    delete_paragraph_style(doc, "h2");
    const Table& after = std::get<Table>(doc.stories[0]->blocks[0]);
    EXPECT_EQ(after.cells[0].paragraphs[0].style, "h1");
    EXPECT_EQ(after.cells[1].paragraphs[0].style, "h1");
}

TEST(MarkNamedEntry, LimitsTheLevelAndAddsEntries) {
    Document doc = sample();
    mark_named_entry(doc, "h1", 5);
    EXPECT_EQ(doc.styles.paragraph_extras[0].toc_level, 3);
    const std::size_t count = doc.styles.paragraph_extras.size();
    mark_named_entry(doc, "quote", 2);
    ASSERT_EQ(doc.styles.paragraph_extras.size(), count + 1);
    const ParaExtras& added = doc.styles.paragraph_extras.back();
    EXPECT_EQ(added.id, "quote");
    EXPECT_EQ(added.toc_level, 2);
    EXPECT_FALSE(added.list.has_value());
    EXPECT_TRUE(added.grep.empty());
}

TEST(ParasFromLines, OneParagraphPerLineWhateverTheLineBreak) {
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    for (const Case& c : std::vector<Case>{{"", {""}},
                                           {"one\ntwo\n", {"one", "two", ""}},
                                           {"a\n\nb", {"a", "", "b"}},
                                           {"a\r\nb\rc", {"a", "b", "c"}}}) {
        SCOPED_TRACE(c.text);
        const std::vector<Para> paras = paras_from_lines_b(c.text);
        std::vector<std::string> got;
        for (const Para& p : paras) {
            got.push_back(paragraph_text(p));
            EXPECT_EQ(p.style, "body");
        }
        EXPECT_EQ(got, c.expected);
    }
    EXPECT_EQ(paras_from_lines_a("x", "h1")[0].style, "h1");
    EXPECT_EQ(paras_from_lines_c("x", std::nullopt)[0].style, std::nullopt);
    EXPECT_TRUE(paras_from_lines_c("", std::nullopt)[0].runs.empty());
}

TEST(NextTocSource, SkipsContentsStylesAndGivesLevels) {
    const Document doc = sample();
    const std::vector<TocSource> sources{
        {"toc2", "old"}, {"h1", "Intro"}, {"toc-title", "Contents"}, {"body", "text"}, {"h2", "Part"}};
    TocSources walk(sources, doc.styles);
    std::vector<TocEntry> entries;
    while (std::optional<TocEntry> entry = next_toc_source(walk)) entries.push_back(*entry);
    EXPECT_EQ(entries, (std::vector<TocEntry>{{"h1", "Intro", 1}, {"body", "text", 0}, {"h2", "Part", 2}}));
}

}  // namespace
}  // namespace layout::model
