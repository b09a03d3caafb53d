#include "gui/key_bindings.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "gui/app.hpp"

namespace gui {

std::expected<KeyBinding, KeystrokeError> bind_key(std::string_view keystrokes, BoxedAction action,
                                                   std::shared_ptr<const KeyContextPredicate> context,
                                                   std::optional<std::string> input) {
    BASE_TRY_INTO(parsed, parse_keystrokes(keystrokes));
    return KeyBinding{std::move(*parsed), std::move(action), std::move(context), std::move(input)};
}

std::string binding_label(const KeyBinding& binding) {
    std::string label;
    for (const auto& keystroke : binding.keystrokes) {
        if (!label.empty()) label += " ";
        label += keystroke_label(keystroke);
    }
    return label;
}

Keymap::Match Keymap::match(std::span<const KeyDownEvent> typed,
                            std::span<const std::string> contexts) const {
    struct Candidate {
        const KeyBinding* binding;
        long depth;  // -1 without context
        std::size_t order;
    };
    std::vector<Candidate> complete;
    Match result;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const KeyBinding& binding = bindings_[i];
        if (binding.keystrokes.size() < typed.size() || typed.empty()) continue;
        bool prefix = true;
        for (std::size_t k = 0; k < typed.size() && prefix; ++k) {
            prefix = keystroke_matches(binding.keystrokes[k], typed[k]);
        }
        if (!prefix) continue;
        long depth = -1;
        if (binding.context) {
            auto found = binding.context->depth_on(contexts);
            if (!found) continue;
            depth = static_cast<long>(*found);
        }
        if (binding.keystrokes.size() == typed.size()) {
            complete.push_back({&binding, depth, i});
        } else {
            result.pending = true;
        }
    }
    std::stable_sort(complete.begin(), complete.end(), [](const Candidate& a, const Candidate& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order > b.order;
    });
    for (const auto& candidate : complete) result.complete.push_back(candidate.binding);
    // A finished binding is not held back for a longer one.
    if (!result.complete.empty()) result.pending = false;
    return result;
}

void bind_keys(App& app, std::vector<KeyBinding> bindings) {
    if (!app.has_global<Keymap>()) app.set_global(Keymap{});
    app.update_global<Keymap>([&](Keymap& keymap, App&) {
        for (auto& binding : bindings) keymap.add(std::move(binding));
    });
}

}  // namespace gui
