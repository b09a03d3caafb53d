#pragma once

namespace quirel_app::editor::tasks {

// Removes the entry `name` of the open folder `folder_fd` with everything in it, never following a
// link: a link is removed itself. False when something stayed.
bool remove_tree_at(int folder_fd, const char* name);

}  // namespace quirel_app::editor::tasks
