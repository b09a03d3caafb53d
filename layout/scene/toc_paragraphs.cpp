#include "layout/scene/toc_paragraphs.hpp"

#include <algorithm>
#include <set>

#include "layout/compose/page_labels.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::scene {

using namespace layout::model;

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_space(text[begin])) ++begin;
    while (end > begin && is_space(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string without_objects(std::string text) {
    const std::string_view object = "\uFFFC";
    for (std::size_t at; (at = text.find(object)) != std::string::npos;) text.erase(at, object.size());
    return text;
}

}  // namespace

std::vector<HeadingEntry> collect_styled_paragraphs(const Document& document,
                                                    const std::vector<compose::ComposedStory>& stories) {
    std::vector<HeadingEntry> out;
    for (const compose::ComposedStory& story : stories) {
        if (story.template_page) continue;
        const Story* source = find_story(document, story.story_id);
        if (!source) continue;
        std::set<std::uint64_t> seen;
        for (const compose::StoryLine& line : story.lines) {
            if (!seen.insert(line.block).second || line.block >= source->blocks.size()) continue;
            if (line.chain_frame >= story.frames.size()) continue;
            const auto* para = std::get_if<Para>(&source->blocks[line.block]);
            if (!para) continue;
            const ResolvedParagraph resolved = resolve_style(document.styles, *para);
            if (!resolved.has_toc_level) continue;
            std::string text = trimmed(without_objects(paragraph_text(*para)));
            if (text.empty()) continue;
            const compose::ChainFrame& frame = story.frames[line.chain_frame];
            const double top = line.line.baseline - line.line.ascent;
            const double y = frame.transform[1] * line.line.x + frame.transform[3] * top + frame.transform[5];
            out.push_back(HeadingEntry{std::move(text), frame.page_index, resolved.toc_level, y});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const HeadingEntry& a, const HeadingEntry& b) {
        return a.page_index != b.page_index ? a.page_index < b.page_index : a.y < b.y;
    });
    return out;
}

std::vector<Para> build_toc_paragraphs(const Document& document, const std::vector<HeadingEntry>& headings,
                                       const TocRequest& request) {
    std::vector<Para> out;
    const std::string title = trimmed(request.title);
    if (!title.empty()) out.push_back(new_paragraph(std::string("toc-title"), title));
    const std::uint8_t depth = request.depth == 0 ? 1 : std::min<std::uint8_t>(request.depth, 3);
    for (const HeadingEntry& entry : headings) {
        if (entry.level == 0 || entry.level > depth) continue;
        const std::string style = "toc" + std::to_string(entry.level);
        Para para = new_paragraph(style, "");
        const float indent = resolve_style(document.styles, para).format.paragraph.indent_left;
        TabStop stop;
        stop.position = static_cast<float>(std::max(request.width - indent, 1.0));
        stop.align.kind = TabAlignKind::Right;
        stop.leader = U'.';
        para.props.tabs = std::vector<TabStop>{stop};
        Run run;
        run.text = entry.text + "\t" + compose::page_label(document.sections, entry.page_index);
        run.link = PageLink{entry.page_index};
        para.runs.push_back(std::move(run));
        out.push_back(std::move(para));
    }
    return out;
}

}  // namespace layout::scene
