#include "layout/samples/sample_kit.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "layout/model/item_lookup.hpp"
#include "layout/model/sample_paragraph.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/samples/sample_footer.hpp"

namespace layout::samples::detail {

using model::Para;

Para styled(const char* style, std::string_view text) {
    return model::new_paragraph(std::string(style), text);
}

Para body(std::string_view text) {
    return styled("body", text);
}

Para heading(std::string_view text) {
    Para para = styled("h1", text);
    para.props->space_after = 8.0f;
    return para;
}

Para lead(std::string_view text, std::uint64_t lake) {
    Para para = model::sample_body_paragraph(text, lake);
    para.props->align = model::Align::left();
    return para;
}

Para caption(std::string_view text) {
    return styled("caption", text);
}

Para& make_white(Para& para) {
    for (model::Run& run : para.runs) run.props->paint = 1;
    return para;
}

std::optional<model::Id> add_text_frame(SampleKit& kit, std::size_t page, model::Rect bounds,
                                        std::vector<Para> paragraphs, std::uint16_t columns,
                                        model::VerticalAlign vertical) {
    model::BlockList blocks;
    blocks.reserve(paragraphs.size());
    for (Para& para : paragraphs) blocks.emplace_back(std::move(para));
    const std::optional<model::Id> id =
        model::new_story_frame(kit.document, model::PageTarget{page}, bounds, std::move(blocks), kit.layer);
    if (!id) return std::nullopt;
    if (model::Item* item = model::find_layout_item_mut(kit.document, *id)) {
        model::visit_objects_mut(*item, [&](model::Item& each) {
            if (model::TextFrame* frame = model::as_text_frame(each)) {
                frame->columns = columns;
                frame->vertical = vertical;
            }
        });
    }
    return id;
}

void add_picture_frame(SampleKit& kit, std::size_t page, model::Rect bounds) {
    const model::ImageFrame empty{std::nullopt, model::ImageFit::FillProportionally, {0.0, 0.0}, 1.0};
    (void)model::new_text_frame(kit.document, model::PageTarget{page}, empty, bounds, kit.layer);
}

void add_filled_rectangle(SampleKit& kit, std::size_t page, model::Rect bounds, std::uint64_t swatch) {
    const auto [added, id] = model::new_text_frame(kit.document, model::PageTarget{page},
                                                   model::Shape{model::Rectangle{}}, bounds, kit.layer);
    if (!added) return;
    if (model::Item* item = model::find_layout_item_mut(kit.document, id)) {
        item->appearance.fill = model::Solid{model::SwatchRef{swatch}, 1.0f};
    }
}

void add_footers_to_first_template(SampleKit& kit) {
    const std::optional<model::Id> master = kit.document.pages.front().master;
    if (!master) return;
    const auto& masters = kit.document.masters;
    const bool exists = std::any_of(masters.begin(), masters.end(),
                                    [&](const model::Master& each) { return each.id == *master; });
    if (exists) add_sample_footer(kit.document, *master, kit.layer);
}

}  // namespace layout::samples::detail
