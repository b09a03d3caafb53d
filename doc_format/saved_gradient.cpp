#include "doc_format/saved_gradient.hpp"

#include "doc_format/detail/read.hpp"

namespace doc_format {

std::optional<Saved> saved_gradient_from_json(const base::json::Value& value) {
    if (!value.is_object()) return std::nullopt;
    const base::json::Value* name = value.find("name");
    const base::json::Value* paint = value.find("paint");
    if (!name || !name->is_string() || !paint) return std::nullopt;
    auto read = detail::read_paint(*paint);
    if (!read) return std::nullopt;
    return Saved{std::string(name->as_string()), std::move(*read)};
}

}  // namespace doc_format
