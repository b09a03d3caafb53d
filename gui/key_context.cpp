#include "gui/key_context.hpp"

#include <cctype>

namespace gui {

std::optional<std::size_t> KeyContextPredicate::depth_on(std::span<const std::string> contexts) const {
    for (std::size_t i = contexts.size(); i-- > 0;) {
        if (contexts[i] == name_) return i;
    }
    return std::nullopt;
}

std::expected<KeyContextPredicate, KeyContextError> parse_key_context(std::string_view text) {
    std::string_view name = text;
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    bool valid = !name.empty() && std::isdigit(static_cast<unsigned char>(name.front())) == 0;
    for (char c : name) valid = valid && (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_');
    if (!valid) return std::unexpected(KeyContextError{std::string(text)});
    return KeyContextPredicate(std::string(name));
}

}  // namespace gui
