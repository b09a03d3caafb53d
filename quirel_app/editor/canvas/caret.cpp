#include "quirel_app/editor/canvas/caret.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <variant>

#include "layout/compose/caret_geometry.hpp"
#include "quirel_app/editor/editor.hpp"
#include "text_engine/path_measure.hpp"

namespace quirel_app::editor::canvas_edit {

namespace model = layout::model;
namespace compose = layout::compose;
using geometry::Point;

namespace {

constexpr double kLineSlack = 2.0;  // beside a line by more than this costs extra
constexpr double kBesidePenalty = 0.5;

const compose::ComposedStory* composed_story(const StepLayout& layout, model::Id story,
                                             std::optional<std::uint64_t> template_page) {
    if (!layout.composition) return nullptr;
    for (const compose::ComposedStory& s : *layout.composition)
        if (s.story_id == story && s.template_page == template_page) return &s;
    return nullptr;
}

// The end of the story's last paragraph, where an empty frame puts the caret.
model::TextPos story_end(const model::Story& story) {
    for (std::size_t i = story.blocks.size(); i-- > 0;)
        if (const auto* para = std::get_if<model::Para>(&story.blocks[i]))
            return {i, model::paragraph_text_length(*para)};
    return {};
}

std::optional<Point> local_point(const compose::ChainFrame& frame, Point p) {
    if (frame.text_path) {
        const auto at = text_engine::nearest_path_length(frame.text_path->path.segments, p);
        if (!at) return std::nullopt;
        return Point{at->length, 0.0};
    }
    const auto inverse =
        ::canvas::invert_transform({frame.transform[0], frame.transform[1], frame.transform[2],
                                    frame.transform[3], frame.transform[4], frame.transform[5]});
    if (!inverse) return std::nullopt;
    return inverse->apply(p);
}

double line_cost(const text_engine::ComposedLine& line, Point l) {
    const double top = line.baseline - line.ascent;
    const double bottom = line.baseline + line.descent;
    double cost = l.y < top ? top - l.y : (l.y > bottom ? l.y - bottom : 0.0);
    if (l.x < line.x - kLineSlack || l.x > line.x + line.width + kLineSlack) cost += kBesidePenalty;
    return cost;
}

}  // namespace

// The line's spans include those its glyphs give: a line of one glyph a character keeps none itself.
std::uint64_t composed_offset_at(const text_engine::ComposedLine& line, double x) {
    const std::vector<text_engine::ClusterSpan> clusters = text_engine::line_clusters(line);
    for (const text_engine::ClusterSpan& cluster : clusters)
        if ((cluster.x0 + cluster.x1) / 2.0 > x) return cluster.start;
    if (!clusters.empty()) return clusters.back().end;
    return line.end;
}

std::optional<TextHit> text_position_at_point(const HitView& view, double x, double y) {
    const auto frame_hit = text_frame_at_point(view, x, y);
    if (!frame_hit) return std::nullopt;
    const compose::ComposedStory* composed =
        composed_story(*view.layout, frame_hit->story, frame_hit->template_page);
    if (composed == nullptr || !view.layout->document) return std::nullopt;
    const model::Document& document = *view.layout->document;
    const model::Story* story = model::find_story(document, frame_hit->story);
    if (story == nullptr) return std::nullopt;
    TextHit hit{frame_hit->template_page, frame_hit->story, story_end(*story), frame_hit->placement};

    const Point p{x - frame_hit->placement.x, y - frame_hit->placement.y};
    const auto l = local_point(composed->frames[frame_hit->frame], p);
    if (!l) return hit;
    const compose::StoryLine* best = nullptr;
    double best_cost = 0.0;
    for (const compose::StoryLine& line : composed->lines) {
        if (line.chain_frame != frame_hit->frame) continue;
        const double cost = line_cost(line.line, *l);
        if (best == nullptr || cost < best_cost) {
            best = &line;
            best_cost = cost;
        }
    }
    if (best == nullptr) return hit;
    const std::uint64_t composed_offset = composed_offset_at(best->line, l->x);
    const std::size_t paragraph = best->block;
    const auto map = compose::paragraph_offset_map(document, composed->texts, story->blocks, paragraph);
    hit.at = {paragraph, map ? static_cast<std::size_t>(compose::text_offset_of(*map, composed_offset)) : 0};
    return hit;
}

void set_caret_at_point(Editor& editor, const HitView& view, bool extend, double x, double y) {
    const auto hit = text_position_at_point(view, x, y);
    DocumentTab* tab = editor.current();
    if (!hit || tab == nullptr) return;
    tab->current_page = hit->placement.page_index;
    tab->cell_selection.reset();
    if (!extend || !tab->caret || tab->caret->story != hit->story) {
        TextCaret caret;
        caret.story = hit->story;
        caret.anchor = hit->at;
        tab->caret = caret;
    }
    tab->caret->head = hit->at;
}

void set_caret_at_point(Editor& editor, bool extend, double x, double y) {
    std::optional<StepLayout> storage;
    if (const auto view = editor_hit_view(editor, storage)) set_caret_at_point(editor, *view, extend, x, y);
}

void set_text_caret(Editor& editor, model::TextPos at, bool extend, EditorContext& cx) {
    if (DocumentTab* tab = editor.current(); tab && tab->caret) {
        tab->caret->head = at;
        if (!extend) tab->caret->anchor = at;
    }
    editor.caret_shown = true;
    cx.notify();
}

void select_paragraph(Editor& editor) {
    DocumentTab* tab = editor.current();
    if (tab == nullptr || !tab->caret) return;
    const model::Story* story = model::find_story(tab->history().current_state().layout, tab->caret->story);
    if (story == nullptr) return;
    std::tie(tab->caret->anchor, tab->caret->head) =
        compose::paragraph_range(story->blocks, tab->caret->head.paragraph);
}

void end_text_editing(Editor& editor, EditorContext& cx) {
    DocumentTab* tab = editor.current();
    if (tab == nullptr) return;
    const bool had_caret = tab->caret.has_value();
    tab->caret.reset();
    if (!had_caret) return;
    tab->history().merge_key = 0;
    tab->history().merge_time.reset();
    cx.notify();
}

std::optional<FrameLines> edit_frame_lines(Editor& editor) {
    DocumentTab* tab = editor.current();
    if (tab == nullptr || !tab->caret) return std::nullopt;
    const auto layout = clone_current_layout(editor);
    if (!layout || !layout->composition) return std::nullopt;
    for (const compose::ComposedStory& story : *layout->composition)
        if (story.story_id == tab->caret->story && !story.template_page)
            return FrameLines{story, layout->document};
    return std::nullopt;
}

}  // namespace quirel_app::editor::canvas_edit
