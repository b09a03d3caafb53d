#include "quirel_app/editor/library/library_sheet.hpp"

#include <utility>

#include "quirel_app/editor/tasks/library_load.hpp"

namespace quirel_app::editor::library {

void load_library(gui::App& app, gui::WeakEntity<LibrarySheet> sheet) {
    tasks::library_load_task<LibrarySheet>(
        app, std::move(sheet),
        [](LibrarySheet& s, tasks::LibraryItems items, gui::Context<LibrarySheet>& cx) {
            s.listing = std::move(items);
            s.loaded = true;
            cx.notify();
        });
}

}  // namespace quirel_app::editor::library
