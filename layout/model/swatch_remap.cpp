#include "layout/model/swatch_remap.hpp"

#include <limits>

#include "layout/model/item_lookup.hpp"

namespace layout::model {
namespace {

void remap_color(ColorRef& color, const SwatchMapping& mapping) {
    if (auto* swatch = std::get_if<SwatchRef>(&color)) swatch->id = mapping(swatch->id);
}

void remap_optional_paint(std::optional<Paint>& paint, const SwatchMapping& mapping) {
    if (paint) remap_paint_swatches(*paint, mapping);
}

// Paint n names swatch n - 1; 0 is the default text colour.
void remap_runs(std::vector<Run>& runs, const SwatchMapping& mapping) {
    for (Run& run : runs) {
        if (!run.props->paint || *run.props->paint == 0) continue;
        const std::uint64_t mapped = mapping(std::uint64_t{*run.props->paint} - 1);
        run.props->paint =
            mapped < std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(mapped + 1) : 0u;
    }
}

void visit_run_items(std::vector<Run>& runs, const std::function<void(Item&)>& visitor) {
    for (Run& run : runs) {
        if (!run.special) continue;
        if (auto* object = std::get_if<AnchoredObject>(&*run.special)) visitor(*object->item);
    }
}

}  // namespace

void remap_paint_swatches(Paint& paint, const SwatchMapping& mapping) {
    if (auto* solid = std::get_if<Solid>(&paint)) {
        remap_color(solid->color, mapping);
    } else if (auto* gradient = std::get_if<Gradient>(&paint)) {
        for (GradientStop& stop : gradient->stops) remap_color(stop.color, mapping);
    }
}

void remap_item_swatches(Item& item, const SwatchMapping& mapping) {
    visit_objects_mut(item, [&](Item& i) {
        remap_optional_paint(i.appearance.fill, mapping);
        if (i.appearance.stroke) remap_paint_swatches(i.appearance.stroke->paint, mapping);
    });
}

void visit_anchored_items(BlockList& blocks, const std::function<void(Item&)>& visitor) {
    for (Block& block : blocks.make_mut_all()) {
        if (auto* para = std::get_if<Para>(&block)) {
            visit_run_items(para->runs, visitor);
        } else {
            for (Cell& cell : std::get<Table>(block).cells) {
                for (Para& p : cell.paragraphs) visit_run_items(p.runs, visitor);
            }
        }
    }
}

void remap_block_swatches(BlockList& blocks, const SwatchMapping& mapping) {
    for (Block& block : blocks.make_mut_all()) {
        if (auto* para = std::get_if<Para>(&block)) {
            remap_runs(para->runs, mapping);
        } else {
            for (Cell& cell : std::get<Table>(block).cells) {
                for (Para& p : cell.paragraphs) remap_runs(p.runs, mapping);
                remap_optional_paint(cell.props.fill, mapping);
                remap_optional_paint(cell.props.stroke, mapping);
            }
        }
    }
    visit_anchored_items(blocks, [&](Item& item) { remap_item_swatches(item, mapping); });
}

}  // namespace layout::model
