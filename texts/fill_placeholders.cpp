#include "texts/fill_placeholders.hpp"

namespace texts {

std::string fill_placeholders(std::string_view text, std::span<const Placeholder> pairs) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos) break;
        out.append(text, at, open - at);
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) {
            at = open;
            break;
        }
        const std::string_view key = text.substr(open + 1, close - open - 1);
        const Placeholder* pair = nullptr;
        for (const Placeholder& p : pairs) {
            if (p.key == key) {
                pair = &p;
                break;
            }
        }
        if (pair) {
            out.append(pair->value);
            at = close + 1;
        } else {
            // Not a listed placeholder: keep the brace, and look for one that starts after it.
            out.push_back('{');
            at = open + 1;
        }
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace texts
