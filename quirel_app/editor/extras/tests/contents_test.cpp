#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout/compose/frame_queries.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/scene/export_job_context.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/extras/contents.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::extras {
namespace {

using layout::model::Para;
using namespace quirel_app::editor::testing;

layout::model::Para styled(const char* style, const char* text) {
    return layout::model::new_paragraph(std::string(style), text);
}

// Two facing pages with 20/30/40/50 margins; page 0 holds headings "Intro" (h1) and "Detail" (h2).
doc_format::DocumentState headed_document() {
    layout::model::Setup setup;
    setup.margins = {20, 30, 40, 50};
    setup.facing = true;
    layout::model::Document d = layout::model::default_styles(setup);
    d.pages.resize(2);
    d.next_id = 100;
    layout::model::new_story_frame(
        d, layout::model::PageTarget{0}, {40, 20, 400, 600},
        {styled("h1", "Intro"), styled("body", "Some text."), styled("h2", "Detail")},
        d.layers.empty() ? 0 : d.layers.front().id);
    return doc_format::document_from_layout(std::move(d));
}

struct ContentsFixture : EditorFixture {
    void SetUp() override { open(headed_document()); }
    const layout::model::Document& doc() { return tab().history().current_state().layout; }
    void apply(std::string title, std::vector<ContentsLevel> levels) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { apply_toc_sheet(e, title, levels, w, cx); });
    }
    std::vector<Id> selection() { return tab().history().selection; }
    std::vector<std::string> texts_of(Id frame) {
        const auto* story = layout::model::find_story(
            doc(), layout::model::as_text_frame(*find_document_item(doc(), frame))->story);
        std::vector<std::string> out;
        for (const auto& block : story->blocks) out.push_back(std::get<Para>(block).style.value_or(""));
        return out;
    }
    std::string toast() {
        const auto& state = h.app.global<ui::ToastState>();
        return state.current ? state.current->message : std::string();
    }
};

TEST(ContentsFrameBox, FacingPagesMirrorTheMargins) {
    layout::model::Setup setup;
    setup.margins = {20, 30, 40, 50};
    setup.facing = true;
    setup.width = 600;
    setup.height = 800;
    layout::model::Document d = layout::model::default_styles(setup);
    d.pages.resize(3);
    EXPECT_EQ(contents_frame_box(d, 1), (layout::model::Rect{50, 20, 560, 770}));
    EXPECT_EQ(contents_frame_box(d, 2), (layout::model::Rect{40, 20, 550, 770}));
}

TEST_F(ContentsFixture, LevelsAddAFrameOverTheMarginsThenRefillIt) {
    tab().current_page = 1;
    apply("Contents", {{"h1", 1}, {"h2", 2}});
    ASSERT_EQ(selection().size(), 1u);
    const Id frame = selection().front();
    const layout::model::Item& item = *find_document_item(doc(), frame);
    EXPECT_EQ(item.bounds, contents_frame_box(doc(), 1));
    EXPECT_EQ(doc().pages[1].items.get().size(), 1u);
    EXPECT_EQ(texts_of(frame), (std::vector<std::string>{"toc-title", "toc1", "toc2"}));
    EXPECT_EQ(tab().history().steps.back().label, doc::UndoLabel(&texts::UndoTexts::undo_pages_contents));

    // Dropping the second level refills the same frame; no frame is added.
    apply("Contents", {{"h1", 1}, {"h2", 0}});
    EXPECT_EQ(doc().pages[1].items.get().size(), 1u);
    EXPECT_EQ(selection(), std::vector<Id>{frame});
    EXPECT_EQ(texts_of(frame), (std::vector<std::string>{"toc-title", "toc1"}));
}

TEST_F(ContentsFixture, ApplyingAgainAfterASectionPrefixWritesTheNewPageLabels) {
    apply("Contents", {{"h1", 1}, {"h2", 2}});
    const Id frame = selection().front();
    const auto entries = [&] {
        const auto* story = layout::model::find_story(
            doc(), layout::model::as_text_frame(*find_document_item(doc(), frame))->story);
        std::vector<std::string> out;
        for (const auto& block : story->blocks)
            out.push_back(layout::model::paragraph_text(std::get<Para>(block)));
        return out;
    };
    EXPECT_EQ(entries(), (std::vector<std::string>{"Contents", "Intro\t1", "Detail\t1"}));

    // The contents are written when applied, not kept in step: a new prefix shows after the next apply.
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_page_numbering, [](doc_format::DocumentState& state) {
            layout::model::Section section;
            section.prefix = "A-";
            state.layout.sections = {section};
            return EditResult{};
        });
    });
    EXPECT_EQ(entries()[1], "Intro\t1");
    apply("Contents", {{"h1", 1}, {"h2", 2}});
    EXPECT_EQ(selection(), std::vector<Id>{frame});
    EXPECT_EQ(entries(), (std::vector<std::string>{"Contents", "Intro\tA-1", "Detail\tA-1"}));
}

TEST_F(ContentsFixture, WithoutHeadingsTheLevelsAloneAreStored) {
    const std::size_t steps = tab().history().steps.size();
    apply("Contents", {{"h1", 0}, {"h2", 0}, {"missing", 2}});
    EXPECT_EQ(toast(), "No headings found. Give your headings a style with a level first.");
    EXPECT_EQ(tab().history().steps.size(), steps + 1);
    EXPECT_EQ(doc().pages[1].items.get().size(), 0u);
    const auto& extras = doc().styles.paragraph_extras;
    const auto found =
        std::find_if(extras.begin(), extras.end(), [](const auto& e) { return e.id == "missing"; });
    ASSERT_NE(found, extras.end());
    EXPECT_EQ(found->toc_level, 2);
}

TEST_F(ContentsFixture, RowsLeftAtNoLevelKeepTheBookmarksToTheHeadings) {
    // As the sheet sends them: every style but the contents' own, at its level or 0 for none.
    std::vector<ContentsLevel> rows;
    for (const auto& style : doc().styles.sheet.paragraph_styles) {
        if (style.id.starts_with("toc")) continue;
        Para probe;
        probe.style = style.id;
        const auto resolved = layout::model::resolve_style(doc().styles, probe);
        rows.push_back({style.id, resolved.has_toc_level ? resolved.toc_level : std::uint8_t{0}});
    }
    ASSERT_GT(rows.size(), 2u) << "the sheet lists every style, most of them without a level";
    apply("Contents", rows);
    for (const auto& extras : doc().styles.paragraph_extras)
        EXPECT_TRUE(extras.id != "body" && extras.id != "basic") << extras.id << " was given a level";
    const auto composed = run([&](Editor& e, gui::Window&, EditorContext&) {
        return layout::scene::export_job_context(*e.current()->text_context.layout, "",
                                                 e.current()->history().current_state().layout);
    });
    std::vector<std::string> titles;
    for (const auto& heading : layout::compose::collect_styled_paragraphs(composed, doc()))
        titles.push_back(heading.text);
    // The contents' own title is a bookmark of level 0; its entries and the body are none.
    std::ranges::sort(titles);
    EXPECT_EQ(titles, (std::vector<std::string>{"Contents", "Detail", "Intro"}));
}

}  // namespace
}  // namespace quirel_app::editor::extras
