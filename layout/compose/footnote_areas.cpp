#include "layout/compose/footnote_areas.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "base/utf8.hpp"
#include "layout/model/style_resolve.hpp"
#include "text_engine/layout_paragraphs.hpp"

namespace layout::compose {

namespace {

constexpr std::size_t kMostFootnoteChars = 10'000;
constexpr double kRuleGap = 4.5;
constexpr double kAreaGap = 9.0;

struct HeldRef {
    const FootnoteRef* ref = nullptr;
    double left = 0.0;
    double right = 0.0;
};

// The line of the reference's block that holds the reference; the block's last line when none does.
const StoryLine* holding_line(const ComposedStory& story, const FootnoteRef& ref) {
    const StoryLine* last = nullptr;
    for (const StoryLine& line : story.lines) {
        if (line.block != ref.block) continue;
        const std::uint64_t end = std::max(line.line.next_start, line.line.end + 1);
        if (line.line.start <= ref.offset && ref.offset < end) return &line;
        last = &line;
    }
    return last;
}

// Line breaks become U+2028 so that a footnote stays one paragraph.
std::string footnote_text(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < text.size() && count < kMostFootnoteChars; ++count) {
        const char32_t c = base::utf8::next(text, pos);
        base::utf8::append(out, c == U'\r' || c == U'\n' ? U'\u2028' : c);
    }
    return out;
}

struct FootnoteStyle {
    model::ParaStyle paragraph;
    model::TextFormat character;
};

FootnoteStyle footnote_style(const model::Document& document) {
    model::Para probe;
    probe.style = "footnote";
    const model::ResolvedParagraph resolved = model::resolve_style(document.styles, probe);
    FootnoteStyle out{resolved.format.paragraph, resolved.format.character};
    out.paragraph.drop_cap.reset();
    out.paragraph.grid = false;
    const auto& styles = document.styles.sheet.paragraph_styles;
    const bool defined =
        std::any_of(styles.begin(), styles.end(), [](const auto& style) { return style.id == "footnote"; });
    if (!defined) out.character.size = std::max(out.character.size * 0.8f, 4.0f);
    return out;
}

// Its glyphs and decorations sit on its baseline and move with it.
void move_down(text_engine::ComposedLine& line, float amount) {
    line.baseline += amount;
}

}  // namespace

FootnotePlacement place_footnotes(LayoutContext& context, const model::Document& document,
                                  const ComposedStory& story) {
    FootnotePlacement out;
    out.reserved.assign(story.frames.size(), 0.0);
    std::vector<std::vector<HeldRef>> per_frame(story.frames.size());
    for (const FootnoteRef& ref : story.footnote_refs) {
        const StoryLine* line = holding_line(story, ref);
        if (line == nullptr || line->chain_frame >= story.frames.size()) continue;
        per_frame[line->chain_frame].push_back(
            {&ref, line->line.x, static_cast<double>(line->line.x) + line->line.width});
    }
    if (std::all_of(per_frame.begin(), per_frame.end(), [](const auto& refs) { return refs.empty(); }))
        return out;

    const FootnoteStyle style = footnote_style(document);
    const text_engine::HyphenationContext hyphenation{&context.hyphenation, "en"};
    for (std::size_t f = 0; f < per_frame.size(); ++f) {
        const std::vector<HeldRef>& refs = per_frame[f];
        if (refs.empty()) continue;
        FootnoteArea area;
        area.frame = f;
        std::vector<text_engine::ParagraphInput> paragraphs;
        paragraphs.reserve(refs.size());
        for (const HeldRef& held : refs) {
            text_engine::ParagraphInput input;
            input.style = style.paragraph;
            text_engine::push_styled_text(
                input, std::to_string(held.ref->number) + "\u2002" + footnote_text(held.ref->text),
                style.character);
            area.texts.push_back(input.text);
            paragraphs.push_back(std::move(input));
        }
        const double x0 = refs.front().left;
        const double x1 = std::max(refs.front().right, x0 + 1.0);
        text_engine::Frame frame;
        frame.shape = text_engine::FrameRect{x0, 0.0, x1, 0.0};
        frame.columns = 1;
        frame.gutter = 12.0f;
        frame.auto_height = true;
        text_engine::LayoutResult result =
            text_engine::layout_paragraphs(paragraphs, {frame}, context.fonts, hyphenation, {});
        const double h =
            result.lines.empty() ? 0.0 : double(result.lines.back().baseline) + result.lines.back().descent;
        const double top = story.frames[f].y1 - h;
        for (auto& line : result.lines) move_down(line, static_cast<float>(top));
        area.lines = std::move(result.lines);
        area.separator = SeparatorRule{x0, x0 + (refs.front().right - x0) / 3.0, top - kRuleGap};
        out.reserved[f] = h + kAreaGap;
        out.areas.push_back(std::move(area));
    }
    return out;
}

}  // namespace layout::compose
