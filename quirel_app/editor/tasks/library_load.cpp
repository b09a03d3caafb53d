#include "quirel_app/editor/tasks/library_load.hpp"

#include "platform/data_dir.hpp"

namespace quirel_app::editor::tasks {

LibraryItems library_listing_task() {
    const auto data = platform::data_dir();
    if (!data) return {};
    return layout::model::list_library_folder(*data / "Library");
}

}  // namespace quirel_app::editor::tasks
