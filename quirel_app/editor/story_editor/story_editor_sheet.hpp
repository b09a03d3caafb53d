#pragma once

#include <memory>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/subscription.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/text_input.hpp"
#include "layout/model/ids.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/sheet_widths.hpp"

namespace quirel_app::editor::story_editor {

inline constexpr float sheet_width = sheet_widths::story_editor;

// The story editor sheet: a whole story as plain text, one line a block.
struct StoryEditor {
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> input;
    std::shared_ptr<gui::Subscription> input_changes;
    layout::model::Id story = 0;

    // Filled once by the sheet's view; until then the sheet draws nothing.
    using Render = gui::AnyElement (*)(StoryEditor&, gui::Window&, gui::Context<StoryEditor>&);
    static inline Render draw = nullptr;
    gui::AnyElement render(gui::Window& window, gui::Context<StoryEditor>& cx);

    // The input as the sheet shows it: growing from 8 to 24 rows.
    gui_kit::TextInput text_field() const;
};

}  // namespace quirel_app::editor::story_editor
