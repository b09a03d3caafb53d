#include "text_engine/layout_records.hpp"

namespace text_engine {

void push_styled_text(ParagraphInput& paragraph, std::string_view text, layout::model::TextFormat format) {
    paragraph.text.append(text);
    if (!paragraph.spans.empty() && paragraph.spans.back().style == format) {
        paragraph.spans.back().end = paragraph.text.size();
        return;
    }
    paragraph.spans.push_back(StyledRun{paragraph.text.size(), std::move(format)});
}

}  // namespace text_engine
