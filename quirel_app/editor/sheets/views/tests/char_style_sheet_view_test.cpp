#include <gtest/gtest.h>

#include <algorithm>

#include "quirel_app/editor/sheets/views/char_style_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_alone_fixture.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

// Character styles "char-1" and "char-3" ("Loud": 600 weight, underline explicitly off, tracking, a
// feature, based on "char-1"), swatch 40 "Red", base family "Body Sans".
struct CharStyleSheetView : editor::testing::SheetAlone<CharStyleSheet> {
    void SetUp() override {
        doc_format::DocumentState state = editor::testing::sample_state();
        auto& styles = state.layout.styles.sheet.character_styles;
        styles.erase_if([](const model::CharacterStyle&) { return true; });
        styles.push_back({"char-1", "Plain", std::nullopt, std::nullopt, {}});
        model::CharacterStyle loud{"char-3", "Loud", "char-1", std::nullopt, {}};
        loud.props.font = model::FontRequest{"Serif", 600, false, 75};
        loud.props.underline = false;
        loud.props.tracking = 40.0f;
        loud.props.features = std::vector<model::Feature>{{model::make_tag("smcp"), 1}};
        styles.push_back(loud);
        state.layout.styles.sheet.base_character.font.family = "Body Sans";
        state.layout.swatches.swatches.push_back({.id = 40, .name = "Red", .color = {}});
        open_document(std::move(state));
    }
    void open(std::optional<std::string> style) {
        show([&](const model::Document& d, gui::WeakEntity<Editor> handle) {
            std::string name;
            CharStyleSheet s = char_style_sheet(d, style, name);
            s.editor = std::move(handle);
            s.name_input = input(std::move(name));
            return s;
        });
    }
    const model::CharacterStyle* style(std::string_view id) {
        const auto& styles = document().styles.sheet.character_styles;
        const auto found = std::find_if(styles.begin(), styles.end(),
                                        [&](const model::CharacterStyle& s) { return s.id == id; });
        return found == styles.end() ? nullptr : &*found;
    }
};

TEST_F(CharStyleSheetView, ANewStyleTakesTheFreeIdAndSetsOnlyWhatIsChecked) {
    open(std::nullopt);
    EXPECT_TRUE(read().is_new);
    EXPECT_EQ(read().fields.id, "char-2");
    EXPECT_EQ(read().name_input.read(h.app).text(), "Character style 3");
    EXPECT_EQ(shown("cstyle-family"), "As the paragraph");
    click("sheet-ok");
    ASSERT_NE(style("char-2"), nullptr);
    EXPECT_EQ(style("char-2")->props, model::CharProps{});  // nothing checked, no family: no font
    EXPECT_EQ(style("char-2")->name, "Character style 3");
    EXPECT_EQ(last_step(), "Style");

    open(std::nullopt);
    EXPECT_EQ(read().fields.id, "char-4");
    click("cstyle-bold");
    click("cstyle-colour-41");
    EXPECT_EQ(read().fields.colour, 41u);
    click("cstyle-colour-keep");
    EXPECT_EQ(read().fields.colour, std::nullopt);
    click("sheet-ok");
    ASSERT_NE(style("char-4"), nullptr);
    EXPECT_EQ(style("char-4")->props.font, (model::FontRequest{"Body Sans", 700, false, 100}));
    EXPECT_EQ(style("char-4")->props.paint, std::nullopt);
    EXPECT_EQ(style("char-4")->props.underline, std::nullopt);
}

TEST_F(CharStyleSheetView, ApplyKeepsWhatTheSheetDoesNotShow) {
    open("char-3");
    EXPECT_FALSE(read().is_new);
    EXPECT_TRUE(read().fields.bold);  // weight 600
    EXPECT_FALSE(read().fields.underline);
    EXPECT_EQ(read().fields.family, "Serif");
    click("sheet-ok");
    const model::CharacterStyle* saved = style("char-3");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name, "Loud");
    EXPECT_EQ(saved->based_on, "char-1");
    EXPECT_EQ(saved->props.tracking, 40.0f);
    ASSERT_TRUE(saved->props.features);
    EXPECT_EQ(saved->props.features->size(), 1u);
    EXPECT_EQ(saved->props.font, (model::FontRequest{"Serif", 700, false, 100}));
    EXPECT_EQ(saved->props.underline, std::nullopt);  // explicit off commits unset
}

TEST_F(CharStyleSheetView, SizesAndNamesAreKeptInRange) {
    open("char-1");
    const struct {
        double typed;
        std::optional<float> stored;
    } cases[] = {{0, std::nullopt}, {-3, std::nullopt}, {0.5, 1.0f}, {2000, 1296.0f}, {9.5, 9.5f}};
    for (const auto& c : cases) {
        sheet.update(
            h.app, [&](CharStyleSheet& s, auto&) { sheet_controls::cstyle_size_changed(s.fields, c.typed); });
        const SaveCharStyle request = char_style_request(read(), "  " + std::string(250, 'n') + " ");
        EXPECT_EQ(request.name->size(), 200u);
        model::Document d;
        save_char_style(d, request);
        EXPECT_EQ(d.styles.sheet.character_styles[0].props.size, c.stored) << c.typed;
    }
    model::Document d;
    save_char_style(d, char_style_request(read(), "   "));
    EXPECT_EQ(d.styles.sheet.character_styles[0].name, "char-1");
}

TEST_F(CharStyleSheetView, DeleteStyleRemovesIt) {
    open("char-1");
    click("cstyle-delete");
    EXPECT_EQ(style("char-1"), nullptr);
    EXPECT_EQ(style("char-3")->based_on, std::nullopt);
}

}  // namespace
}  // namespace quirel_app::editor::sheets
