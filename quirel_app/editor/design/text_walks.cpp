#include "quirel_app/editor/design/text_walks.hpp"

#include "quirel_app/editor/text/paragraph_edits.hpp"

namespace quirel_app::editor::design {

bool change_selected_runs(Editor& editor, gui::Window& window, EditorContext& cx, EditLabel label,
                          const std::function<void(layout::model::CharProps&)>& change) {
    return edit_selected_runs(
        editor, window, cx, std::move(label),
        [&](const layout::model::Styles&, const layout::model::Para&, layout::model::Run& run) {
            change(*run.props);
        },
        BareCaret::WholeParagraph);
}

}  // namespace quirel_app::editor::design
