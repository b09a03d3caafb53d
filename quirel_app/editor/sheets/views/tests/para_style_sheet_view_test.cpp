#include <gtest/gtest.h>

#include <algorithm>

#include "quirel_app/editor/lists/style_list.hpp"
#include "quirel_app/editor/sheets/views/para_style_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_alone_fixture.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

// "note" ("Note"): 10 pt at 1.5 times, weight 600, justified throughout, based on "basic".
struct ParaStyleSheetView : editor::testing::SheetAlone<StyleSheet> {
    void SetUp() override {
        doc_format::DocumentState state = editor::testing::sample_state();
        model::ParagraphStyle note{"note", "Note", "basic", std::nullopt, {}};
        note.props.character.size = 10.0f;
        note.props.character.font = model::FontRequest{"Serif", 600, false, 100};
        note.props.paragraph.leading = model::Leading::automatic(1.5f);
        note.props.paragraph.align = model::Align::justify(model::AlignKind::Justify);
        state.layout.styles.sheet.paragraph_styles.push_back(note);
        open_document(std::move(state));
    }
    void open(const std::string& id) {
        show([&](const model::Document& d, gui::WeakEntity<Editor> handle) {
            const auto& styles = d.styles.sheet.paragraph_styles;
            const SaveParaStyle seed =
                lists::para_style_sheet_seed(d, *std::ranges::find(styles, id, &model::ParagraphStyle::id));
            StyleSheet s = para_style_sheet(seed);
            s.editor = std::move(handle);
            s.name_input = input(seed.name);
            return s;
        });
    }
    const model::ParagraphStyle* style(std::string_view id) {
        const auto& styles = document().styles.sheet.paragraph_styles;
        const auto found = std::ranges::find(styles, id, &model::ParagraphStyle::id);
        return found == styles.end() ? nullptr : &*found;
    }
    bool listed(std::string_view id) {
        const auto& extras = document().styles.paragraph_extras;
        return std::any_of(extras.begin(), extras.end(),
                           [&](const model::ParaExtras& x) { return x.id == id && x.toc_level; });
    }
};

TEST_F(ParaStyleSheetView, OpensOnResolvedValuesAndStoresThemExplicitly) {
    open("note");
    EXPECT_FLOAT_EQ(read().fields.leading, 15.0);  // 1.5 times 10 pt
    EXPECT_TRUE(read().fields.bold);
    EXPECT_EQ(read().fields.align, text::AlignChoice::Justify);
    EXPECT_EQ(shown("style-next"), "Same style");
    type_into("style-before", "5000");
    EXPECT_EQ(read().fields.space_before, 1000);
    const std::size_t before = steps();
    click("sheet-ok");
    const model::ParagraphStyle* saved = style("note");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->props.paragraph.leading, model::Leading::fixed(15.0f));
    EXPECT_EQ(saved->props.paragraph.space_before, 1000.0f);
    EXPECT_EQ(saved->props.character.font, (model::FontRequest{"Serif", 700, false, 100}));
    EXPECT_EQ(saved->props.paragraph.align, model::Align::justify(model::AlignKind::Left));
    EXPECT_EQ(saved->based_on, "basic");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(last_step(), "Style");
    EXPECT_FALSE(listed("note"));  // the contents level was not touched
}

TEST_F(ParaStyleSheetView, TheStyleIsNotItsOwnBaseAndOnlyAChangedLevelIsWritten) {
    open("note");
    const std::string before = shown("style-based");
    std::vector<gui_kit::MenuItem> menu = sheet_controls::based_on_style_menu(
        {},
        [&] {
            sheet_controls::StyleSheetFields f = read().fields;
            f.styles = {{"basic", "Basic"}, {"note", "Note"}};
            return f;
        }(),
        sheet_controls::SheetFields<sheet_controls::StyleSheetFields>(sheet.downgrade(),
                                                                      &StyleSheet::fields));
    ASSERT_EQ(menu.size(), 3u);
    menu[2].on_select(h.window(), h.app);  // "Note" itself
    h.redraw();
    EXPECT_EQ(read().fields.based_on, "basic");
    EXPECT_EQ(shown("style-based"), before);
    menu[0].on_select(h.window(), h.app);  // "Nothing"
    h.redraw();
    EXPECT_EQ(shown("style-based"), "Nothing");

    click("style-toc-2");
    EXPECT_EQ(read().fields.toc_level, 2);
    click("sheet-ok");
    EXPECT_TRUE(listed("note"));
    EXPECT_EQ(style("note")->based_on, std::nullopt);
}

TEST_F(ParaStyleSheetView, DeleteStyleRemovesItInOneStepAndBasicStays) {
    open("note");
    const std::size_t before = steps();
    click("style-delete");
    EXPECT_EQ(style("note"), nullptr);
    EXPECT_EQ(steps(), before + 1);

    open("basic");
    click("style-delete");
    EXPECT_NE(style("basic"), nullptr);
}

}  // namespace
}  // namespace quirel_app::editor::sheets
