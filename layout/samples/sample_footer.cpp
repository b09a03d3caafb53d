#include "layout/samples/sample_footer.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/fatal.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::samples {
namespace {

using model::Document;
using model::Id;

constexpr double kFooterWidth = 85.03937007874016;   // 30 mm
constexpr double kFooterTop = 11.338582677165356;    // 4 mm below the bottom margin
constexpr double kFooterBottom = 28.34645669291339;  // 10 mm below it
constexpr double kFooterGutter = 12.0;

model::Para page_number_paragraph(model::Align align) {
    model::Para para = model::new_paragraph(std::string("caption"), "");
    model::Run number;
    number.special = model::PageNumber{model::PageNumberKind::Current};
    para.runs.push_back(std::move(number));
    para.props->align = align;
    return para;
}

void add_side_footer(Document& document, model::Master& master, bool left_side, Id layer) {
    const Id story_id = model::take_id(document);
    const Id frame_id = model::take_id(document);

    model::Story story;
    story.id = story_id;
    story.blocks.emplace_back(
        page_number_paragraph(left_side ? model::Align::left() : model::Align::right()));
    story.frames = {frame_id};
    document.stories.emplace_back(std::move(story));

    const model::Setup& setup = document.setup;
    const double outside = setup.margins.outside;
    const double x0 = left_side ? outside : setup.width - outside - kFooterWidth;
    const double y0 = setup.height - setup.margins.bottom;

    model::Item frame;
    frame.id = frame_id;
    frame.layer = layer;
    frame.kind =
        model::TextFrame{story_id, 1, kFooterGutter, model::VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = {x0, y0 + kFooterTop, x0 + kFooterWidth, y0 + kFooterBottom};
    model::MasterPage& side = left_side ? master.left : master.right;
    side.items.make_mut().push_back(std::move(frame));
}

}  // namespace

void add_sample_footer(Document& document, Id template_id, Id layer) {
    auto found = std::find_if(document.masters.begin(), document.masters.end(),
                              [&](const model::Master& master) { return master.id == template_id; });
    if (found == document.masters.end()) base::fatal("a sample footer goes on an existing page template");
    // Taking ids never touches the template list, so the iterator stays valid.
    add_side_footer(document, *found, true, layer);
    add_side_footer(document, *found, false, layer);
}

}  // namespace layout::samples
