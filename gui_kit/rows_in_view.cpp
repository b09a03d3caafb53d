#include "gui_kit/rows_in_view.hpp"

#include <algorithm>
#include <cmath>

#include "gui/elements.hpp"
#include "gui/window.hpp"

namespace gui_kit {

RowRange rows_in_view(std::size_t count, float pitch, const SeenRows& seen, RowRange unseen) {
    if (!seen.list || !seen.visible) return {std::min(unseen.first, count), std::min(unseen.last, count)};
    const float top = seen.visible->top() - seen.list->top(),
                bottom = seen.visible->bottom() - seen.list->top();
    if (bottom <= 0 || seen.visible->empty()) return {0, 0};
    const auto first = static_cast<std::size_t>(std::max(0.0f, std::floor(top / pitch)));
    const auto last = static_cast<std::size_t>(std::max(0.0f, std::ceil(bottom / pitch)));
    return {std::min(first, count), std::min(last, count)};
}

gui::AnyElement rows_watcher(std::shared_ptr<SeenRows> seen, std::size_t count, float pitch, RowRange built) {
    return gui::into_any(
        gui::canvas<int>(
            [seen = std::move(seen), count, pitch, built](gui::Bounds bounds, gui::Window& w, gui::App&) {
                seen->list = bounds;
                seen->visible = w.content_mask();
                if (rows_in_view(count, pitch, *seen, built) != built) w.refresh();
                return 0;
            },
            [](gui::Bounds, int&, gui::Window&, gui::App&) {})
            .absolute()
            .size_full());
}

}  // namespace gui_kit
