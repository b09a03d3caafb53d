#include "quirel_app/editor/commands/arrangement.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/model/item_edit.hpp"
#include "layout/model/page_geometry.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/editor.hpp"
#include "quirel_app/editor/undo_label.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Item;
using layout::model::Rect;

struct Placed {
    Id id = 0;
    Rect box;
};

// The found ids' transformed boxes, in selection order.
std::vector<Placed> placed_boxes(const Document& document, std::span<const Id> ids) {
    std::vector<Placed> out;
    for (Id id : ids)
        if (const Item* item = find_document_item(document, id))
            out.push_back({id, layout::model::item_extent(*item)});
    return out;
}

// fmin and fmax give way to the number when one side is NaN.
Rect union_box(const std::vector<Placed>& boxes) {
    Rect u{NAN, NAN, NAN, NAN};
    for (const Placed& p : boxes) {
        u.x0 = std::fmin(u.x0, p.box.x0);
        u.y0 = std::fmin(u.y0, p.box.y0);
        u.x1 = std::fmax(u.x1, p.box.x1);
        u.y1 = std::fmax(u.y1, p.box.y1);
    }
    return u;
}

void move_one(Document& document, Id id, double dx, double dy) {
    const Id ids[] = {id};
    layout::model::move_items(document, ids, dx, dy);
}

std::vector<Id> selected(const Editor& editor) {
    return selection_ids(editor);
}

void commit_edit(Editor& editor, gui::Window& window, EditorContext& cx, doc::UndoText label,
                 const std::function<void(Document&, std::span<const Id>)>& change) {
    const std::vector<Id> ids = selected(editor);
    object_edit(editor, window, cx, undo_label(label), [&](doc_format::DocumentState& state) -> EditResult {
        change(state.layout, ids);
        return {};
    });
}

// A linear map fixed at the point.
geometry::Affine about(geometry::Affine linear, geometry::Point p) {
    linear.e = p.x - (linear.a * p.x + linear.c * p.y);
    linear.f = p.y - (linear.b * p.x + linear.d * p.y);
    return linear;
}

}  // namespace

std::optional<std::pair<layout::model::ItemListPlace, std::size_t>> top_level_place(const Document& document,
                                                                                    Id id) {
    const auto place = layout::model::find_item_list(document, id);
    if (!place) return std::nullopt;
    const std::vector<Item>& items = layout::model::item_list(document, *place);
    for (std::size_t k = 0; k < items.size(); ++k)
        if (items[k].id == id) return std::pair(*place, k);
    return std::nullopt;
}

layout::model::Rect current_page_box(const Editor& editor) {
    const doc_format::DocumentState* state = view_document(editor);
    const DocumentTab* tab = editor.current();
    if (!state || !tab) return {};
    const std::size_t pages = state->layout.pages.size();
    const std::size_t index = pages == 0 ? 0 : std::min(tab->current_page, pages - 1);
    const layout::model::PageSize size = layout::model::page_size(state->layout, index);
    return {0.0, 0.0, size.width, size.height};
}

void align_items(Document& document, std::span<const Id> ids, AlignKind kind, std::optional<Rect> page_box) {
    const std::vector<Placed> boxes = placed_boxes(document, ids);
    if (boxes.empty()) return;
    const Rect ref = page_box ? *page_box : union_box(boxes);
    for (const Placed& p : boxes) {
        double dx = 0.0;
        double dy = 0.0;
        switch (kind) {
            case AlignKind::Left:
                dx = ref.x0 - p.box.x0;
                break;
            case AlignKind::CentreAcross:
                dx = (ref.x0 + ref.x1) / 2 - (p.box.x0 + p.box.x1) / 2;
                break;
            case AlignKind::Right:
                dx = ref.x1 - p.box.x1;
                break;
            case AlignKind::Top:
                dy = ref.y0 - p.box.y0;
                break;
            case AlignKind::CentreDown:
                dy = (ref.y0 + ref.y1) / 2 - (p.box.y0 + p.box.y1) / 2;
                break;
            case AlignKind::Bottom:
                dy = ref.y1 - p.box.y1;
                break;
        }
        move_one(document, p.id, dx, dy);
    }
}

void distribute_items(Document& document, std::span<const Id> ids, bool across) {
    std::vector<Placed> boxes = placed_boxes(document, ids);
    if (boxes.size() <= 2) return;
    const auto start_of = [across](const Placed& p) { return across ? p.box.x0 : p.box.y0; };
    const auto size_of = [across](const Placed& p) { return across ? p.box.width() : p.box.height(); };
    std::stable_sort(boxes.begin(), boxes.end(), [&](const Placed& a, const Placed& b) {
        return std::strong_order(start_of(a), start_of(b)) < 0;
    });
    const double start = start_of(boxes.front());
    const double end = across ? boxes.back().box.x1 : boxes.back().box.y1;
    double total = 0.0;
    for (const Placed& p : boxes) total += size_of(p);
    const double gap = (end - start - total) / static_cast<double>(boxes.size() - 1);
    double cursor = start;
    for (const Placed& p : boxes) {
        const double shift = cursor - start_of(p);
        move_one(document, p.id, across ? shift : 0.0, across ? 0.0 : shift);
        cursor += size_of(p) + gap;
    }
}

void turn_items(Document& document, std::span<const Id> ids,
                const std::function<geometry::Affine(geometry::Point)>& m) {
    for (Id id : ids) {
        const Item* found = find_document_item(document, id);
        if (!found) continue;
        const geometry::Point centre = found->transform.apply(found->bounds.center());
        const geometry::Affine turn = m(centre);
        Item* item = layout::model::find_layout_item_mut(document, id);
        if (!item) continue;
        layout::model::visit_objects_mut(*item, [&](Item& visited) {
            if (!layout::model::as_group(visited)) visited.transform = turn * visited.transform;
        });
        layout::model::update_group_bounds(*item);
    }
}

void flip_items(Document& document, std::span<const Id> ids, bool across) {
    const geometry::Affine linear =
        across ? geometry::Affine{-1, 0, 0, 1, 0, 0} : geometry::Affine{1, 0, 0, -1, 0, 0};
    turn_items(document, ids, [&](geometry::Point p) { return about(linear, p); });
}

void rotate_items(Document& document, std::span<const Id> ids, double degrees) {
    const double theta = -degrees * 0.017453292519943295;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    turn_items(document, ids, [&](geometry::Point p) { return about({c, s, -s, c, 0, 0}, p); });
}

void arrange_items(Document& document, std::span<const Id> ids, ArrangeMode mode, std::int64_t step) {
    std::vector<Id> order(ids.begin(), ids.end());
    if (mode == ArrangeMode::ToFront || step > 0) std::reverse(order.begin(), order.end());
    for (Id id : order) {
        const auto place = top_level_place(document, id);
        if (!place) continue;
        std::vector<Item>& items = layout::model::item_list_mut(document, place->first);
        const auto j = static_cast<std::int64_t>(place->second);
        Item item = std::move(items[place->second]);
        items.erase(items.begin() + j);
        const auto n = static_cast<std::int64_t>(items.size());
        std::int64_t to = 0;
        switch (mode) {
            case ArrangeMode::ToBack:
                to = 0;
                break;
            case ArrangeMode::ToFront:
                to = n;
                break;
            case ArrangeMode::ByStep:
                to = std::clamp(j + step, std::int64_t{0}, n);
                break;
        }
        items.insert(items.begin() + to, std::move(item));
    }
}

void align_objects(Editor& editor, gui::Window& window, EditorContext& cx, AlignKind kind, bool to_page) {
    const std::optional<Rect> page =
        to_page || selection_ids(editor).size() == 1 ? std::optional(current_page_box(editor)) : std::nullopt;
    commit_edit(editor, window, cx, &texts::UndoTexts::undo_align,
                [&](Document& d, std::span<const Id> ids) { align_items(d, ids, kind, page); });
}

void distribute_objects(Editor& editor, gui::Window& window, EditorContext& cx, bool across) {
    commit_edit(editor, window, cx, &texts::UndoTexts::undo_align,
                [&](Document& d, std::span<const Id> ids) { distribute_items(d, ids, across); });
}

void flip_objects(Editor& editor, gui::Window& window, EditorContext& cx, bool across) {
    commit_edit(editor, window, cx, &texts::UndoTexts::undo_flip,
                [&](Document& d, std::span<const Id> ids) { flip_items(d, ids, across); });
}

void rotate_objects(Editor& editor, gui::Window& window, EditorContext& cx, double degrees) {
    commit_edit(editor, window, cx, &texts::UndoTexts::undo_turn,
                [&](Document& d, std::span<const Id> ids) { rotate_items(d, ids, degrees); });
}

void arrange_objects(Editor& editor, gui::Window& window, EditorContext& cx, ArrangeMode mode,
                     std::int64_t step) {
    commit_edit(editor, window, cx, &texts::UndoTexts::undo_arrange,
                [&](Document& d, std::span<const Id> ids) { arrange_items(d, ids, mode, step); });
}

}  // namespace quirel_app::editor::commands
