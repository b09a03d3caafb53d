#pragma once

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "base/json_value.hpp"
#include "gui/action.hpp"

namespace gui {

struct ActionBuildError {
    enum class Kind { UnknownName, InvalidData };
    Kind kind = Kind::UnknownName;
    std::string name;
    // A builder's own sentence, which then stands in place of the general one.
    std::string message;
    std::string to_string() const;
};

using ActionBuilder = std::function<std::expected<BoxedAction, ActionBuildError>(const base::json::Value&)>;

struct ActionRegistration {
    std::string_view name;
    std::type_index type = typeid(void);
    ActionBuilder build;
    std::vector<std::string_view> deprecated_aliases;
};

// Every action by name, so menus, the command palette and stored bindings can make one. Filled by
// explicit calls at start-up; a name or type registered twice is a fatal error.
class ActionRegistry {
  public:
    void add(ActionRegistration registration);
    // An action built from its name alone; A may have `static std::optional<A> from_json(const
    // base::json::Value&)` to read data, else the data is ignored.
    template <ActionType A>
    void add();

    std::expected<BoxedAction, ActionBuildError> build(std::string_view name,
                                                       const base::json::Value& data) const;
    std::optional<std::string_view> name_of(std::type_index type) const;
    // Registered names, in registration order (aliases not included).
    const std::vector<std::string_view>& names() const { return names_; }

  private:
    std::map<std::string, ActionBuilder, std::less<>> by_name_;
    std::map<std::type_index, std::string_view> by_type_;
    std::vector<std::string_view> names_;
};

template <ActionType A>
void ActionRegistry::add() {
    ActionRegistration registration;
    registration.name = A::action_name;
    registration.type = typeid(A);
    registration.build = [](const base::json::Value& data) -> std::expected<BoxedAction, ActionBuildError> {
        if constexpr (requires { A::from_json(data); }) {
            auto action = A::from_json(data);
            if (!action)
                return std::unexpected(
                    ActionBuildError{ActionBuildError::Kind::InvalidData, std::string(A::action_name), {}});
            return BoxedAction::of(std::move(*action));
        } else {
            return BoxedAction::of(A{});
        }
    };
    add(std::move(registration));
}

}  // namespace gui
