#include "layout/scene/text_frame_scene.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "layout/model/link_address.hpp"
#include "layout/model/style_resolve.hpp"
#include "layout/scene/path_tools.hpp"
#include "layout/scene/scene_paint.hpp"

namespace layout::scene {

using geometry::ClosePath;
using geometry::CurveTo;
using geometry::LineTo;
using geometry::MoveTo;

using namespace layout::model;
using compose::ComposedStory;
using text_engine::ComposedLine;

namespace {

const Color kBlack = Process{Cmyk{0, 0, 0, 1}};

Affine frame_affine(const std::array<double, 6>& t) {
    return Affine{t[0], t[1], t[2], t[3], t[4], t[5]};
}

PathNode filled(Path path, Color color) {
    return PathNode{std::move(path), std::nullopt, SolidPaint{std::move(color)}};
}

Path box_path(double x0, double y0, double x1, double y1, const Affine& transform) {
    return geometry::transformed(rectangle_path(Rect{x0, y0, x1, y1}), transform);
}

// The end of the UTF-8 character starting at `at`, or `at` itself when no character starts there.
std::size_t char_end(std::string_view text, std::size_t at) {
    if (at >= text.size()) return at;
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || at + length > text.size()) return at;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return at;
    return at + length;
}

bool valid_utf8(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = char_end(text, at);
        if (end == at) return false;
        at = end;
    }
    return true;
}

std::string without_invisibles(std::string_view text) {
    // A tab, U+00AD and U+2028 are the only characters left out.
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return c == '\t' || c == '\xC2' || c == '\xE2'; }))
        return std::string(text);
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = char_end(text, at);
        const std::string_view ch = text.substr(at, end - at);
        if (ch != "\t" && ch != "\u00AD" && ch != "\u2028") out.append(ch);
        at = end;
    }
    return out;
}

// Calls `take(glyph, characters)` once for every glyph, by cluster and ties in glyph order, so a
// left-to-right run is visited glyph after glyph. Given the run's end, the last cluster reaches it, and
// stands for nothing when it lies at or past it, as a hyphen added at the line's end does.
template <class Take>
void each_cluster_text(std::string_view text, const std::vector<std::uint64_t>& offsets,
                       std::optional<std::uint64_t> run_end, Take&& take) {
    std::vector<std::size_t> order;
    if (!std::is_sorted(offsets.begin(), offsets.end())) {
        order.resize(offsets.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return offsets[a] < offsets[b]; });
    }
    const auto glyph = [&](std::size_t k) { return order.empty() ? k : order[k]; };
    std::string kept;
    for (std::size_t k = 0; k < offsets.size();) {
        const std::uint64_t offset = offsets[glyph(k)];
        std::size_t next = k + 1;
        while (next < offsets.size() && offsets[glyph(next)] == offset) ++next;
        // The first glyph of a cluster stands for its characters, up to the next cluster; the others
        // for none.
        std::string_view characters;
        if (offset <= text.size()) {
            std::uint64_t end =
                offset < text.size() ? char_end(text, static_cast<std::size_t>(offset)) : offset;
            if (next < offsets.size()) {
                end = std::max(end, offsets[glyph(next)]);
            } else if (run_end) {
                end = std::max(offset, *run_end);
            }
            end = std::min<std::uint64_t>(end, text.size());
            const std::string_view range =
                text.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(end - offset));
            // Most clusters are one ASCII character: valid, and invisible only when a tab.
            if (range.size() == 1 && static_cast<unsigned char>(range[0]) < 0x80) {
                if (range[0] != '\t') characters = range;
            } else if (valid_utf8(range)) {
                kept = without_invisibles(range);
                characters = kept;
            }
        }
        take(glyph(k), characters);
        for (std::size_t tied = k + 1; tied < next; ++tied) take(glyph(tied), std::string_view());
        k = next;
    }
}

// A run whose clusters rise through printable ASCII text takes its characters whole, as one piece of
// the text, where each_cluster_text would hand them out a glyph at a time: the same pieces, laid end to
// end. Returns false, adding nothing, for any other run.
template <class GlyphY>
bool add_plain_run(std::string_view text, const std::vector<std::uint64_t>& offsets, std::uint64_t run_end,
                   const std::vector<text_engine::PlacedGlyph>& placed, GlyphY&& glyph_y,
                   GlyphRunNode& node) {
    const std::uint64_t first = offsets.front(), last = offsets.back();
    if (last > text.size()) return false;
    const std::uint64_t end = std::min<std::uint64_t>(std::max(last, run_end), text.size());
    const std::string_view characters = text.substr(first, end - first);
    if (!std::all_of(characters.begin(), characters.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\t'; }))
        return false;
    node.text = characters;
    for (std::size_t k = 0; k < offsets.size();) {
        std::size_t next = k + 1;
        while (next < offsets.size() && offsets[next] == offsets[k]) ++next;
        const std::uint64_t cluster_end = next < offsets.size() ? offsets[next] : end;
        const auto start = static_cast<std::uint32_t>(offsets[k] - first);
        const auto size = static_cast<std::uint32_t>(cluster_end - offsets[k]);
        for (std::size_t i = k; i < next; ++i) {
            const text_engine::PlacedGlyph& g = placed[i];
            // The glyphs tied to a cluster's first stand for nothing, just after its characters.
            node.glyphs.push_back(i == k ? SceneGlyph{g.glyph, g.x, glyph_y(i), start, size}
                                         : SceneGlyph{g.glyph, g.x, glyph_y(i), start + size, 0});
        }
        k = next;
    }
    return true;
}

// Where a run's text ends: where the run that follows it in the text starts, the line's end for the
// last one. A mark or a ligature closing a run stands in the run's last cluster, which would otherwise
// keep only its first character for text extraction, and a hyphen that hyphenation adds stands at the
// line's end, where it would take the first character of the next line.
std::uint64_t run_text_end(const ComposedLine& line, std::size_t index) {
    const auto first_last = [](const text_engine::GlyphRun& run) {
        const std::uint64_t a = run.glyphs.front().cluster;
        const std::uint64_t b = run.glyphs.back().cluster;
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    const std::uint64_t last = first_last(line.glyph_runs[index]).second;
    std::uint64_t end = line.end;
    for (std::size_t i = 0; i < line.glyph_runs.size(); ++i) {
        if (i == index || line.glyph_runs[i].glyphs.empty()) continue;
        const std::uint64_t first = first_last(line.glyph_runs[i]).first;
        if (first > last) end = std::min(end, first);
    }
    return end;
}

struct LineGroup {
    std::uint64_t paragraph = 0;
    std::uint64_t key = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
    bool first = false;
    bool last = false;
};

double clamp_offset(double offset) {
    return std::isfinite(offset) ? std::clamp(offset, -500.0, 500.0) : 0.0;
}

std::optional<double> drawn_weight(const std::optional<ParaRule>& rule) {
    if (!rule || !std::isfinite(rule->weight)) return std::nullopt;
    const double w = std::clamp(rule->weight, 0.0, 500.0);
    if (!(w > 0.0) || !rule->on) return std::nullopt;
    return w;
}

void paragraph_decoration(const Document& document, const ComposedStory& story,
                          const std::vector<std::size_t>& lines_of_frame, const Affine& transform,
                          std::vector<SceneNode>& shadings, std::vector<SceneNode>& borders) {
    const Story* source = find_story(document, story.story_id);
    if (!source) return;
    std::vector<LineGroup> groups;
    const auto& lines = story.lines;
    for (const std::size_t i : lines_of_frame) {
        const compose::StoryLine& entry = lines[i];
        const ComposedLine& line = entry.line;
        const std::uint64_t paragraph = entry.block;
        const bool begins = i == 0 || lines[i - 1].block != paragraph;
        const bool ends = i + 1 == lines.size() || lines[i + 1].block != paragraph;
        const double left = line.x, right = line.x + line.width;
        const double top = line.baseline - line.ascent, bottom = line.baseline + line.descent;
        const std::uint64_t key = compose::grouping_key(entry);
        if (!groups.empty() && groups.back().paragraph == paragraph && groups.back().key == key) {
            LineGroup& g = groups.back();
            if (!std::isnan(left)) g.left = std::isnan(g.left) ? left : std::min(g.left, left);
            if (!std::isnan(right)) g.right = std::isnan(g.right) ? right : std::max(g.right, right);
            if (!std::isnan(top)) g.top = std::isnan(g.top) ? top : std::min(g.top, top);
            if (!std::isnan(bottom)) g.bottom = std::isnan(g.bottom) ? bottom : std::max(g.bottom, bottom);
            g.last = ends;
        } else {
            groups.push_back(LineGroup{paragraph, key, left, right, top, bottom, begins, ends});
        }
    }
    for (const LineGroup& g : groups) {
        if (g.paragraph >= source->blocks.size()) continue;
        const auto* para = std::get_if<Para>(&source->blocks[g.paragraph]);
        if (!para) continue;
        const ParaDecor decor = resolve_style(document.styles, *para).decor;
        const bool has_shading = decor.shading && *decor.shading;
        if (!decor.rule_above && !decor.rule_below && !decor.border && !has_shading) continue;
        const std::optional<double> border = drawn_weight(decor.border);
        const double d = border ? std::max(clamp_offset(decor.border->offset), 0.0) : 0.0;
        const Rect box{g.left - d, g.top - d, g.right + d, g.bottom + d};
        if (has_shading)
            shadings.push_back(filled(box_path(box.x0, box.y0, box.x1, box.y1, transform),
                                      resolve_color(document, **decor.shading)));
        if (border) {
            SceneStroke stroke{{}, SolidPaint{resolve_color(document, decor.border->color)}, *border, false};
            borders.push_back(PathNode{box_path(box.x0, box.y0, box.x1, box.y1, transform), std::move(stroke),
                                       std::nullopt});
        }
        if (g.first && decor.rule_above) {
            if (const auto w = drawn_weight(decor.rule_above)) {
                const double centre = (g.top - d) - clamp_offset(decor.rule_above->offset) - *w / 2.0;
                if (auto band =
                        paragraph_rule_band(document, transform, g.left, g.right, centre, *decor.rule_above))
                    borders.push_back(std::move(*band));
            }
        }
        if (g.last && decor.rule_below) {
            if (const auto w = drawn_weight(decor.rule_below)) {
                const double centre = (g.bottom + d) + clamp_offset(decor.rule_below->offset) + *w / 2.0;
                if (auto band =
                        paragraph_rule_band(document, transform, g.left, g.right, centre, *decor.rule_below))
                    borders.push_back(std::move(*band));
            }
        }
    }
}

std::string_view text_at(const std::vector<std::string>& texts, std::uint64_t index) {
    return index < texts.size() ? std::string_view(texts[index]) : std::string_view();
}

const std::vector<compose::LinkRange>& links_at(const std::vector<std::vector<compose::LinkRange>>& links,
                                                std::uint64_t index) {
    static const std::vector<compose::LinkRange> none;
    return index < links.size() ? links[index] : none;
}

void path_route(const Document& document, const ComposedStory& story, std::size_t frame,
                const compose::FrameTextPath& geometry, std::vector<SceneNode>& nodes) {
    const double length = geometry.total_length;
    const double offset = geometry.baseline_offset;
    for (const compose::StoryLine& entry : story.lines) {
        if (entry.chain_frame != frame) continue;
        const ComposedLine& line = entry.line;
        const std::string_view text = entry.block < story.texts.size() && story.texts[entry.block]
                                          ? std::string_view(*story.texts[entry.block])
                                          : "";
        for (std::size_t r = 0; r < line.glyph_runs.size(); ++r) {
            const text_engine::GlyphRun& run = line.glyph_runs[r];
            if (run.glyphs.empty()) continue;
            std::vector<std::uint64_t> offsets;
            for (const auto& g : run.glyphs) offsets.push_back(g.cluster);
            const std::vector<std::string> texts = glyph_cluster_texts(text, offsets, run_text_end(line, r));
            for (std::size_t i = 0; i < run.glyphs.size() && i < texts.size(); ++i) {
                const auto& g = run.glyphs[i];
                const double s = g.x + g.advance * 0.5;
                if (s > length + 0.01 || s < -0.01) continue;
                Affine t = Affine::identity();
                if (auto at = text_engine::point_at_length(geometry.path, s)) {
                    const double angle = std::atan2(at->tangent.y, at->tangent.x);
                    const Affine rotation{
                        std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
                    const Point moved = rotation.apply(Point{s, offset});
                    t = Affine{
                        rotation.a,           rotation.b, rotation.c, rotation.d, at->point.x - moved.x,
                        at->point.y - moved.y};
                }
                GlyphRunNode node;
                node.add_glyph(g.glyph, g.x, text_engine::glyph_y(line, run, i), texts[i]);
                node.color = run_color(document, run.paint);
                node.font = run.font;
                node.transform = t;
                node.font_size = run.size;
                node.horizontal_scale = run.h_scale;
                nodes.push_back(std::move(node));
            }
        }
        for (const text_engine::LineDecoration& deco : line.decorations) {
            const double start = std::max<double>(deco.x0, 0.0);
            const double end = std::isnan(length) ? deco.x1 : std::min<double>(deco.x1, length);
            if (!(start < end)) continue;
            const double h = std::max(deco.thickness, 0.1f) / 2.0;
            const double centre = text_engine::decoration_y(line, deco);
            const auto n = static_cast<int>(std::clamp(std::ceil((end - start) * 0.5), 1.0, 4000.0));
            const auto map = [&](double si, double y) {
                if (auto at = text_engine::point_at_length(geometry.path, si))
                    return at->point + Point{-at->tangent.y, at->tangent.x} * (y - offset);
                return Point{si, y};
            };
            Path polygon;
            for (int i = 0; i <= n; ++i) {
                const Point p = map(start + i * (end - start) / n, centre - h);
                if (i == 0)
                    polygon.push_back(MoveTo{p});
                else
                    polygon.push_back(LineTo{p});
            }
            for (int i = n; i >= 0; --i)
                polygon.push_back(LineTo{map(start + i * (end - start) / n, centre + h)});
            polygon.push_back(ClosePath{});
            nodes.push_back(filled(std::move(polygon), run_color(document, deco.paint)));
        }
    }
}

}  // namespace

Color run_color(const Document& document, std::uint32_t reference) {
    if (reference == 0) return kBlack;
    if (const Swatch* swatch = find_swatch_by_id(document.swatches, std::uint64_t{reference} - 1))
        return swatch->color;
    return kBlack;
}

std::vector<std::string> glyph_cluster_texts(std::string_view text, const std::vector<std::uint64_t>& offsets,
                                             std::optional<std::uint64_t> run_end) {
    std::vector<std::string> out(offsets.size());
    each_cluster_text(text, offsets, run_end,
                      [&](std::size_t glyph, std::string_view characters) { out[glyph] = characters; });
    return out;
}

std::optional<PathNode> paragraph_rule_band(const Document& document, const Affine& transform, double x0,
                                            double x1, double centre, const ParaRule& rule) {
    const double w = rule.weight;
    return filled(box_path(x0, centre - w / 2.0, x1, centre + w / 2.0, transform),
                  resolve_color(document, rule.color));
}

void line_scene(const Document& document, const ComposedLine& line, std::string_view text,
                const Affine& transform, std::vector<SceneNode>& nodes,
                const std::vector<compose::LinkRange>& links) {
    // Each run's glyphs are read from their list once, in order: a small list reads its next glyph in a
    // step, and its clusters and its glyphs are both needed.
    std::vector<text_engine::PlacedGlyph> placed;
    std::vector<std::uint64_t> offsets;
    for (std::size_t r = 0; r < line.glyph_runs.size(); ++r) {
        const text_engine::GlyphRun& run = line.glyph_runs[r];
        if (run.glyphs.empty()) continue;
        placed.assign(run.glyphs.begin(), run.glyphs.end());
        offsets.clear();
        for (const text_engine::PlacedGlyph& g : placed) offsets.push_back(g.cluster);
        GlyphRunNode node;
        node.glyphs.reserve(placed.size());
        node.text.reserve(placed.size());
        const auto add = [&](std::size_t i, std::string_view characters) {
            const text_engine::PlacedGlyph& g = placed[i];
            node.add_glyph(g.glyph, g.x, text_engine::glyph_y(line, run, i), characters);
        };
        // A left-to-right run takes its glyphs' characters as they come, without a string a glyph.
        const std::uint64_t run_end = run_text_end(line, r);
        if (std::is_sorted(offsets.begin(), offsets.end())) {
            const auto y = [&](std::size_t i) { return text_engine::glyph_y(line, run, i); };
            if (!add_plain_run(text, offsets, run_end, placed, y, node))
                each_cluster_text(text, offsets, run_end, add);
        } else {
            const std::vector<std::string> texts = glyph_cluster_texts(text, offsets, run_end);
            for (std::size_t i = 0; i < texts.size(); ++i) add(i, texts[i]);
        }
        node.color = run_color(document, run.paint);
        node.font = run.font;
        node.transform = transform;
        node.font_size = run.size;
        node.horizontal_scale = run.h_scale;
        nodes.push_back(std::move(node));
    }
    for (const text_engine::LineDecoration& deco : line.decorations) {
        const double h = std::max(deco.thickness, 0.1f) * 0.5;
        const double y = text_engine::decoration_y(line, deco);
        nodes.push_back(
            filled(box_path(deco.x0, y - h, deco.x1, y + h, transform), run_color(document, deco.paint)));
    }
    if (links.empty()) return;
    const std::vector<text_engine::ClusterSpan> clusters = text_engine::line_clusters(line);
    for (const compose::LinkRange& range : links) {
        double left = NAN, right = NAN;
        bool any = false;
        for (const text_engine::ClusterSpan& c : clusters) {
            if (!(c.start < range.end && range.start < c.end)) continue;
            any = true;
            if (!std::isnan(c.x0)) left = std::isnan(left) ? c.x0 : std::min<double>(left, c.x0);
            if (!std::isnan(c.x1)) right = std::isnan(right) ? c.x1 : std::max<double>(right, c.x1);
        }
        if (!any || !layout::model::is_followable(range.link)) continue;
        const Rect local{left, line.baseline - line.ascent, right, line.baseline + line.descent};
        LinkTarget target = std::holds_alternative<UrlLink>(range.link)
                                ? LinkTarget{UrlTarget{std::get<UrlLink>(range.link).url}}
                                : LinkTarget{PageTarget{std::get<PageLink>(range.link).index}};
        nodes.push_back(LinkNode{std::move(target), transform.apply(local)});
    }
}

bool same_decoration(const Block& a, const Block& b) {
    const auto* pa = std::get_if<Para>(&a);
    const auto* pb = std::get_if<Para>(&b);
    if (!pa || !pb) return !pa && !pb;
    return pa->style == pb->style && pa->decor == pb->decor;
}

std::vector<std::vector<std::size_t>> frame_lines(const ComposedStory& story) {
    std::vector<std::vector<std::size_t>> out(story.frames.size());
    for (std::size_t i = 0; i < story.lines.size(); ++i)
        if (story.lines[i].chain_frame < out.size()) out[story.lines[i].chain_frame].push_back(i);
    return out;
}

void text_frame_scene(const Document& document, const ComposedStory& story, std::size_t frame,
                      std::vector<SceneNode>& nodes) {
    if (frame >= story.frames.size()) return;
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < story.lines.size(); ++i)
        if (story.lines[i].chain_frame == frame) lines.push_back(i);
    text_frame_scene(document, story, frame, lines, nodes);
}

void text_frame_scene(const Document& document, const ComposedStory& story, std::size_t frame,
                      const std::vector<std::size_t>& lines, std::vector<SceneNode>& nodes) {
    if (frame >= story.frames.size()) return;
    const compose::ChainFrame& record = story.frames[frame];
    if (record.text_path) {
        path_route(document, story, frame, *record.text_path, nodes);
        return;
    }
    const Affine transform = frame_affine(record.transform);
    for (const compose::TableLayout& table : story.table_layouts) {
        for (const compose::CellLayout& cell : table.cells) {
            if (cell.frame != frame || !cell.props.fill) continue;
            const Rect r{cell.left, cell.top, cell.right, cell.bottom};
            if (auto paint = paint_to_scene(document, *cell.props.fill, r))
                nodes.push_back(
                    PathNode{box_path(r.x0, r.y0, r.x1, r.y1, transform), std::nullopt, std::move(*paint)});
        }
        for (const compose::CellLayout& cell : table.cells) {
            if (cell.frame != frame) continue;
            for (const ComposedLine& line : cell.lines)
                line_scene(document, line, text_at(cell.texts, line.paragraph), transform, nodes,
                           links_at(cell.links, line.paragraph));
            const Rect r{cell.left, cell.top, cell.right, cell.bottom};
            if (auto stroke = stroke_to_scene(document, cell.props.stroke, cell.props.stroke_width,
                                              DashStyle::Solid, r)) {
                stroke->dashes.clear();
                nodes.push_back(
                    PathNode{box_path(r.x0, r.y0, r.x1, r.y1, transform), std::move(*stroke), std::nullopt});
            }
        }
        // A non-finite width would stroke nothing sensible; such a rule is left out.
        if (!(table.border > 0.0) || !std::isfinite(table.border)) continue;
        for (const compose::TableRuleSegment& rule : compose::table_rule_segments(table)) {
            if (rule.frame != frame) continue;
            nodes.push_back(PathNode{box_path(rule.x0, rule.y0, rule.x1, rule.y1, transform),
                                     SceneStroke{{}, SolidPaint{kBlack}, table.border, false}, std::nullopt});
        }
    }
    std::vector<SceneNode> shadings, borders;
    paragraph_decoration(document, story, lines, transform, shadings, borders);
    nodes.insert(nodes.end(), std::make_move_iterator(shadings.begin()),
                 std::make_move_iterator(shadings.end()));
    for (const std::size_t i : lines) {
        const compose::StoryLine& entry = story.lines[i];
        const std::string_view text = entry.block < story.texts.size() && story.texts[entry.block]
                                          ? std::string_view(*story.texts[entry.block])
                                          : "";
        line_scene(document, entry.line, text, transform, nodes, entry.link_ranges());
    }
    nodes.insert(nodes.end(), std::make_move_iterator(borders.begin()),
                 std::make_move_iterator(borders.end()));
    for (const compose::FootnoteArea& area : story.footnote_areas) {
        if (area.frame != frame) continue;
        nodes.push_back(filled(box_path(area.separator.x0, area.separator.y - 0.25, area.separator.x1,
                                        area.separator.y + 0.25, transform),
                               kBlack));
        for (const ComposedLine& line : area.lines)
            line_scene(document, line, text_at(area.texts, line.paragraph), transform, nodes, {});
    }
}

ComposedText::ComposedText(const Document& document, const std::vector<ComposedStory>& stories)
    : document_(document), stories_(stories) {
    // Lines in frame order are found frame by frame when drawn, so that a page drawn first after an edit
    // reads only its own lines.
    lines_.reserve(stories.size());
    for (const ComposedStory& story : stories)
        lines_.push_back(story.lines_in_frame_order ? std::vector<std::vector<std::size_t>>{}
                                                    : frame_lines(story));
}

std::vector<std::size_t> ComposedText::lines_of(const ComposedStory& story, std::size_t frame) const {
    const auto& grouped = lines_[static_cast<std::size_t>(&story - stories_.data())];
    if (!story.lines_in_frame_order)
        return frame < grouped.size() ? grouped[frame] : std::vector<std::size_t>{};
    const auto by_frame = [](const compose::StoryLine& line, std::uint64_t f) {
        return line.chain_frame < f;
    };
    const auto first = std::lower_bound(story.lines.begin(), story.lines.end(), frame, by_frame);
    std::vector<std::size_t> out;
    for (auto at = first; at != story.lines.end() && at->chain_frame == frame; ++at)
        out.push_back(static_cast<std::size_t>(at - story.lines.begin()));
    return out;
}

std::pair<const ComposedStory*, std::size_t> ComposedText::locate(Id item, bool from_template,
                                                                  std::uint64_t page_index) const {
    for (const ComposedStory& story : stories_) {
        if (from_template ? story.template_page != page_index : story.template_page.has_value()) continue;
        // A frame item stands once in its chain, on its own page: in a long story in page order only that
        // page's frames are looked at, and the whole chain when the frame lies elsewhere.
        if (!from_template && story.frames_in_page_order) {
            const auto [first, last] =
                std::ranges::equal_range(story.frames, page_index, {}, &compose::ChainFrame::page_index);
            const auto on_page = std::ranges::find(first, last, item, &compose::ChainFrame::item_id);
            if (on_page != last) return {&story, static_cast<std::size_t>(on_page - story.frames.begin())};
        }
        const auto found = std::ranges::find(story.frames, item, &compose::ChainFrame::item_id);
        if (found != story.frames.end())
            return {&story, static_cast<std::size_t>(found - story.frames.begin())};
    }
    return {nullptr, 0};
}

std::optional<ComposedFrameView> ComposedText::find_frame(Id item, bool from_template,
                                                          std::uint64_t page_index) const {
    const auto [story, index] = locate(item, from_template, page_index);
    if (!story) return std::nullopt;
    const compose::ChainFrame& f = story->frames[index];
    return ComposedFrameView{Rect{f.x0, f.y0, f.x1, f.y1}, frame_affine(f.transform), f.content_bottom,
                             f.auto_height};
}

std::vector<Item> ComposedText::append_text(Id item, bool from_template, std::uint64_t page_index,
                                            std::vector<SceneNode>& nodes) const {
    const auto [story, index] = locate(item, from_template, page_index);
    if (!story) return {};
    text_frame_scene(document_, *story, index, lines_of(*story, index), nodes);
    std::vector<Item> anchored;
    for (const compose::PlacedInlineObject& object : story->inline_objects) {
        if (object.frame != index) continue;
        Item copy = object.item;
        copy.transform = frame_affine(object.transform);
        anchored.push_back(std::move(copy));
    }
    return anchored;
}

std::vector<SceneNode> text_to_outlines(const Document& document, const std::vector<ComposedStory>& stories,
                                        Id frame) {
    std::vector<SceneNode> nodes;
    for (const ComposedStory& story : stories) {
        for (std::size_t i = 0; i < story.frames.size(); ++i) {
            if (story.frames[i].item_id != frame) continue;
            text_frame_scene(document, story, i, nodes);
            return nodes;
        }
    }
    return nodes;
}

}  // namespace layout::scene
