#include "quirel_app/editor/handlers/text_outlines.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "geometry/path.hpp"
#include "layout/compose/object_style.hpp"
#include "layout/model/item_edit.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/item_remove.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "quirel_app/editor/commands/path_items.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/handlers/frame.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;
namespace scene = layout::scene;

// The path elements of one text colour.
struct PaintBucket {
    model::Color color;
    geometry::Path path;
};

void add_to_bucket(std::vector<PaintBucket>& buckets, const model::Color& color, const geometry::Path& path) {
    for (PaintBucket& bucket : buckets)
        if (bucket.color == color) {
            bucket.path.insert(bucket.path.end(), path.begin(), path.end());
            return;
        }
    buckets.push_back({color, path});
}

bool visible(const std::optional<model::Paint>& paint) {
    return paint && !std::holds_alternative<model::NoPaint>(*paint);
}

model::Rect united(const model::Rect& a, const model::Rect& b) {
    auto low = [](double p, double q) { return std::isnan(q) ? p : std::isnan(p) ? q : std::min(p, q); };
    auto high = [](double p, double q) { return std::isnan(q) ? p : std::isnan(p) ? q : std::max(p, q); };
    return {low(a.x0, b.x0), low(a.y0, b.y0), high(a.x1, b.x1), high(a.y1, b.y1)};
}

}  // namespace

text_engine::PathPen glyph_outline_pen(const text_engine::FontHandleData& face, float size, float h, double x,
                                       double y, const geometry::Affine& run) {
    const double units = face.face ? std::max<std::uint32_t>(face.face->units_per_em(), 1) : 1000;
    const double s = size / units;
    const double t = face.skew ? std::tan(*face.skew * std::numbers::pi / 180.0) : 0.0;
    return text_engine::PathPen(run * geometry::Affine{s * h, 0.0, -s * t, -s, x, y});
}

std::optional<model::Item> frame_outlines(model::Document& document, const model::Item& frame,
                                          const std::vector<scene::SceneNode>& nodes) {
    std::vector<PaintBucket> buckets;
    for (const scene::SceneNode& node : nodes) {
        if (const auto* run = std::get_if<scene::GlyphRunNode>(&node)) {
            if (!run->font || !run->font->face) continue;
            geometry::Path outlines;
            for (const scene::SceneGlyph& glyph : run->glyphs) {
                text_engine::PathPen pen = glyph_outline_pen(
                    *run->font, run->font_size, run->horizontal_scale, glyph.x, glyph.y, run->transform);
                if (!text_engine::draw_glyph_outline(*run->font->face, glyph.glyph, pen)) continue;
                const geometry::Path& drawn = pen.path();
                outlines.insert(outlines.end(), drawn.begin(), drawn.end());
            }
            add_to_bucket(buckets, run->color, outlines);
        } else if (const auto* path = std::get_if<scene::PathNode>(&node)) {
            const auto* solid = path->fill ? std::get_if<scene::SolidPaint>(&*path->fill) : nullptr;
            if (!path->stroke && solid) add_to_bucket(buckets, solid->color, path->path);
        }
    }
    std::erase_if(buckets, [](const PaintBucket& b) { return b.path.empty(); });
    if (buckets.empty()) return std::nullopt;
    std::vector<model::Item> pieces;
    const layout::compose::ResolvedAppearance look =
        layout::compose::resolve_object_style(document.styles.objects, frame);
    if (visible(look.fill) || (visible(look.stroke.paint) && look.stroke.width > 0)) {
        geometry::Path outline = model::item_outline_path(frame, look.corner_radius);
        pieces.push_back(commands::new_path_item(model::take_id(document), frame, std::move(outline),
                                                 frame.appearance, frame.style));
    }
    for (PaintBucket& bucket : buckets) {
        model::Appearance fill;
        fill.fill = model::Solid{model::ColorRef{bucket.color}, 1.0f};
        pieces.push_back(commands::new_path_item(model::take_id(document), frame, std::move(bucket.path),
                                                 fill, std::nullopt));
    }
    if (pieces.size() == 1) {
        model::Item& alone = pieces.front();
        alone.appearance.opacity = frame.appearance.opacity;
        alone.appearance.blend = frame.appearance.blend;
        return std::move(alone);
    }
    model::Item group;
    group.id = model::take_id(document);
    group.layer = frame.layer;
    group.bounds = pieces.front().bounds;
    for (const model::Item& piece : pieces) group.bounds = united(group.bounds, piece.bounds);
    group.appearance.opacity = frame.appearance.opacity;
    group.appearance.blend = frame.appearance.blend;
    group.kind = model::Group{std::move(pieces)};
    return group;
}

void on_create_outlines(Editor& editor, const quirel::CreateOutlines&, gui::Window& window,
                        EditorContext& cx) {
    if (!document_open(editor)) return;
    const std::vector<model::Id> selection = selection_ids(editor);
    if (editor.current()->history().edited_template) return;
    const std::optional<StepLayout> laid_out = clone_current_layout(editor);
    if (!laid_out || !laid_out->composition || !laid_out->document) return;
    std::vector<model::Id> made;
    object_edit_selecting(
        editor, window, cx, &texts::UndoTexts::textcmd_undo_outlines,
        [&](doc_format::DocumentState& state, std::optional<std::vector<model::Id>>& after) {
            model::Document& document = state.layout;
            for (const model::Id id : selection) {
                const std::optional<model::ItemListPlace> place = model::find_item_list(document, id);
                if (!place) continue;
                const std::vector<model::Item>& list = model::item_list(document, *place);
                const auto at =
                    std::find_if(list.begin(), list.end(), [&](const model::Item& i) { return i.id == id; });
                if (at == list.end()) continue;  // inside a group
                const model::TextFrame* text = model::as_text_frame(*at);
                const model::Story* story = text ? model::find_story(document, text->story) : nullptr;
                if (!story || at->locked || story->frames.size() != 1) continue;
                const model::Item frame = *at;
                const auto index = static_cast<std::ptrdiff_t>(at - list.begin());
                std::optional<model::Item> shapes =
                    frame_outlines(document, frame,
                                   scene::text_to_outlines(*laid_out->document, *laid_out->composition, id));
                if (!shapes) continue;
                made.push_back(shapes->id);
                std::vector<model::Item>& items = model::item_list_mut(document, *place);
                items.insert(items.begin() + index, std::move(*shapes));
                const model::Id gone[] = {id};
                model::remove_items(document, gone);
            }
            if (!made.empty()) after = made;
            return EditResult{};
        });
    if (made.empty())
        show_refusal(std::string(texts::current_texts<texts::Catalogue>().textcmd_outlines_refused),
                     cx.app());
}

}  // namespace quirel_app::editor
