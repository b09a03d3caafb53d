#include "docimport/links.hpp"

#include <array>
#include <string>

namespace docimport {

bool is_outward_link(std::string_view target) {
    if (target.size() < 7) return false;
    std::string head(target.substr(0, 8));
    for (char& c : head) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const std::string_view lowered(head);
    return lowered.starts_with("http://") || lowered.starts_with("https://") ||
           lowered.starts_with("mailto:");
}

}  // namespace docimport
