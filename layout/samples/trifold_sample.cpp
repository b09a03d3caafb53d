#include <vector>

#include "layout/model/page_geometry.hpp"
#include "layout/samples/sample_builders.hpp"

namespace layout::samples::detail {

void build_trifold(SampleKit& kit) {
    const double w = kit.width();
    const double h = kit.height();
    const model::Rect& c = kit.content;
    const std::vector<model::Rect> panels = model::page_column_rects(kit.document, 0);
    const model::Rect& middle = panels.at(1);
    const model::Rect& cover = panels.at(2);

    // From 10 mm left of the cover panel into the bleed.
    add_filled_rectangle(kit, 0, {cover.x0 - 28.34645669291339, -kBleed, w + kBleed, h + kBleed}, kit.sand);
    add_picture_frame(kit, 0, {cover.x0, c.y0, cover.x1, c.y0 + 198.42519685039372});
    add_text_frame(
        kit, 0, {cover.x0, c.y0 + 215.43307086614175, cover.x1, c.y1},
        {heading(kit.texts.sample_trifold_title), lead(kit.texts.sample_trifold_subhead, kit.lake)}, 1);
    add_text_frame(kit, 0, middle, {body(kit.texts.sample_visitor_line)}, 1);
    add_text_frame(
        kit, 1, model::content_box(kit.document, 1),
        {heading(kit.texts.sample_trifold_inside_title), kit.body_1, kit.body_2, kit.body_1, kit.body_2}, 3);
}

}  // namespace layout::samples::detail
