#include "layout/scene/table_of_contents.hpp"

#include <algorithm>

#include "layout/compose/frame_queries.hpp"
#include "layout/compose/heading_text.hpp"
#include "layout/compose/page_labels.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::scene {

using namespace layout::model;

std::vector<Para> build_toc_paragraphs(const Document& document,
                                       const std::vector<compose::ComposedStory>& stories,
                                       const TocRequest& request) {
    std::vector<Para> out;
    const std::string title(compose::trim_white_space(request.title));
    if (!title.empty()) out.push_back(new_paragraph(std::string("toc-title"), title));
    const std::uint8_t depth = request.depth == 0 ? 1 : std::min<std::uint8_t>(request.depth, 3);
    for (const compose::PlacedHeading& heading : compose::collect_styled_paragraphs(stories, document)) {
        if (heading.level == 0 || heading.level > depth) continue;
        const std::string style = "toc" + std::to_string(heading.level);
        Para para = new_paragraph(style, "");
        const float indent = resolve_style(document.styles, para).format.paragraph.indent_left;
        TabStop stop;
        stop.position = static_cast<float>(std::max(request.width - indent, 1.0));
        stop.align.kind = TabAlignKind::Right;
        stop.leader = U'.';
        para.props->tabs = std::vector<TabStop>{stop};
        Run run;
        run.text = heading.text + "\t" + compose::page_label(document.sections, heading.page);
        run.link = PageLink{heading.page};
        para.runs.push_back(std::move(run));
        out.push_back(std::move(para));
    }
    return out;
}

}  // namespace layout::scene
