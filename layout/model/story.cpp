#include "layout/model/story.hpp"

namespace layout::model {

std::string paragraph_text(const Para& para) {
    std::string out;
    out.reserve(paragraph_text_length(para));
    for (const Run& run : para.runs) out += run.special ? kObjectReplacement : std::string_view(run.text);
    return out;
}

std::size_t paragraph_text_length(const Para& para) {
    std::size_t n = 0;
    for (const Run& run : para.runs) n += run.length();
    return n;
}

}  // namespace layout::model
