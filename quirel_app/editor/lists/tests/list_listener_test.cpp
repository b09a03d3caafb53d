#include <gtest/gtest.h>

#include <functional>

#include "quirel_app/editor/lists/history_list.hpp"
#include "quirel_app/editor/lists/layer_list.hpp"
#include "quirel_app/editor/lists/list_listener.hpp"
#include "quirel_app/editor/lists/object_style_list.hpp"
#include "quirel_app/editor/lists/style_list.hpp"
#include "quirel_app/editor/lists/template_list.hpp"
#include "quirel_app/editor/lists/tests/lists_fixture.hpp"

namespace quirel_app::editor::lists {
namespace {

using testing::ListFixture;
using Listener = gui::Div::Handler<gui::ClickEvent>;

// Every button and row, its value captured as its element would capture it.
std::vector<std::pair<Listener, std::string_view>> every_listener(gui::WeakEntity<Editor> e) {
    const auto plain = [&](void (*body)(Editor&, gui::Window&, EditorContext&)) {
        return click_listener(
            e, 0, [body](int, const gui::ClickEvent&, Editor& ed, gui::Window& w, EditorContext& cx) {
                body(ed, w, cx);
            });
    };
    const auto with = [&]<typename V>(V value,
                                      void (*body)(const V&, Editor&, gui::Window&, EditorContext&)) {
        return click_listener(e, std::move(value),
                              [body](const V& v, const gui::ClickEvent&, Editor& ed, gui::Window& w,
                                     EditorContext& cx) { body(v, ed, w, cx); });
    };
    const auto with_id = [&](model::Id value,
                             void (*body)(model::Id, Editor&, gui::Window&, EditorContext&)) {
        return click_listener(e, value,
                              [body](model::Id v, const gui::ClickEvent&, Editor& ed, gui::Window& w,
                                     EditorContext& cx) { body(v, ed, w, cx); });
    };
    return {
        {click_listener(e, std::string("h1"), on_pstyle_row), "Style"},
        {with(std::string("h1"), on_pstyle_edit), ""},
        {plain(on_style_from), "Style"},
        {plain(on_style_redefine), "Style"},
        {plain(on_style_unused), "Style"},
        {plain(on_cstyle_none), "Style"},
        {click_listener(e, model::Id{20}, on_master_row), ""},
        {with_id(20, on_master_apply), "Page template"},
        {plain(on_master_none), "Page template"},
        {with_id(20, on_master_edit), ""},
        {with_id(20, on_master_del), "Delete template"},
        {plain(on_layer_new), "Layer"},
        {with_id(1, on_layer_move), "Layer"},
        {with_id(1, on_layer_del), "Layer"},
        {click_listener(e, std::size_t{0},
                        [](std::size_t step, const gui::ClickEvent&, Editor& ed, gui::Window& w,
                           EditorContext& cx) { on_history_step(step, ed, w, cx); }),
         ""},
        {with(std::string("red"), on_ostyle_row), "Frame style"},
        {plain(on_ostyle_new), "Frame style"},
        {plain(on_ostyle_redefine), "Frame style"},
        {with(std::string("red"), on_ostyle_delete), "Frame style"},
    };
}

struct Listeners : ListFixture {
    void SetUp() override {
        doc_format::DocumentState state = editor::testing::sample_state();
        model::ObjectStyle red;
        red.id = "red";
        state.layout.styles.objects.push_back(red);
        open(std::move(state));
        select({10});
        tab().caret = TextCaret{std::nullopt, 30, {1, 0}, {1, 2}};
    }
};

TEST_F(Listeners, EachMakesAtMostOneStepWithItsLabel) {
    std::size_t index = 0;
    for (auto& [listener, label] : every_listener(editor.downgrade())) {
        const std::size_t before = steps();
        listener(gui::ClickEvent{}, h.window(), h.app);
        EXPECT_LE(steps(), before + 1) << index;
        if (steps() > before) {
            EXPECT_EQ(last_label(), label) << index;
        }
        if (label.empty()) {
            EXPECT_EQ(steps(), before) << index;
        }
        ++index;
    }
}

TEST_F(ListFixture, WithoutADocumentNoneOfThemDoesAnything) {
    for (auto& [listener, label] : every_listener(editor.downgrade()))
        listener(gui::ClickEvent{}, h.window(), h.app);
    EXPECT_TRUE(read().tabs.empty());
    EXPECT_EQ(log->refreshes, 0);
}

// An Option click on a style row also clears the paragraph's own formatting; a keyboard click never.
TEST_F(Listeners, AnOptionClickOnAStyleRowClearsTheBold) {
    edit([](model::Document& d) {
        std::get<model::Para>(model::find_story_mut(d, 30)->blocks.make_mut(1)).runs.front().props->font =
            model::FontRequest{"Serif", 700, false, 100};
    });
    const auto bold = [&] {
        return std::get<model::Para>(model::find_story(document(), 30)->blocks[1])
            .runs.front()
            .props->font.has_value();
    };
    Listener row = click_listener(editor.downgrade(), std::string("h1"), on_pstyle_row);
    gui::ClickEvent option;
    option.modifiers.alt = true;
    gui::ClickEvent keyboard = option;
    keyboard.from_keyboard = true;
    row(keyboard, h.window(), h.app);
    EXPECT_TRUE(bold());
    row(option, h.window(), h.app);
    EXPECT_FALSE(bold());
}

TEST_F(Listeners, NothingOnceTheEditorIsGone) {
    gui::WeakEntity<Editor> gone;
    {
        auto other =
            new_editor(h.app, h.window_id, {{}, {}, editor::testing::recording_services(log), nullptr});
        gone = other.downgrade();
    }
    h.app.run_until_idle();
    ASSERT_FALSE(gone.upgrade());
    for (auto& [listener, label] : every_listener(gone)) listener(gui::ClickEvent{}, h.window(), h.app);
    const LayerListCallbacks callbacks = layer_list_callbacks(gone, 3);
    (*callbacks.on_move)(0, 2, h.window(), h.app);
    (*callbacks.on_select)("1", h.window(), h.app);
}

}  // namespace
}  // namespace quirel_app::editor::lists
