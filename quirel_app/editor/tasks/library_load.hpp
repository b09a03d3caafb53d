#pragma once

#include <vector>

#include "layout/model/library_listing.hpp"
#include "quirel_app/editor/tasks/frame.hpp"

namespace quirel_app::editor::tasks {

using LibraryItems = std::vector<layout::model::LibraryEntry>;

// The items of "Library" in the data folder, sorted by name; empty without a data folder or when the
// folder cannot be listed. Runs off the main thread.
LibraryItems library_listing_task();

// Lists the library in the background and gives the list to the library sheet, in the application's
// context; a sheet closed meanwhile drops it.
template <typename Target>
void library_load_task(gui::App& app, gui::WeakEntity<Target> library_sheet,
                       std::type_identity_t<InApp<Target, LibraryItems>> set_library_items) {
    start_task(
        app, std::move(library_sheet), std::nullopt, app.background_spawn(library_listing_task),
        EveryOutcome{},
        [then = std::move(set_library_items)](Target& t, LibraryItems items, gui::Window*,
                                              gui::Context<Target>& cx) { then(t, std::move(items), cx); });
}

}  // namespace quirel_app::editor::tasks
