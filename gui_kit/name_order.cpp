#include "gui_kit/name_order.hpp"

#include <cstddef>

namespace gui_kit {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The run of digits at `at`, without its leading zeros; `at` is moved past the run.
std::string_view number_at(std::string_view text, std::size_t& at) {
    while (at + 1 < text.size() && text[at] == '0' && is_digit(text[at + 1])) ++at;
    const std::size_t start = at;
    while (at < text.size() && is_digit(text[at])) ++at;
    return text.substr(start, at - start);
}

// Below zero when `a` comes first by the listing rule, above when `b` does, zero when they tie.
int compare_names(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            const std::string_view x = number_at(a, i), y = number_at(b, j);
            // Without leading zeros the longer number is the larger.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int order = x.compare(y); order != 0) return order;
            continue;
        }
        const unsigned char x = folded(a[i]), y = folded(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    const bool a_left = i < a.size(), b_left = j < b.size();
    return a_left == b_left ? 0 : (a_left ? 1 : -1);
}

}  // namespace

bool listed_before(std::string_view a, std::string_view b) {
    if (const int order = compare_names(a, b); order != 0) return order < 0;
    return a < b;
}

}  // namespace gui_kit
