#include "quirel_app/editor/preferences/icon_codes.hpp"

#include <algorithm>
#include <iterator>

namespace quirel_app::editor {
namespace {

struct IconCode {
    std::uint16_t code;
    std::string_view name;
};

constexpr IconCode icon_codes[] = {
    {206, "book-open"}, {481, "columns-3"},  {674, "file-text"},         {867, "id-card"},
    {869, "image"},     {1130, "newspaper"}, {1739, "utensils-crossed"},
};

}  // namespace

std::string_view icon_name(std::uint16_t code) {
    const auto* found = std::find_if(std::begin(icon_codes), std::end(icon_codes),
                                     [code](const IconCode& entry) { return entry.code == code; });
    return found == std::end(icon_codes) ? "file" : found->name;
}

}  // namespace quirel_app::editor
