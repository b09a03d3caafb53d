#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/action.hpp"
#include "gui/events.hpp"
#include "gui/key_context.hpp"
#include "gui/keystroke.hpp"

namespace gui {

class App;

struct KeyBinding {
    std::vector<Keystroke> keystrokes;
    BoxedAction action;
    std::shared_ptr<const KeyContextPredicate> context;  // none: holds everywhere
    std::optional<std::string> input;
};

// Parses the keystroke text (keystrokes separated by white space) into a binding; on an error the
// action, the context and the input go with the failed call.
std::expected<KeyBinding, KeystrokeError> bind_key(
    std::string_view keystrokes, BoxedAction action,
    std::shared_ptr<const KeyContextPredicate> context = nullptr,
    std::optional<std::string> input = std::nullopt);

// "Ctrl+K Ctrl+S".
std::string binding_label(const KeyBinding& binding);

// The bindings of the application, an App global.
class Keymap {
  public:
    void add(KeyBinding binding) { bindings_.push_back(std::move(binding)); }
    const std::vector<KeyBinding>& bindings() const { return bindings_; }

    struct Match {
        // Bindings whose whole sequence was typed, the one to try first first: a context deeper on
        // the focus path before a shallower one, any context before none, a later binding before
        // an earlier one.
        std::vector<const KeyBinding*> complete;
        bool pending = false;  // a longer binding starts with what was typed
    };
    // `typed` is the sequence so far, the latest last; `contexts` the key contexts on the focus
    // path, root first.
    Match match(std::span<const KeyDownEvent> typed, std::span<const std::string> contexts) const;

  private:
    std::vector<KeyBinding> bindings_;
};

// Appends bindings to the App's keymap, making it on first use.
void bind_keys(App& app, std::vector<KeyBinding> bindings);

}  // namespace gui
