#include <gtest/gtest.h>

#include "layout/compose/story_queries.hpp"
#include "quirel_app/editor/canvas/tests/hit_fixture.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_window_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

struct TocSheetView : TextSheetWindow {
    // Keeps only the contents' own styles and those given.
    void open_with(std::vector<model::ParagraphStyle> extra, model::BlockList blocks) {
        model::Document d = model::default_styles(model::Setup{});
        d.pages.resize(1);
        d.pages.make_mut(0).items =
            model::ItemList(std::vector{canvas_edit::testing::text_item(50, kStory, {0, 0, 200, 300})});
        model::Story story;
        story.id = kStory;
        story.blocks = std::move(blocks);
        story.frames = {50};
        d.stories.push_back(base::Cow<model::Story>(std::move(story)));
        d.next_id = 1000;
        doc_format::DocumentState state = doc_format::document_from_layout(std::move(d));
        auto& styles = state.layout.styles.sheet.paragraph_styles;
        model::StyleList<model::ParagraphStyle> kept;
        for (const model::ParagraphStyle& style : styles)
            if (style.id.starts_with("toc")) kept.push_back(style);
        for (model::ParagraphStyle& style : extra) kept.push_back(std::move(style));
        styles = std::move(kept);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
        });
        act<quirel::InsertToc>(on_insert_toc);
    }
    std::size_t stories() { return tab().history().current_state().layout.stories.size(); }
};

TEST_F(TocSheetView, OnlyTheContentsStylesGiveAnEmptyListAndNoContents) {
    open_with({}, {paragraph("text")});
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_FALSE(node("toc-level-0-0"));
    const std::size_t before = stories();
    click("sheet-ok");
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(toast(), "No headings found. Give your headings a style with a level first.");
    EXPECT_EQ(stories(), before);
}

TEST_F(TocSheetView, AnUnusedStyleStillGetsItsLevel) {
    model::ParagraphStyle chapter;
    chapter.id = "chapter";
    chapter.name = "Chapter";
    open_with({chapter}, {paragraph("text")});
    ASSERT_TRUE(node("toc-level-0-0"));
    EXPECT_TRUE(node("toc-level-0-0")->states.selected);
    click("toc-level-0-1");
    click("sheet-ok");
    EXPECT_EQ(toast(), "No headings found. Give your headings a style with a level first.");
    const auto& extras = tab().history().current_state().layout.styles.paragraph_extras;
    const auto found =
        std::find_if(extras.begin(), extras.end(), [](const auto& e) { return e.id == "chapter"; });
    ASSERT_NE(found, extras.end());
    EXPECT_EQ(found->toc_level, std::optional<std::uint8_t>(1));
}

TEST_F(TocSheetView, AHeadingIsCutToTwoHundredCharactersNotBytes) {
    model::ParagraphStyle chapter;
    chapter.id = "chapter";
    chapter.name = "Chapter";
    open_with({chapter}, {model::new_paragraph("chapter", "One")});
    click("toc-level-0-1");
    std::string heading;
    for (int i = 0; i < 250; ++i) heading += "é";
    type_text("toc-heading", heading.c_str());
    click("sheet-ok");
    EXPECT_EQ(last_label(), "Table of contents");
    const auto& doc = tab().history().current_state().layout;
    const auto toc = layout::compose::find_toc_story(doc.stories.to_vector());
    ASSERT_TRUE(toc);
    const auto& title = std::get<model::Para>(model::find_story(doc, *toc)->blocks.front());
    EXPECT_EQ(model::paragraph_text(title), heading.substr(0, 400));

    act<quirel::InsertToc>(on_insert_toc);
    EXPECT_TRUE(shows("Update")) << gui::headless::dump_tree(h.window());
    const std::size_t before = doc.stories.size();
    click("sheet-ok");
    EXPECT_EQ(tab().history().current_state().layout.stories.size(), before);
}

}  // namespace
}  // namespace quirel_app::editor::testing
