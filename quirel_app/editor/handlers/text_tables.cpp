#include <algorithm>
#include <string>
#include <vector>

#include "docimport/csv.hpp"
#include "layout/model/tables.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/extras/collections.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/text/caret_offsets.hpp"
#include "quirel_app/editor/text/cell_typing.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;

// The lines as rows of cells: split at tabs when any line has one, else read as delimited text.
std::vector<std::vector<std::string>> line_cells(const std::vector<std::string>& lines) {
    const bool tabs = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find('\t') != std::string::npos;
    });
    std::vector<std::vector<std::string>> rows;
    if (tabs) {
        for (const std::string& line : lines) rows.push_back(extras::split_cells(line, U'\t'));
        return rows;
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
    auto parsed = docimport::parse_csv(joined);
    return parsed ? std::move(*parsed) : rows;
}

// The table width from the story's first frame: 2 pt less than the frame, at least 40; 298 without one.
double table_width(const model::Document& document, const model::Story* story) {
    const model::Item* frame =
        story && !story->frames.empty() ? find_document_item(document, story->frames.front()) : nullptr;
    if (!frame || !model::as_text_frame(*frame)) return 298.0;
    return std::max(frame->bounds.x1 - frame->bounds.x0 - 2.0, 40.0);
}

}  // namespace

void on_text_to_table(Editor& editor, const quirel::TextToTable&, gui::Window& window, EditorContext& cx) {
    if (!document_open(editor)) return;
    DocumentTab& tab = *editor.current();
    const model::Document& document = tab.history().current_state().layout;
    const std::string refusal(texts::current_texts<texts::Catalogue>().textcmd_table_refused);
    model::Id story_id = 0;
    std::size_t first = 0;
    std::size_t last = SIZE_MAX;
    if (tab.caret) {
        story_id = tab.caret->story;
        const auto [start, end] = text::ordered_range(*tab.caret);
        first = start.paragraph;
        last = end.paragraph;
    } else {
        const std::vector<model::Id>& selection = tab.history().selection;
        const model::Item* item =
            selection.empty() ? nullptr : find_document_item(document, selection.front());
        const model::TextFrame* frame = item ? model::as_text_frame(*item) : nullptr;
        if (!frame) return show_refusal(refusal, cx.app());
        story_id = frame->story;
    }
    const double width = table_width(document, model::find_story(document, story_id));
    bool made = false;
    object_edit(editor, window, cx, &texts::UndoTexts::undo_table, [&](doc_format::DocumentState& state) {
        model::Story* story = model::find_story_mut(state.layout, story_id);
        if (!story || story->blocks.empty()) return EditResult{};
        last = std::min(last, story->blocks.size() - 1);
        if (last < first) return EditResult{};
        std::vector<std::string> lines;
        for (std::size_t i = first; i <= last; ++i) {
            const auto* para = std::get_if<model::Para>(&story->blocks[i]);
            if (!para) return EditResult{};
            lines.push_back(model::paragraph_text(*para));
        }
        std::optional<model::Table> table = model::text_to_table(line_cells(lines), width);
        if (!table) return EditResult{};
        story->blocks.erase(story->blocks.begin() + static_cast<std::ptrdiff_t>(first),
                            story->blocks.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        story->blocks.insert(story->blocks.begin() + static_cast<std::ptrdiff_t>(first), std::move(*table));
        made = true;
        return EditResult{};
    });
    if (!made) return show_refusal(refusal, cx.app());
    text::put_caret_in_first_cell(*editor.current(), story_id, first);
    cx.notify();
}

}  // namespace quirel_app::editor
