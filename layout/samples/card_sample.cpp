#include <string_view>
#include <vector>

#include "layout/model/page_geometry.hpp"
#include "layout/samples/sample_builders.hpp"

namespace layout::samples::detail {
namespace {

model::Para card_line(const char* style, std::string_view text, float size, float space_after) {
    model::Para para = styled(style, text);
    para.props->leading = model::Leading::automatic(1.25f);
    para.props->space_after = space_after;
    for (model::Run& run : para.runs) run.props->size = size;
    return para;
}

}  // namespace

void build_card(SampleKit& kit) {
    const double w = kit.width();
    const double h = kit.height();

    add_text_frame(kit, 0, kit.content,
                   {card_line("h2", kit.texts.sample_card_name, 12.0f, 4.8f),
                    card_line("body", kit.texts.sample_card_trade, 8.0f, 3.2f),
                    card_line("caption", kit.texts.sample_card_contact, 7.0f, 2.8f)},
                   1);
    // The back is Lake right into the bleed.
    add_filled_rectangle(kit, 1, {-kBleed, -kBleed, w + kBleed, h + kBleed}, kit.lake);
    model::Para studio = styled("h2", kit.texts.sample_card_studio);
    studio.props->align = model::Align::center();
    add_text_frame(kit, 1, model::content_box(kit.document, 1), {make_white(studio)}, 1,
                   model::VerticalAlign::Center);
}

}  // namespace layout::samples::detail
