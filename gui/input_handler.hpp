#pragma once

#include <optional>
#include <string_view>

#include "gui/geometry.hpp"

namespace gui {

// The focused text element's end of text input: typed text and an input method's composition.
class InputHandler {
  public:
    virtual ~InputHandler() = default;
    // Text committed by the keyboard or the input method, replacing any marked text.
    virtual void insert_text(std::string_view text) = 0;
    // The input method's text being composed, shown marked; `cursor` is a byte offset into it.
    virtual void set_marked_text(std::string_view text, int cursor) = 0;
    virtual void unmark_text() = 0;
    // Where the caret is, in window coordinates, so the input method's window can sit beside it.
    virtual std::optional<Bounds> caret_bounds() const { return std::nullopt; }
};

}  // namespace gui
