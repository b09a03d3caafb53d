#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "layout/idml/idml_error.hpp"
#include "layout/idml/idml_read_state.hpp"

namespace layout::idml {

inline constexpr std::size_t kMaxPages = 10'000;

// What a master-spread part is read as.
struct TemplateInfo {
    std::string self;
    std::string name;
    std::string prefix;
};

// The page items the spread part would give, counted without building any.
std::uint64_t count_idml_spread_items(pugi::xml_node part);

// Appends the pages of a spread part, or one page template for a master-spread part.
std::expected<void, IdmlError> read_idml_spread(IdmlReadState& state, pugi::xml_node part,
                                                const std::optional<TemplateInfo>& template_info);

}  // namespace layout::idml
