#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/element.hpp"
#include "gui/input_handler.hpp"
#include "gui/window.hpp"

namespace gui::testing {

// Text typed into it, with the input method's marked text kept apart.
struct TypedText : InputHandler {
    std::string text;
    std::string marked;
    void insert_text(std::string_view t) override {
        marked.clear();
        text += t;
    }
    void set_marked_text(std::string_view t, int) override { marked = std::string(t); }
    void unmark_text() override { marked.clear(); }
};

// An element that takes no room and, while painted, hands text input for `focus` to `sink` and
// file drops to `on_drop`.
class InputSink final : public Element {
  public:
    InputSink(FocusHandle focus, std::shared_ptr<InputHandler> sink, FileDropListener on_drop = {})
        : focus_(std::move(focus)), sink_(std::move(sink)), on_drop_(std::move(on_drop)) {}
    LayoutId request_layout(Window& window, App&) override {
        return window.request_layout(LayoutStyle{}, {});
    }
    void prepaint(Bounds, Window&, App&) override {}
    void paint(Window& window, App&) override {
        window.handle_input(focus_, sink_);
        if (on_drop_) window.on_file_drop(on_drop_);
    }

  private:
    FocusHandle focus_;
    std::shared_ptr<InputHandler> sink_;
    FileDropListener on_drop_;
};

}  // namespace gui::testing
