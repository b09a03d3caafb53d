#include "quirel_app/editor/commands/combine.hpp"

#include <algorithm>
#include <vector>

#include "layout/model/item_edit.hpp"
#include "layout/model/item_remove.hpp"
#include "layout/model/path_ops.hpp"
#include "quirel_app/editor/commands/arrangement.hpp"
#include "quirel_app/editor/commands/path_items.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/undo_label.hpp"
#include "texts/areas/undo.hpp"
#include "texts/catalogue.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::commands {
namespace {

using layout::model::Item;
using layout::model::PathOp;

PathOp path_op(CombineOp op) {
    switch (op) {
        case CombineOp::Unite:
            return PathOp::Unite;
        case CombineOp::MinusFront:
            return PathOp::MinusFront;
        case CombineOp::Intersect:
            return PathOp::Intersect;
        case CombineOp::Exclude:
            return PathOp::Exclude;
        case CombineOp::MinusBack:
            return PathOp::MinusBack;
    }
    return PathOp::Unite;
}

bool qualifies(const Item& item) {
    const auto* shape = std::get_if<layout::model::Shape>(&item.kind);
    return shape && !item.locked && !std::holds_alternative<layout::model::Line>(*shape);
}

}  // namespace

std::optional<layout::model::Id> combine_items(layout::model::Document& document,
                                               std::span<const layout::model::Id> ids, CombineOp op) {
    if (ids.empty()) return std::nullopt;
    const auto place = top_level_place(document, ids.front());
    if (!place) return std::nullopt;
    const std::vector<Item>& list = layout::model::item_list(document, place->first);

    struct Candidate {
        std::size_t layer = 0;
        std::size_t k = 0;
    };
    std::vector<Candidate> chosen;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Item& item = list[k];
        if (std::find(ids.begin(), ids.end(), item.id) == ids.end() || !qualifies(item)) continue;
        const auto layer = std::find_if(document.layers.begin(), document.layers.end(),
                                        [&](const auto& l) { return l.id == item.layer; });
        chosen.push_back({static_cast<std::size_t>(layer - document.layers.begin()), k});
    }
    if (chosen.size() < 2) return std::nullopt;
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Candidate& a, const Candidate& b) { return a.layer < b.layer; });

    std::vector<Item> items;
    std::vector<layout::model::FilledPath> outlines;
    for (const Candidate& c : chosen) {
        items.push_back(layout::model::clone_item(list[c.k]));
        const Item& item = items.back();
        outlines.push_back(
            {layout::model::item_outline_path(item, item.appearance.corner_radius.value_or(0.0))});
    }
    geometry::Path result = layout::model::combine_paths(path_op(op), outlines);
    const auto box = geometry::path_bounds(result);
    if (result.empty() || !box || !(box->width() * box->height() > 0)) return std::nullopt;

    const Item& donor = op == CombineOp::MinusFront ? items.front() : items.back();
    const layout::model::Id id = layout::model::take_id(document);
    Item shape = new_path_item(id, items.front(), std::move(result), donor.appearance, donor.style);

    std::vector<Item>& target = layout::model::item_list_mut(document, place->first);
    const auto first =
        std::find_if(target.begin(), target.end(), [&](const Item& i) { return i.id == items.front().id; });
    target.insert(first, std::move(shape));
    std::vector<layout::model::Id> combined;
    for (const Item& item : items) combined.push_back(item.id);
    layout::model::remove_items(document, combined);
    return id;
}

void combine_shapes(Editor& editor, gui::Window& window, EditorContext& cx, CombineOp op) {
    const std::string refusal(texts::current_texts<texts::Catalogue>().combine_refused);
    if (!editor.current()) {
        ui::show_toast({refusal}, cx.app());
        return;
    }
    const std::vector<layout::model::Id> ids = selection_ids(editor);
    object_edit_selecting(editor, window, cx, undo_label(&texts::UndoTexts::undo_combine_shapes),
                          [&](doc_format::DocumentState& state,
                              std::optional<std::vector<layout::model::Id>>& selection) -> EditResult {
                              const auto id = combine_items(state.layout, ids, op);
                              if (!id) return std::unexpected(EditRefusal{refusal});
                              selection = std::vector{*id};
                              return {};
                          });
}

}  // namespace quirel_app::editor::commands
