#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "quirel_app/editor/canvas/gestures.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::canvas_edit::testing {

namespace model = layout::model;
using editor::testing::EditorFixture;
using editor::testing::shape;

inline model::Item at(model::Item item, model::Rect bounds) {
    item.bounds = bounds;
    return item;
}

inline model::Item picture(model::Id id, model::Rect bounds, std::optional<model::Id> asset) {
    model::Item item = at(shape(id), bounds);
    model::ImageFrame frame;
    frame.asset = asset;
    item.kind = frame;
    return item;
}

inline model::Item text_frame(model::Id id, model::Id story, model::Rect bounds) {
    model::Item item = at(shape(id), bounds);
    model::TextFrame frame;
    frame.story = story;
    item.kind = frame;
    return item;
}

// One page: a box 10, a picture frame with a picture 11, an empty one 12, a group 13 of 131 and 132, and
// text frames 14 (story 30) and 15 (story 31, a table).
inline doc_format::DocumentState press_state() {
    doc_format::DocumentState state = editor::testing::sample_state();
    model::Document& d = state.layout;
    model::Item group = at(shape(13), {100, 500, 200, 550});
    group.kind = model::Group{{at(shape(131), {100, 500, 130, 550}), at(shape(132), {170, 500, 200, 550})}};
    d.pages.make_mut(0).items = model::ItemList(
        std::vector{at(shape(10), {100, 100, 200, 200}), picture(11, {300, 100, 400, 200}, 99),
                    picture(12, {100, 300, 200, 400}, {}), group, text_frame(14, 30, {300, 300, 400, 400}),
                    text_frame(15, 31, {300, 500, 500, 600})});
    d.pages.make_mut(1).items = model::ItemList(std::vector<model::Item>{});
    model::Story& table = *model::find_story_mut(d, 31);
    table.frames = {15};
    model::find_story_mut(d, 30)->frames = {14};
    return state;
}

struct PressTest : EditorFixture {
    int place_asks = 0;
    int cell_windows = 0;
    void SetUp() override {
        open(press_state());
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            services->ask_place_files = [this](Editor&, gui::Window&, EditorContext&) { ++place_asks; };
            services->open_cell_text_window = [this](Editor&, gui::Window&, EditorContext&) {
                ++cell_windows;
            };
            e.services = services;
        });
    }
    void select(std::vector<model::Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, std::move(ids), cx); });
    }
    void press(double x, double y, PressKeys keys = {}) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            e.gesture.reset();
            canvas_press(e, keys, w, cx, x, y);
        });
    }
    std::optional<std::size_t> gesture() {
        const auto& g = read().gesture;
        return g ? std::optional(g->index()) : std::nullopt;
    }
    std::vector<model::Id> selection() { return tab().history().selection; }
};

}  // namespace quirel_app::editor::canvas_edit::testing
