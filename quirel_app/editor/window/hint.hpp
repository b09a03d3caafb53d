#pragma once

#include <string_view>

#include "quirel_app/editor/editor_fwd.hpp"
#include "quirel_app/editor/tool.hpp"

namespace quirel_app::editor::window {

// What the context bar's hint depends on.
struct HintState {
    bool continue_pending = false;  // the next click continues an overset story
    bool caret = false;
    bool editing_template = false;
    bool overset_selected = false;  // a selected frame belongs to a story that does not fit
    bool selected = false;
    bool pen_drawing = false;
    Tool tool = {};
};

// The hint of the first rule that applies, in the current language.
std::string_view hint_text(const HintState& state);

// The state of the editor's current tab; the layout is the tab's cached one, if any.
HintState hint_state(const Editor& editor);

}  // namespace quirel_app::editor::window
