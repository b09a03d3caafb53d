#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gui {

// Where a binding holds: while an element that declares this context is on the focus path.
class KeyContextPredicate {
  public:
    explicit KeyContextPredicate(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // How deep on the path (root first) the innermost element declaring it is; none off the path.
    std::optional<std::size_t> depth_on(std::span<const std::string> contexts) const;
    friend bool operator==(const KeyContextPredicate&, const KeyContextPredicate&) = default;

  private:
    std::string name_;
};

struct KeyContextError {
    std::string text;
    std::string to_string() const { return "the key context \"" + text + "\" is not valid"; }
};

// A context name: letters, digits and "_", not starting with a digit; blanks around it are ignored.
std::expected<KeyContextPredicate, KeyContextError> parse_key_context(std::string_view text);

}  // namespace gui
