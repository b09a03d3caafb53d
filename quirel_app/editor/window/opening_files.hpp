#pragma once

#include <string>
#include <vector>

namespace quirel_app::editor::window {

// The files being read away from the main thread, by name, as an application global while they are:
// the editor window shows them in place of the start screen, so a long read never leaves it blank.
struct OpeningFiles {
    std::vector<std::string> names;
};

}  // namespace quirel_app::editor::window
