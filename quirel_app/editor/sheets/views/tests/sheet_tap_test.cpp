#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "quirel_app/editor/lists/style_list.hpp"
#include "quirel_app/editor/sheets/views/para_style_sheet_view.hpp"
#include "quirel_app/editor/sheets/views/tests/sheet_window_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

// The paragraph style sheet on "body" as a dialog, with a number typed in one field and not left.
struct SheetTap : TextSheetWindow {
    void open_body_sheet() {
        h.window().resize({720, 900});  // room for the whole sheet and its buttons
        open_story({model::new_paragraph("body", "Text")}, std::nullopt);
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            const model::Document& d = current_step_document(e)->layout;
            const auto& styles = d.styles.sheet.paragraph_styles;
            sheets::open_para_style_window(
                e,
                lists::para_style_sheet_seed(d,
                                             *std::ranges::find(styles, "body", &model::ParagraphStyle::id)),
                w, cx);
        });
        settle();
    }
    // Press and release in one go, as a touchpad's tap sends them: no frame comes between.
    void tap(std::string_view id) {
        const auto bounds = h.input().bounds_of(id);
        ASSERT_TRUE(bounds) << id;
        h.window().dispatch_mouse(gui::MouseMoveEvent{bounds->center(), std::nullopt, {}}, h.app);
        h.window().dispatch_mouse(
            gui::MouseDownEvent{gui::MouseButton::Left, bounds->center(), {}, 1, std::nullopt}, h.app);
        h.window().dispatch_mouse(gui::MouseUpEvent{gui::MouseButton::Left, bounds->center(), {}, 1}, h.app);
        settle();
    }
    const model::ParagraphStyle& body() {
        const auto& styles = tab().history().current_state().layout.styles.sheet.paragraph_styles;
        return *std::ranges::find(styles, "body", &model::ParagraphStyle::id);
    }
};

// The field hears of its blur only after the frame that moved the focus, and the tap's release presses
// the button before that frame: the sheet takes the typed number first, as the field's Enter would.
TEST_F(SheetTap, ANumberTypedAndNotLeftIsWhatTheTappedButtonTakes) {
    struct Case {
        const char* field;
        const char* typed;
        const char* button;
        std::optional<float> (*saved)(const model::ParagraphStyle&);
        std::optional<float> expected;
        std::size_t new_steps;
    };
    const auto size = [](const model::ParagraphStyle& s) { return s.props.character.size; };
    const auto after = [](const model::ParagraphStyle& s) { return s.props.paragraph.space_after; };
    const Case cases[] = {
        {"style-size", "17", "sheet-ok", size, 17.0f, 1},
        {"style-after", "9", "sheet-ok", after, 9.0f, 1},
        {"style-size", "17", "sheet-cancel", size, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        open_body_sheet();
        ASSERT_EQ(dialogs(), 1u);
        const std::optional<float> before = c.saved(body());
        type_text(std::string(c.field), c.typed);
        const std::size_t steps_before = steps();
        tap(c.button);
        EXPECT_EQ(dialogs(), 0u) << c.field;
        EXPECT_EQ(c.saved(body()), c.expected ? c.expected : before) << c.field << " " << c.button;
        EXPECT_EQ(steps(), steps_before + c.new_steps) << c.field << " " << c.button;
    }
}

}  // namespace
}  // namespace quirel_app::editor::testing
