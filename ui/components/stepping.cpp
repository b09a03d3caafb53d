#include "ui/components/stepping.hpp"

#include <algorithm>

namespace ui::components {

std::optional<std::size_t> stepped_index(std::string_view key, std::size_t selected, std::size_t count) {
    if (count == 0) return std::nullopt;
    const std::size_t last = count - 1;
    const std::size_t at = std::min(selected, count);
    if (key == "up" || key == "left") return std::min(at == 0 ? 0 : at - 1, last);
    if (key == "down" || key == "right") return std::min(at + 1, last);
    if (key == "home") return 0;
    if (key == "end") return last;
    return std::nullopt;
}

std::optional<std::size_t> changed_index(std::string_view key, std::size_t selected, std::size_t count) {
    const auto next = stepped_index(key, selected, count);
    if (next == selected) return std::nullopt;
    return next;
}

}  // namespace ui::components
