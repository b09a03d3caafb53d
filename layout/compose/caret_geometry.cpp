#include "layout/compose/caret_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "layout/compose/word_chars.hpp"
#include "layout/model/style_resolve.hpp"
#include "text_engine/path_measure.hpp"

namespace layout::compose {
namespace {

constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";
constexpr double kPastLineEnd = 4.0;
constexpr double kPathSlice = 3.0;
constexpr double kMostSlices = 2000.0;

// Bytes a stored text takes once composed: LF and CR become U+2028.
std::uint64_t composed_length_of(std::string_view text) {
    std::uint64_t length = 0;
    for (char c : text) length += (c == '\n' || c == '\r') ? 3 : 1;
    return length;
}

std::string with_line_separators(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            out += kLineSeparator;
        } else {
            out += c;
        }
    }
    return out;
}

// Composition lays the blocks in order, so a paragraph's lines are found by halving; a story found
// without them is walked whole, in case its lines are in another order.
std::vector<const StoryLine*> lines_of(const ComposedStory& story, std::size_t paragraph) {
    std::vector<const StoryLine*> lines;
    auto first =
        std::lower_bound(story.lines.begin(), story.lines.end(), paragraph,
                         [](const StoryLine& line, std::size_t block) { return line.block < block; });
    for (; first != story.lines.end() && first->block == paragraph; ++first) lines.push_back(&*first);
    if (!lines.empty()) return lines;
    for (const StoryLine& line : story.lines) {
        if (line.block == paragraph) lines.push_back(&line);
    }
    return lines;
}

const StoryLine* line_holding(const std::vector<const StoryLine*>& lines, std::uint64_t offset) {
    if (lines.empty()) return nullptr;
    for (const StoryLine* line : lines) {
        if (line->line.start <= offset && offset < line->line.next_start) return line;
    }
    return lines.back();
}

const model::Para* para_at(const model::BlockList& blocks, std::size_t index) {
    return index < blocks.size() ? std::get_if<model::Para>(&blocks[index]) : nullptr;
}

bool has_list_label(const model::Document& document, const model::Para& para) {
    return model::resolve_style(document.styles, para).list.has_value();
}

// Byte length of the leading whole characters of `text` whose composed end is at or before `limit`.
std::uint64_t model_bytes_within(std::string_view text, std::uint64_t limit) {
    std::uint64_t composed = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 0;
        const char32_t c = char_at(text, pos, &length);
        const std::uint64_t width = (c == U'\n' || c == U'\r') ? 3 : length;
        if (composed + width > limit) break;
        composed += width;
        pos += length;
    }
    return pos;
}

// Forward: past the word characters, then the others. Back: before the others, then the word characters.
std::size_t word_step_forward(std::string_view text, std::size_t pos) {
    std::size_t length = 0;
    while (pos < text.size() && is_word_char(char_at(text, pos, &length))) pos += length;
    while (pos < text.size() && !is_word_char(char_at(text, pos, &length))) pos += length;
    return pos;
}

std::size_t word_step_back(std::string_view text, std::size_t pos) {
    while (pos > 0 && !is_word_char(char_at(text, previous_char_start(text, pos)))) {
        pos = previous_char_start(text, pos);
    }
    while (pos > 0 && is_word_char(char_at(text, previous_char_start(text, pos)))) {
        pos = previous_char_start(text, pos);
    }
    return pos;
}

}  // namespace

// The caret spans are read in the order line_clusters gives them, up to the first at or past `offset`,
// without gathering the line's spans into a list: the caret's place is asked for on every pass of the
// event loop.
double caret_x(const text_engine::ComposedLine& line, std::uint64_t offset) {
    std::optional<double> found;
    double last_end = line.x;
    const auto visit = [&](const text_engine::ClusterSpan& cluster) {
        if (cluster.start >= offset) {
            found = cluster.x0;
            return false;
        }
        last_end = cluster.x1;
        return true;
    };
    for (const text_engine::ClusterSpan& cluster : line.clusters)
        if (!visit(cluster)) return *found;
    for (const text_engine::GlyphRun& run : line.glyph_runs)
        if (run.caret_spans && !text_engine::for_each_glyph_span(run, visit)) return *found;
    return last_end;
}

geometry::Point frame_point(const ChainFrame& frame, double x, double y) {
    if (frame.text_path) {
        const auto at = text_engine::point_at_length(frame.text_path->path, x);
        if (!at) return {x, y};
        const double lift = frame.text_path->baseline_offset - y;
        return {at->point.x + lift * at->tangent.y, at->point.y - lift * at->tangent.x};
    }
    const auto& t = frame.transform;
    return {t[0] * x + t[2] * y + t[4], t[1] * x + t[3] * y + t[5]};
}

std::optional<ParagraphOffsetMap> paragraph_offset_map(const model::Document& document,
                                                       const ComposedTexts& texts,
                                                       const model::BlockList& blocks,
                                                       std::size_t paragraph) {
    const model::Para* para = para_at(blocks, paragraph);
    if (para == nullptr || paragraph >= texts.size()) return std::nullopt;
    static const std::string kEmpty;
    const std::string& composed = texts[paragraph] ? *texts[paragraph] : kEmpty;

    ParagraphOffsetMap map;
    map.composed_length = composed.size();
    // A list label ends at the composed text's first tab; resolving the paragraph's style to learn whether
    // it has one costs more than looking for the tab, so the tab is looked for first.
    if (const std::size_t tab = composed.find('\t');
        tab != std::string::npos && has_list_label(document, *para))
        map.prefix = tab + 1;

    std::vector<const model::Run*> walk;
    for (const model::Run& run : para->runs) {
        if (run.is_object() || !run.text.empty()) walk.push_back(&run);
    }
    std::uint64_t w = 0;
    std::uint64_t v = map.prefix;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const model::Run& run = *walk[i];
        OffsetSegment segment{w, v, 0, 0, std::nullopt};
        if (!run.is_object()) {
            segment.model_length = run.text.size();
            segment.composed_length = composed_length_of(run.text);
            segment.text = run.text;
        } else {
            segment.model_length = model::kObjectReplacement.size();
            const model::Run* next_text = nullptr;
            for (std::size_t j = i + 1; j < walk.size() && next_text == nullptr; ++j) {
                if (!walk[j]->is_object()) next_text = walk[j];
            }
            std::uint64_t shown = 0;
            if (!is_char_boundary(composed, std::min<std::size_t>(v, composed.size())) ||
                v > composed.size()) {
                shown = 0;
            } else if (next_text != nullptr) {
                const std::size_t found = composed.find(with_line_separators(next_text->text), v);
                shown = found == std::string::npos ? 0 : found - v;
            } else if (i + 1 == walk.size()) {
                shown = composed.size() - v;
            }
            segment.composed_length = shown;
        }
        w += segment.model_length;
        v += segment.composed_length;
        map.segments.push_back(std::move(segment));
    }
    return map;
}

std::uint64_t display_offset_of(const ParagraphOffsetMap& map, std::uint64_t offset) {
    for (const OffsetSegment& segment : map.segments) {
        const bool inside = offset < segment.model_start + segment.model_length ||
                            (segment.model_length == 0 && offset == segment.model_start);
        if (!inside) continue;
        if (!segment.text) {
            return offset <= segment.model_start ? segment.composed_start
                                                 : segment.composed_start + segment.composed_length;
        }
        if (offset <= segment.model_start) return segment.composed_start;
        const std::string& text = *segment.text;
        const std::size_t local = offset - segment.model_start;
        if (!is_char_boundary(text, local)) return segment.composed_start + segment.composed_length;
        return segment.composed_start + composed_length_of(std::string_view(text).substr(0, local));
    }
    const std::uint64_t end = map.segments.empty()
                                  ? map.prefix
                                  : map.segments.back().composed_start + map.segments.back().composed_length;
    return std::min(end, std::max(map.prefix, map.composed_length));
}

std::uint64_t text_offset_of(const ParagraphOffsetMap& map, std::uint64_t offset) {
    if (offset <= map.prefix) return 0;
    for (const OffsetSegment& segment : map.segments) {
        if (offset >= segment.composed_start + segment.composed_length) continue;
        const std::uint64_t local = offset - std::min(offset, segment.composed_start);
        if (!segment.text) {
            // The object's first offset is before it, also when it shows a single byte.
            return local == 0 || local < segment.composed_length / 2
                       ? segment.model_start
                       : segment.model_start + segment.model_length;
        }
        return segment.model_start + model_bytes_within(*segment.text, local);
    }
    return map.segments.empty() ? 0 : map.segments.back().model_start + map.segments.back().model_length;
}

std::optional<CaretGeometry> caret_geometry(const model::Document& document, const ComposedStory& story,
                                            const model::BlockList& blocks, TextPos at) {
    const auto map = paragraph_offset_map(document, story.texts, blocks, at.paragraph);
    if (!map) return std::nullopt;
    const std::uint64_t k = display_offset_of(*map, at.offset);
    const StoryLine* line = line_holding(lines_of(story, at.paragraph), k);
    if (line == nullptr || line->chain_frame >= story.frames.size()) return std::nullopt;
    const ChainFrame& frame = story.frames[line->chain_frame];
    const double x = caret_x(line->line, k);
    const double top = static_cast<double>(line->line.baseline) - line->line.ascent;
    const double bottom = static_cast<double>(line->line.baseline) + line->line.descent;
    return CaretGeometry{frame_point(frame, x, top), frame_point(frame, x, bottom), frame.page_index};
}

std::optional<TextPos> line_edge_offset(const model::Document& document, const ComposedStory& story,
                                        const model::BlockList& blocks, TextPos at, bool at_end) {
    const auto map = paragraph_offset_map(document, story.texts, blocks, at.paragraph);
    if (!map) return std::nullopt;
    const StoryLine* line = line_holding(lines_of(story, at.paragraph), display_offset_of(*map, at.offset));
    if (line == nullptr) return std::nullopt;
    return TextPos{at.paragraph, text_offset_of(*map, at_end ? line->line.end : line->line.start)};
}

std::vector<SelectionQuad> selection_rects(const model::Document& document, const ComposedStory& story,
                                           const model::BlockList& blocks, TextPos start, TextPos end) {
    std::vector<SelectionQuad> quads;
    const bool ordered =
        start.paragraph < end.paragraph || (start.paragraph == end.paragraph && start.offset < end.offset);
    if (!ordered) return quads;
    // A range from outside may run past the story; only its blocks can hold lines.
    const std::size_t last = std::min<std::size_t>(end.paragraph, blocks.empty() ? 0 : blocks.size() - 1);
    for (std::size_t i = start.paragraph; i <= last; ++i) {
        const auto map = paragraph_offset_map(document, story.texts, blocks, i);
        if (!map) continue;
        const std::uint64_t h = i == start.paragraph ? display_offset_of(*map, start.offset) : 0;
        const std::uint64_t g = i == end.paragraph ? display_offset_of(*map, end.offset)
                                                   : std::numeric_limits<std::uint64_t>::max();
        for (const StoryLine* story_line : lines_of(story, i)) {
            const text_engine::ComposedLine& line = story_line->line;
            if (!(line.start < g && h < std::max(line.end, line.next_start))) continue;
            const std::uint64_t a = std::max<std::uint64_t>(line.start, h);
            const std::uint64_t b = std::min<std::uint64_t>(g, line.end);
            const double x0 = caret_x(line, a);
            const double x1 = caret_x(line, b);
            const double x2 = g > line.end ? x1 + kPastLineEnd : x1;
            if (!(x0 < x2) || story_line->chain_frame >= story.frames.size()) continue;
            const ChainFrame& frame = story.frames[story_line->chain_frame];
            const double top = static_cast<double>(line.baseline) - line.ascent;
            const double bottom = static_cast<double>(line.baseline) + line.descent;
            auto quad = [&](double xa, double xb) {
                quads.push_back({frame.page_index,
                                 {frame_point(frame, xa, top), frame_point(frame, xb, top),
                                  frame_point(frame, xb, bottom), frame_point(frame, xa, bottom)}});
            };
            if (!frame.text_path) {
                quad(x0, x2);
                continue;
            }
            const double slices = std::clamp(std::ceil((x2 - x0) / kPathSlice), 1.0, kMostSlices);
            const auto count = static_cast<int>(slices);
            const double width = (x2 - x0) / count;
            for (int s = 0; s < count; ++s) quad(x0 + width * s, s + 1 == count ? x2 : x0 + width * (s + 1));
        }
    }
    return quads;
}

TextPos step_char(const model::BlockList& blocks, TextPos at, bool forward) {
    const model::Para* para = para_at(blocks, at.paragraph);
    if (para == nullptr) return at;
    const std::string text = model::paragraph_text(*para);
    const std::size_t offset = snap_offset(text, at.offset);
    if (forward) {
        if (offset < text.size()) {
            std::size_t length = 0;
            char_at(text, offset, &length);
            return {at.paragraph, offset + length};
        }
        for (std::size_t q = at.paragraph + 1; q < blocks.size(); ++q) {
            if (para_at(blocks, q) != nullptr) return {q, 0};
        }
        return {at.paragraph, offset};
    }
    if (at.offset > 0) {
        if (offset == 0) return {at.paragraph, 0};
        return {at.paragraph, previous_char_start(text, offset)};
    }
    for (std::size_t q = at.paragraph; q-- > 0;) {
        if (const model::Para* before = para_at(blocks, q)) return {q, model::paragraph_text_length(*before)};
    }
    return {at.paragraph, 0};
}

TextPos step_word(const model::BlockList& blocks, TextPos at, bool forward) {
    const model::Para* para = para_at(blocks, at.paragraph);
    if (para == nullptr) return at;
    const std::string text = model::paragraph_text(*para);
    const std::size_t offset = snap_offset(text, at.offset);
    if (forward) {
        if (at.offset >= text.size()) return step_char(blocks, at, true);
        return {at.paragraph, word_step_forward(text, offset)};
    }
    if (offset == 0) return step_char(blocks, {at.paragraph, 0}, false);
    return {at.paragraph, word_step_back(text, offset)};
}

std::pair<TextPos, TextPos> word_range(const model::BlockList& blocks, TextPos at) {
    const model::Para* para = para_at(blocks, at.paragraph);
    if (para == nullptr) return {at, at};
    const std::string text = model::paragraph_text(*para);
    const std::size_t e = snap_offset(text, at.offset);
    std::size_t start = e;
    while (start > 0 && is_word_char(char_at(text, previous_char_start(text, start)))) {
        start = previous_char_start(text, start);
    }
    std::size_t finish = e;
    std::size_t length = 0;
    while (finish < text.size() && is_word_char(char_at(text, finish, &length))) finish += length;
    return {{at.paragraph, start}, {at.paragraph, finish}};
}

std::pair<TextPos, TextPos> paragraph_range(const model::BlockList& blocks, std::size_t paragraph) {
    const model::Para* para = para_at(blocks, paragraph);
    return {{paragraph, 0}, {paragraph, para ? model::paragraph_text_length(*para) : 0}};
}

TextEditingState caret_word_range(const model::Document& document, TextEditingState state) {
    if (!state.active) return state;
    const auto story = std::find_if(document.stories.begin(), document.stories.end(),
                                    [&](const auto& s) { return s->id == state.story; });
    if (story == document.stories.end()) return state;
    std::tie(state.anchor, state.caret) = word_range((*story)->blocks, state.caret);
    return state;
}

}  // namespace layout::compose
