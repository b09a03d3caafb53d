#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace models {

// Why an on-device model feature failed: the catalogue, the models folder, a download or a delete.
class ModelError {
  public:
    struct Manifest {
        std::string text;
    };
    struct NotInstalled {
        std::string text;
    };
    struct NotForThisComputer {
        std::string text;
    };
    struct Download {
        std::string text;
    };
    struct Damaged {
        std::string text;
    };
    struct Io {
        std::string text;
    };
    struct Cancelled {};
    struct Model {
        std::string text;
    };
    struct Input {
        std::string text;
    };
    struct Unavailable {
        std::string text;
    };
    using Variant = std::variant<Manifest, NotInstalled, NotForThisComputer, Download, Damaged, Io, Cancelled,
                                 Model, Input, Unavailable>;

    template <typename V>
    requires std::is_constructible_v<Variant, V&&> ModelError(V&& variant)
        : variant_(std::forward<V>(variant)) {}  // NOLINT: implicit by design

    const Variant& variant() const { return variant_; }
    template <typename V>
    bool is() const {
        return std::holds_alternative<V>(variant_);
    }
    // The sentence the user sees.
    std::string to_string() const;
    // The variant's name and its text in quotes, for fatal messages and logs.
    std::string debug_string() const;

  private:
    Variant variant_;
};

}  // namespace models
