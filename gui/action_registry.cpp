#include "gui/action_registry.hpp"

#include "base/fatal.hpp"

namespace gui {

std::string ActionBuildError::to_string() const {
    if (!message.empty()) return message;
    if (kind == Kind::InvalidData) return "the data for the action " + name + " is not valid";
    return "there is no action named " + name;
}

void ActionRegistry::add(ActionRegistration registration) {
    if (by_type_.contains(registration.type)) base::fatal("an action type is registered once");
    const auto claim = [&](std::string_view name) {
        if (!by_name_.emplace(std::string(name), registration.build).second)
            base::fatal("an action name is registered once");
    };
    claim(registration.name);
    for (auto alias : registration.deprecated_aliases) claim(alias);
    by_type_.emplace(registration.type, registration.name);
    names_.push_back(registration.name);
}

std::expected<BoxedAction, ActionBuildError> ActionRegistry::build(std::string_view name,
                                                                   const base::json::Value& data) const {
    auto it = by_name_.find(name);
    if (it == by_name_.end())
        return std::unexpected(ActionBuildError{ActionBuildError::Kind::UnknownName, std::string(name), {}});
    return it->second(data);
}

std::optional<std::string_view> ActionRegistry::name_of(std::type_index type) const {
    auto it = by_type_.find(type);
    if (it == by_type_.end()) return std::nullopt;
    return it->second;
}

}  // namespace gui
