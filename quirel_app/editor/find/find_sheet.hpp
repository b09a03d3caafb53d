#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "gui_kit/input_state.hpp"
#include "layout/model/find_change.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/find/change_all.hpp"
#include "quirel_app/editor/sheet_draw.hpp"

namespace quirel_app::editor::sheets {

// The find and change sheet's state.
struct FindSheet {
    std::optional<std::string> status;
    gui::WeakEntity<Editor> editor;
    gui::Entity<gui_kit::InputState> find_input;
    gui::Entity<gui_kit::InputState> replacement_input;
    std::uint64_t hit_counter = 0;  // Finds that found hits: picks the next one
    bool match_case = false;
    bool whole_word = false;
    bool regular_expression = false;
    bool changing = false;                              // a Change all is on its way
    std::shared_ptr<find::ChangeAllProgress> progress;  // of that change

    gui::AnyElement render(gui::Window& window, gui::Context<FindSheet>& cx) {
        return draw_sheet(*this, window, cx);
    }
    layout::model::FindOptions options() const { return {match_case, whole_word, regular_expression}; }
};

using FindSheetContext = gui::Context<FindSheet>;

// Find: counts the hits and selects the next one in document order, wrapping round.
void find_from_sheet(FindSheet& sheet, gui::Window& window, FindSheetContext& cx);
// Change: the selected text (normally the last hit) becomes the replacement, then Find.
void change_from_sheet(FindSheet& sheet, gui::Window& window, FindSheetContext& cx);
// Change all: every hit replaced in one step, off the main thread; the status tells how far it has got
// meanwhile, and a second press stops it with nothing changed.
void change_all_from_sheet(FindSheet& sheet, gui::Window& window, FindSheetContext& cx);

// The editor's sides of the three commands.
void select_find_hit(Editor& editor, layout::model::Id story, std::uint64_t block, std::uint64_t start,
                     std::uint64_t end, gui::Window& window, EditorContext& cx);
// Types the replacement over the selection, as a step of its own, only while the caret still equals
// `caret`.
void change_selected_text(Editor& editor, const TextCaret& caret, std::string_view replacement,
                          gui::Window& window, EditorContext& cx);
// Change all at once: the number changed, or why nothing was.
std::expected<std::uint64_t, find::ChangeAllFailure> change_all_matches(
    Editor& editor, std::string_view pattern, std::string_view replacement,
    const layout::model::FindOptions& options, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::sheets
