#pragma once

#include <string>
#include <variant>

namespace gui {

// Why an update through a weak handle could not run.
struct EntityReleased {};
struct WindowClosed {};
struct AppStopped {};

class Error {
  public:
    using Variant = std::variant<EntityReleased, WindowClosed, AppStopped>;

    Error(Variant variant) : variant_(variant) {}

    const Variant& variant() const { return variant_; }
    template <typename V>
    bool is() const {
        return std::holds_alternative<V>(variant_);
    }
    std::string to_string() const;

  private:
    Variant variant_;
};

}  // namespace gui
