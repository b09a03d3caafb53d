#include "texts/fill_placeholders.hpp"

namespace texts {
namespace {

std::string replace_all(std::string_view text, std::string_view pattern, std::string_view value) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, from)) {
        out.append(text, from, at - from);
        out.append(value);
        from = at + pattern.size();
    }
    out.append(text, from);
    return out;
}

}  // namespace

std::string fill_placeholders(std::string_view text, std::span<const Placeholder> pairs) {
    std::string current(text);
    std::string pattern;
    for (const Placeholder& pair : pairs) {
        pattern.assign("{").append(pair.key).append("}");
        current = replace_all(current, pattern, pair.value);
    }
    return current;
}

}  // namespace texts
