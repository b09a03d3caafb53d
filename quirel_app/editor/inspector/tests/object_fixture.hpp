#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui_kit/theme.hpp"
#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/bars/tests/bars_fixture.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "texts/areas/undo.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::testing {

namespace model = layout::model;

// The inspector's object or frame section alone in a 320 px column of a tall window.
struct ObjectFixture : BarsFixture {
    enum class Shown { Object, Frame, Document, Colours };
    Shown shown = Shown::Object;

    ObjectFixture() {
        h.window().resize({360, 1800});
        show([this](Editor& e, gui::Window& w, EditorContext& cx) {
            auto column = gui::div()
                              .id("inspector")
                              .flex_col()
                              .w(gui::px(340))
                              .bg(gui_kit::theme_color(cx.app(), "background"));
            if (shown == Shown::Object) {
                if (auto section = inspector::object_section(e, w, cx))
                    std::move(column).child(std::move(*section));
            } else if (shown == Shown::Frame) {
                const auto items = selected_objects(e);
                if (!items.empty())
                    if (auto section = inspector::frame_section(e, items.front(), w, cx))
                        std::move(column).child(std::move(*section));
            } else if (shown == Shown::Document) {
                std::move(column).child(inspector::design_document_group(e, w, cx));
            } else {
                std::move(column).child(inspector::design_colours_group(e, w, cx));
            }
            std::vector<gui::AnyElement> out;
            out.push_back(std::move(column).into_element());
            return out;
        });
    }

    // A document holding the items on its first page, with them selected.
    void open_with(std::vector<model::Item> items, std::vector<model::Id> selected = {}) {
        open(state_with(std::move(items)));
        if (selected.empty())
            for (const auto& item : *document().pages[0].items) selected.push_back(item.id);
        select(std::move(selected));
        redraw();
    }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
    bool has(std::string_view id) { return node(id) != nullptr; }
    bool selected(std::string_view id) {
        const gui::FrameNode* n = node(id);
        return n && n->states.selected;
    }
    void click(std::string_view id) {
        ASSERT_TRUE(h.input().click(id)) << id;
        redraw();
    }
    const model::Item& item(model::Id id) { return *find_document_item(document(), id); }
    const model::Appearance& look(model::Id id) { return item(id).appearance; }
    void set_units(doc_format::Units units) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_look, [&](doc_format::DocumentState& state) {
                doc_format::settings_make_mut(state).units = units;
                return EditResult{};
            });
        });
        redraw();
    }
};

inline model::Item shaped(model::Id id, model::Shape shape) {
    model::Item item = box(id, {0, 0, 100, 60});
    item.kind = std::move(shape);
    return item;
}

inline model::Item text_frame(model::Id id) {
    model::Item item = box(id, {0, 0, 100, 60});
    item.kind = model::TextFrame{};
    return item;
}

inline model::Item group_of(model::Id id, std::vector<model::Item> members) {
    model::Item item = box(id, {0, 0, 100, 60});
    item.kind = model::Group{std::move(members)};
    return item;
}

}  // namespace quirel_app::editor::testing
