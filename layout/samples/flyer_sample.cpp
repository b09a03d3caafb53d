#include "layout/samples/sample_builders.hpp"

namespace layout::samples::detail {

void build_flyer_or_poster(SampleKit& kit, std::string_view headline, std::string_view subhead) {
    const double w = kit.width();
    const double h = kit.height();
    const model::Rect& c = kit.content;

    add_picture_frame(kit, 0, {-kBleed, -kBleed, w + kBleed, 0.45 * h});
    // Ends 20 mm above the bottom margin.
    add_text_frame(kit, 0, {c.x0, 0.5 * h, c.x1, c.y1 - 56.69291338582678},
                   {heading(headline), lead(subhead, kit.lake), kit.body_1, kit.body_2}, 1);
    // A band from 14 mm above the trim edge into the bleed.
    add_filled_rectangle(kit, 0, {-kBleed, h - 39.68503937007874, w + kBleed, h + kBleed}, kit.lake);
    model::Para visitor = caption(kit.texts.sample_visitor_line);
    add_text_frame(kit, 0, {c.x0, h - 31.181102362204726, c.x1, h - 11.338582677165356},
                   {make_white(visitor)}, 1, model::VerticalAlign::Center);
}

}  // namespace layout::samples::detail
