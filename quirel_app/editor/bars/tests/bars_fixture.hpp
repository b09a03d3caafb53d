#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/div.hpp"
#include "gui_kit/root.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/tests/field_typing.hpp"

namespace quirel_app::editor::testing {

using layout::model::Item;

// An editor whose window draws one region of the workspace, built inside the editor's update.
struct BarsFixture : EditorFixture {
    using Region = std::function<std::vector<gui::AnyElement>(Editor&, gui::Window&, EditorContext&)>;
    Region region;

    BarsFixture() {
        gui_kit::init(h.app);
        h.view.update(h.app, [&](gui::testing::FunctionView& v, auto&) {
            v.build = [this](gui::Window& w, gui::Context<gui::testing::FunctionView>& vcx) {
                return editor.update(vcx.app(), [&](Editor& e, EditorContext& cx) {
                    auto root = gui::div().id("root").size_full().flex_row();
                    if (region)
                        for (auto& child : region(e, w, cx)) std::move(root).child(std::move(child));
                    return std::move(root).into_element();
                });
            };
        });
    }

    void show(Region r) {
        region = std::move(r);
        redraw();
    }
    void redraw() {
        h.window().refresh();
        h.app.run_until_idle();
    }
    // Replaces the number field's text and commits it.
    void type_into(std::string_view field, const char* text) { type_into_field(h, field, text); }
    bool shows(std::string_view text) { return h.dump().find(text) != std::string::npos; }
    std::size_t count(std::string_view text) {
        const std::string dump = h.dump();
        std::size_t n = 0;
        for (std::size_t at = dump.find(text); at != std::string::npos; at = dump.find(text, at + 1)) ++n;
        return n;
    }
    const layout::model::Document& document() { return tab().history().current_state().layout; }
    std::size_t steps() { return tab().history().steps.size(); }
    std::string last_label() { return std::string(tab().history().steps.back().label.text()); }
    void select(std::vector<layout::model::Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, std::move(ids), cx); });
    }
};

// A document of `pages` pages holding the items on its first page.
inline doc_format::DocumentState state_with(std::vector<Item> items, std::size_t pages = 1) {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    d.pages.resize(pages);
    d.pages.make_mut(0).items = layout::model::ItemList(std::move(items));
    d.next_id = 1000;
    return doc_format::document_from_layout(std::move(d));
}

inline Item box(layout::model::Id id, geometry::Rect bounds) {
    Item item;
    item.id = id;
    item.kind = layout::model::Shape{layout::model::Rectangle{}};
    item.bounds = bounds;
    return item;
}

}  // namespace quirel_app::editor::testing
