#include "quirel_app/editor/commands/picture_fit.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "layout/model/item_lookup.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/undo_label.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::ImageFit;
using layout::model::ImageFrame;
using layout::model::Item;
using layout::model::Rect;

Rect centred(geometry::Point c, double w, double h) {
    return {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
}

// Where the picture lies in its frame now, by the frame's fit.
Rect content_rect(const ImageFrame& frame, const Rect& b, double w, double h) {
    const geometry::Point c = b.center();
    switch (frame.fit) {
        case ImageFit::Manual: {
            const double s = std::isfinite(frame.scale) && frame.scale > 0 ? frame.scale : 1.0;
            const double x0 = b.x0 + frame.offset.x;
            const double y0 = b.y0 + frame.offset.y;
            return {x0, y0, x0 + s * w, y0 + s * h};
        }
        case ImageFit::FillProportionally: {
            const double r = std::max(b.width() / w, b.height() / h);
            return centred(c, r * w, r * h);
        }
        case ImageFit::FitProportionally: {
            const double r = std::min(b.width() / w, b.height() / h);
            return centred(c, r * w, r * h);
        }
        case ImageFit::Center:
            return centred(c, w, h);
        case ImageFit::Stretch:
            return b;
    }
    return b;
}

void fit_frame(layout::model::Document& document, layout::model::Id id) {
    const Item* found = find_document_item(document, id);
    const ImageFrame* frame = found ? layout::model::as_image_frame(*found) : nullptr;
    if (!frame || !frame->asset) return;
    const auto asset = std::find_if(document.assets.begin(), document.assets.end(),
                                    [&](const auto& a) { return a.id == *frame->asset; });
    if (asset == document.assets.end() || asset->width == 0 || asset->height == 0) return;
    const double w = asset->width;
    const Rect r = content_rect(*frame, found->bounds, w, asset->height);
    const bool finite =
        std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
    if (!(r.x1 - r.x0 > 0) || !(r.y1 > r.y0) || !finite) return;
    Item* item = layout::model::find_layout_item_mut(document, id);
    if (!item) return;
    item->bounds = r;
    if (auto* image = std::get_if<ImageFrame>(&item->kind)) {
        image->fit = ImageFit::Manual;
        image->offset = {0, 0};
        image->scale = (r.x1 - r.x0) / w;
    }
}

}  // namespace

void fit_items(layout::model::Document& document, std::span<const layout::model::Id> ids, std::uint8_t kind) {
    if (kind > static_cast<std::uint8_t>(ImageFit::Stretch) && kind != fit_frame_to_picture) return;
    for (layout::model::Id id : ids) {
        if (kind == fit_frame_to_picture) {
            fit_frame(document, id);
            continue;
        }
        Item* item = layout::model::find_layout_item_mut(document, id);
        if (!item) continue;
        layout::model::visit_objects_mut(*item, [&](Item& visited) {
            if (auto* image = std::get_if<ImageFrame>(&visited.kind)) {
                image->fit = static_cast<ImageFit>(kind);
                image->offset = {0, 0};
            }
        });
    }
}

void fit_content(Editor& editor, gui::Window& window, EditorContext& cx, std::uint8_t kind) {
    const std::vector<layout::model::Id> ids = selection_ids(editor);
    object_edit(editor, window, cx, undo_label(&texts::UndoTexts::undo_picture_fit),
                [&](doc_format::DocumentState& state) -> EditResult {
                    fit_items(state.layout, ids, kind);
                    return {};
                });
}

}  // namespace quirel_app::editor::commands
