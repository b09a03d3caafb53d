#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/events.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor_fwd.hpp"

// The Pages tab's page template rows and header buttons.
namespace quirel_app::editor::lists {

// What the page template sheet opens with: a copy of the template and the others to base it on.
struct TemplateSheetSeed {
    layout::model::Master master;
    std::string name;
    std::string prefix;
    std::vector<std::pair<layout::model::Id, std::string>> others;  // id and name, in document order
    layout::model::Id id = 0;
};

// The body: removes the template, the pages and templates using it lose it, and the stories that only
// its frames show go. False when no template has the id.
bool delete_template(layout::model::Document& document, layout::model::Id id);
TemplateSheetSeed template_sheet_seed(const layout::model::Document& document,
                                      const layout::model::Master& master);

// The listeners, with the row's template id.
void on_master_row(layout::model::Id id, const gui::ClickEvent& click, Editor& editor, gui::Window& window,
                   EditorContext& cx);
void on_master_apply(layout::model::Id id, Editor& editor, gui::Window& window, EditorContext& cx);
void on_master_none(Editor& editor, gui::Window& window, EditorContext& cx);
void on_master_edit(layout::model::Id id, Editor& editor, gui::Window& window, EditorContext& cx);
void on_master_del(layout::model::Id id, Editor& editor, gui::Window& window, EditorContext& cx);

}  // namespace quirel_app::editor::lists
