#pragma once

#include <string>
#include <string_view>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::lists {
namespace model = layout::model;
}

namespace quirel_app::editor::lists::testing {

inline model::TextFrame text_frame_of(model::Id story) {
    model::TextFrame frame;
    frame.story = story;
    return frame;
}

inline model::ParagraphStyle para_style(std::string id, std::optional<std::string> based_on = std::nullopt) {
    model::ParagraphStyle style;
    style.id = id;
    style.name = std::move(id);
    style.based_on = std::move(based_on);
    return style;
}

// An editor with a document open, read through its current step.
struct ListFixture : editor::testing::EditorFixture {
    const model::Document& document() { return tab().history().current_state().layout; }
    std::size_t steps() { return tab().history().steps.size(); }
    std::string last_label() { return std::string(tab().history().steps.back().label.text()); }
    void select(std::vector<model::Id> ids) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, std::move(ids), cx); });
    }
    // Commits a change of the document as a step of its own.
    void edit(const std::function<void(model::Document&)>& change) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_text_style,
                        [&](doc_format::DocumentState& s) -> EditResult {
                            change(s.layout);
                            return {};
                        });
        });
    }
};

}  // namespace quirel_app::editor::lists::testing
