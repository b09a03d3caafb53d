#pragma once

#include <memory>

#include "gui/element.hpp"

namespace shell {

// Asks the next layout of a scrolling column to start at its top.
using ScrollReset = std::shared_ptr<bool>;

// A layer of a scrolling column that sends the column back to its top once when asked.
gui::AnyElement scroll_reset(ScrollReset reset);

}  // namespace shell
