#include "models/model_error.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace models {
namespace {

struct Form {
    std::string_view name;
    std::string_view message;
};

// In the order of the variants.
constexpr std::array<Form, 10> forms{{
    {"Manifest", "the model list is damaged: {}"},
    {"NotInstalled", "the model {} is not downloaded"},
    {"NotForThisComputer", "the model {} is not made for this computer"},
    {"Download", "download: {}"},
    {"Damaged", "the model file {} does not match its checksum"},
    {"Io", "file: {}"},
    {"Cancelled", "cancelled"},
    {"Model", "the model could not run: {}"},
    {"Input", "the input is not usable: {}"},
    {"Unavailable", "not available here: {}"},
}};

const std::string* text_of(const ModelError::Variant& variant) {
    return std::visit(
        [](const auto& e) -> const std::string* {
            if constexpr (requires { e.text; })
                return &e.text;
            else
                return nullptr;
        },
        variant);
}

}  // namespace

std::string ModelError::to_string() const {
    const Form& form = forms[variant_.index()];
    const std::string* text = text_of(variant_);
    if (text == nullptr) return std::string(form.message);
    return fmt::format(fmt::runtime(form.message), *text);
}

std::string ModelError::debug_string() const {
    const Form& form = forms[variant_.index()];
    const std::string* text = text_of(variant_);
    if (text == nullptr) return std::string(form.name);
    return fmt::format("{}(\"{}\")", form.name, *text);
}

}  // namespace models
