#pragma once

#include <optional>

#include "gui/element.hpp"
#include "gui/entity.hpp"
#include "gui/window.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/editor.hpp"

namespace quirel_app::editor::inspector {

// What the template rows share in one frame.
struct MasterRowContext {
    const layout::model::Document& document;
    std::optional<layout::model::Id> current_page_template;  // none past the last page
    std::optional<layout::model::Id> edited;
    gui::WeakEntity<Editor> editor;
};

// "master-{id}": the prefix, the name, the pages using it, a check while the current page does, and
// the use, settings and delete buttons; a double click edits it, a drag takes it to a strip page.
gui::AnyElement master_row(const layout::model::Master& master, const MasterRowContext& context,
                           gui::Window& window, gui::App& app);

}  // namespace quirel_app::editor::inspector
