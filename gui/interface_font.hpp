#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gui {

// The families the interface is drawn in, the root of every window's text styles: Inter, for which
// the controls' widths are measured, and the system's sans-serif where Inter is missing. Made once
// and shared.
const std::shared_ptr<const std::vector<std::string>>& interface_font_families();

}  // namespace gui
