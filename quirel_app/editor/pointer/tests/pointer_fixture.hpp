#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "canvas/view/tile_canvas.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::pointer::testing {

namespace model = layout::model;

inline model::Layer layer(model::Id id, std::string name) {
    model::Layer layer;
    layer.id = id;
    layer.name = std::move(name);
    return layer;
}

inline model::Item box(model::Id id, model::Rect bounds) {
    model::Item item = editor::testing::shape(id);
    item.bounds = bounds;
    item.layer = 1;
    return item;
}

// One page with a box 10 at (100, 100) to (120, 120) and a vertical guide at x = 250; a facing template
// 20; one layer.
inline doc_format::DocumentState pointer_state() {
    model::Document d = model::default_styles(model::Setup{});
    d.setup.facing = true;
    d.layers = {layer(1, "Layer 1")};
    model::Master master;
    master.id = 20;
    d.masters.push_back(master);
    d.pages.resize(1);
    d.pages.make_mut(0).items = model::ItemList(std::vector{box(10, {100, 100, 120, 120})});
    d.pages.make_mut(0).guides = {{250, true}};
    d.next_id = 100;
    return doc_format::document_from_layout(std::move(d));
}

// The editor over that document, its canvas laid out at the window's origin, 800 by 600 pixels.
struct PointerTest : editor::testing::EditorFixture {
    void SetUp() override {
        open(pointer_state());
        set_view(1.0);
    }
    void set_view(double zoom, gui::Bounds bounds = {{0, 0}, {800, 600}}) {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            e.zoom = zoom;
            e.canvas.update(h.app, [&](canvas::view::TileCanvas& c, gui::Context<canvas::view::TileCanvas>&) {
                c.viewport.zoom = zoom;
                c.viewport.pan_x = 0;
                c.viewport.pan_y = 0;
                c.bounds_cell->bounds = bounds;
            });
        });
    }
    const canvas::Viewport& viewport() { return read().canvas.read(h.app).viewport; }
    layout::scene::PagePlacement placement(std::size_t index = 0) {
        return run([](Editor& e, gui::Window&, EditorContext&) {
                   return clone_current_layout(e)->placements;
               })
            .at(index);
    }
    std::size_t steps() { return tab().history().steps.size(); }
    const model::Document& document() { return tab().history().current_state().layout; }
    const model::Document& shown() { return read().transient->state.layout; }
    static const model::Item& item_in(const model::Document& d, model::Id id) {
        const model::Item* item = find_document_item(d, id);
        if (item == nullptr) ADD_FAILURE() << "no item " << id;
        static const model::Item none;
        return item ? *item : none;
    }
    doc_format::DocumentState base() {
        return doc_format::clone_document_state(tab().history().current_state());
    }
};

}  // namespace quirel_app::editor::pointer::testing
