#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "gui/events.hpp"

namespace quirel_app::editor::testing {

// Types `text` over a number field's text and leaves the field, which commits it; `h` is a headless
// harness. The field hears of its blur a frame later, hence two frames. (Enter would commit too, and in
// a sheet press its default button.)
template <typename Harness>
void type_into_field(Harness& h, std::string_view field, std::string_view text) {
    ASSERT_TRUE(h.input().click(std::string(field) + "-field")) << field;
    h.input().press("a", gui::Modifiers{.control = true});
    h.window().dispatch_text_input({std::string(text)}, h.app);
    h.app.run_until_idle();
    h.window().blur();
    for (int frame = 0; frame < 2; ++frame) {
        h.window().refresh();
        h.app.run_until_idle();
    }
}

}  // namespace quirel_app::editor::testing
