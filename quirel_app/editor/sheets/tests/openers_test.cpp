#include <gtest/gtest.h>

#include <string>

#include "gui/div.hpp"
#include "quirel_app/editor/editor_services.hpp"
#include "quirel_app/editor/para_extras/para_extras_sheet.hpp"
#include "quirel_app/editor/refs/note_sheet.hpp"
#include "quirel_app/editor/sheets/auto_styles_sheet.hpp"
#include "quirel_app/editor/text/tests/text_fixture.hpp"
#include "texts/language.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

// Opens sheets into a record of what the sheet would draw.
struct Openers : TextFixture {
    std::optional<gui::AnyView> sheet;
    float width = 0;

    void SetUp() override {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            services->open_sheet_dialog = [this](gui::AnyView view, float w, gui::Window&, gui::App&) {
                sheet = std::move(view);
                width = w;
            };
            e.services = services;
        });
    }
    // Draws the open sheet once, so its render slot sees the record.
    void draw() { (void)sheet->render(h.window(), h.app); }
    std::string toast() {
        if (!h.app.has_global<ui::ToastState>()) return {};
        const auto& current = h.app.global<ui::ToastState>().current;
        return current ? current->message : std::string();
    }
};

TEST_F(Openers, AutoStylesShowTheRulesOnePerLine) {
    doc_format::DocumentState state = story_state({model::new_paragraph("body", "1 2")});
    auto& extras = state.layout.styles.paragraph_extras;
    model::ParaExtras body;
    body.id = "body";
    body.grep = {{"\\d+", "bold"}, {"x", "gone"}};
    extras.push_back(body);
    open(state);
    put_caret({0, 1});
    static std::string lines;
    static std::optional<std::string> nested;
    auto_styles::AutoStylesSheet::draw = [](auto_styles::AutoStylesSheet& s, gui::Window&,
                                            gui::Context<auto_styles::AutoStylesSheet>& cx) {
        lines = s.rules_input.read(cx.app()).text();
        nested = s.nested_style;
        return gui::div().into_element();
    };
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { auto_styles::open_auto_styles(e, w, cx); });
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(width, 520);
    draw();
    EXPECT_EQ(lines, "\\d+ => Bold\nx => gone");
    EXPECT_EQ(nested, std::nullopt);
    // A built-in style goes by its name in the interface language.
    texts::set_ui_language(texts::Language::German);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { auto_styles::open_auto_styles(e, w, cx); });
    draw();
    texts::set_ui_language(texts::Language::English);
    auto_styles::AutoStylesSheet::draw = nullptr;
    EXPECT_EQ(lines, "\\d+ => Fett\nx => gone");
}

TEST_F(Openers, WithoutACaretTheOpenersTellWhy) {
    open_story({paragraph("x")});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { auto_styles::open_auto_styles(e, w, cx); });
    EXPECT_EQ(toast(), "Put the text cursor in a paragraph that has a paragraph style first.");
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { footnotes::open_note_window(e, true, w, cx); });
    EXPECT_EQ(toast(), "Click into text or select a text frame first.");
    EXPECT_FALSE(sheet.has_value());
}

TEST_F(Openers, AFootnoteIsEditedOnlyRightAfterItsMarker) {
    model::Para para = paragraph("ab");
    model::Run note;
    note.special = model::RunSpecial{model::Footnote{"the note"}};
    para.runs.push_back(note);
    para.runs.push_back(paragraph("cd").runs[0]);
    open_story({para});
    static std::string text;
    static std::optional<std::size_t> run_index;
    footnotes::NoteSheet::draw = [](footnotes::NoteSheet& s, gui::Window&,
                                    gui::Context<footnotes::NoteSheet>& cx) {
        text = s.text_input.read(cx.app()).text();
        run_index = s.footnote;
        return gui::div().into_element();
    };
    put_caret({0, 6});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { footnotes::open_note_window(e, true, w, cx); });
    EXPECT_EQ(toast(), "Put the text cursor directly after a footnote number.");
    EXPECT_FALSE(sheet.has_value());

    put_caret({0, 5});
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { footnotes::open_note_window(e, true, w, cx); });
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(width, 460);
    draw();
    EXPECT_EQ(text, "the note");
    EXPECT_EQ(run_index, std::optional<std::size_t>(1));

    run([&](Editor& e, gui::Window& w, EditorContext& cx) { footnotes::open_note_window(e, false, w, cx); });
    draw();
    footnotes::NoteSheet::draw = nullptr;
    EXPECT_EQ(text, "");
    EXPECT_EQ(run_index, std::nullopt);
}

TEST(ParaExtrasPalette, BlackAndTheFirstTwentyThreeSwatches) {
    model::SwatchBook book;
    for (std::uint64_t id = 1; id <= 40; ++id)
        book.swatches.push_back({id, "s", model::Process{model::Rgb{1, 0, 0}}});
    const auto palette = para_extras::extras_palette(book);
    ASSERT_EQ(palette.size(), 24u);
    EXPECT_EQ(palette[0].colour, model::ColorRef(model::Color(model::Process{model::Cmyk{0, 0, 0, 1}})));
    EXPECT_EQ(palette[23].colour, model::ColorRef(model::SwatchRef{23}));
    EXPECT_NEAR(palette[1].hue, 0.0f, 1e-6);
    EXPECT_NEAR(palette[1].saturation, 1.0f, 1e-2);
}

TEST_F(Openers, ParaExtrasOpenWithTheParagraphsBigFirstLetter) {
    model::Para para = paragraph("x");
    para.props->drop_cap = model::ThreeState<model::DropCap>(model::DropCap{3, 2});
    open_story({para});
    put_caret({0, 0});
    static std::uint8_t lines = 0;
    static bool decorated = true;
    para_extras::ParaExtrasSheet::draw = [](para_extras::ParaExtrasSheet& s, gui::Window&,
                                            gui::Context<para_extras::ParaExtrasSheet>&) {
        lines = s.drop_lines;
        decorated = s.rule_above || s.rule_below || s.border || s.shading;
        return gui::div().into_element();
    };
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { para_extras::open_para_extras(e, w, cx); });
    ASSERT_TRUE(sheet.has_value());
    draw();
    para_extras::ParaExtrasSheet::draw = nullptr;
    EXPECT_EQ(lines, 3);
    EXPECT_FALSE(decorated);
}

}  // namespace
}  // namespace quirel_app::editor::testing
