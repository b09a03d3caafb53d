#include "layout/compose/path_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "layout/compose/line_shift.hpp"
#include "layout/compose/text_variables.hpp"
#include "layout/model/style_resolve.hpp"
#include "text_engine/layout_paragraphs.hpp"

namespace layout::compose {

namespace {

constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr std::string_view kEnSpace = "\xE2\x80\x82";

// Both are three bytes long, so offsets into the text stay valid.
void line_breaks_to_en_spaces(std::string& text) {
    for (std::size_t at = text.find(kLineSeparator); at != std::string::npos;
         at = text.find(kLineSeparator, at + kEnSpace.size()))
        text.replace(at, kLineSeparator.size(), kEnSpace);
}

float first_run_size(const model::Document& document, const model::Para& para) {
    if (para.runs.empty()) return 12.0f;
    const model::ResolvedParagraph resolved = model::resolve_style(document.styles, para);
    const model::Run& run = para.runs.front();
    return model::resolve_char_format(document.styles.sheet.character_styles, resolved.format.character,
                                      run.style, run.props)
        .size;
}

struct Extent {
    double left = 0.0;
    double width = 0.0;
    bool any = false;
};

Extent cluster_extent(const text_engine::ComposedLine& line) {
    Extent out;
    double right = 0.0;
    for (const auto& c : text_engine::line_clusters(line)) {
        if (!out.any) {
            out.left = c.x0;
            right = c.x1;
            out.any = true;
            continue;
        }
        out.left = std::min<double>(out.left, c.x0);
        right = std::max<double>(right, c.x1);
    }
    out.width = out.any ? right - out.left : 0.0;
    return out;
}

struct PathLine {
    text_engine::ComposedLine line;
    std::uint64_t block = 0;
    double gap = 0.0;
    Extent extent;
};

}  // namespace

ComposedStory compose_on_path(LayoutContext& context, const model::Document& document,
                              const CompositionJob& job, const model::Story& story,
                              std::optional<std::uint64_t> template_page, ChainFrame frame) {
    ComposedStory out;
    out.template_page = template_page;
    out.story_id = story.id;
    const std::shared_ptr<const FrameTextPath> geometry = frame.text_path;
    const std::uint64_t page = frame.page_index;
    const text_engine::HyphenationContext hyphenation{
        &context.hyphenation, document.info.language.empty() ? std::string("en") : document.info.language};

    text_engine::Frame line_frame;
    line_frame.shape = text_engine::FrameRect{0.0, 0.0, 1'000'000.0, 0.0};
    line_frame.columns = 1;
    line_frame.gutter = 12.0f;
    line_frame.auto_height = true;
    const std::vector<text_engine::Frame> frames{line_frame};

    NumberingState numbering;
    std::optional<model::Align> path_align;
    std::vector<PathLine> lines;
    std::vector<std::shared_ptr<const std::vector<LinkRange>>> links(story.blocks.size());
    out.placements.resize(story.blocks.size());
    out.texts.reserve(story.blocks.size());
    for (std::size_t b = 0; b < story.blocks.size(); ++b) {
        const auto* para = std::get_if<model::Para>(&story.blocks[b]);
        if (para == nullptr) {
            out.texts.push_back(std::make_shared<const std::string>());
            continue;
        }
        ResolvedBlock resolved =
            expand_text_variables(document, job, *para, numbering, page, context.variables);
        line_breaks_to_en_spaces(resolved.paragraph.text);
        out.texts.push_back(std::make_shared<const std::string>(resolved.paragraph.text));
        links[b] = std::make_shared<const std::vector<LinkRange>>(std::move(resolved.links));
        if (!path_align) path_align = resolved.paragraph.style.align;

        text_engine::ParagraphInput& input = resolved.paragraph;
        input.style.align = model::Align::left();
        input.style.composer = model::Composer::SingleLine;
        input.style.hyphenation.enabled = false;
        text_engine::LayoutResult result =
            text_engine::layout_paragraphs({input}, frames, context.fonts, hyphenation, {});
        ++context.paragraphs_this_pass;
        ++context.paragraphs_total;
        if (result.lines.empty()) continue;
        PathLine line;
        line.line = std::move(result.lines.front());
        line.block = b;
        line.gap = para->runs.empty() ? 6.0 : first_run_size(document, *para) / 2.0;
        line.extent = cluster_extent(line.line);
        lines.push_back(std::move(line));
    }

    const double s = geometry ? geometry->start_distance : 0.0;
    const double length = geometry ? geometry->total_length : 0.0;
    double total = 0.0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        total += lines[i].extent.width + (i > 0 ? lines[i].gap : 0.0);
    double distance = s;
    const model::AlignKind kind = path_align ? path_align->kind : model::AlignKind::Left;
    if (kind == model::AlignKind::Center)
        distance += std::max((length - s - total) / 2.0, 0.0);
    else if (kind == model::AlignKind::Right)
        distance += std::max(length - s - total, 0.0);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        PathLine& entry = lines[i];
        if (i > 0) distance += entry.gap;
        text_engine::ComposedLine& line = entry.line;
        const double from = entry.extent.any ? entry.extent.left : line.x;
        shift_line_content(line, static_cast<float>(distance - from));
        line.x = static_cast<float>(distance);
        line.width = static_cast<float>(entry.extent.width);
        line.frame = 0;
        const double top = line.baseline - line.ascent;
        double y = top;
        if (geometry)
            if (const auto at = text_engine::point_at_length(geometry->path, distance))
                y = at->point.y + (top - geometry->baseline_offset) * at->tangent.x;
        out.placements.make_mut(entry.block) = BlockPlacement{1, page, y};
        out.lines.push_back(StoryLine{std::move(line), links[entry.block], entry.block, 0});
        distance += entry.extent.width;
    }

    out.overset = distance > length + 0.5;
    frame.overset = out.overset;
    out.frames.push_back(std::move(frame));
    return out;
}

}  // namespace layout::compose
