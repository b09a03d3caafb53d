#include "layout/samples/blank_document.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/pages.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/model/threading.hpp"
#include "layout/samples/default_swatches.hpp"

namespace layout::samples {
namespace {

using model::Document;
using model::Setup;

constexpr double kMinPageSide = 10.0;
constexpr double kMaxPageSide = 15000.0;
constexpr std::uint16_t kMaxColumns = 20;

NewDocumentSettings normalized(NewDocumentSettings settings) {
    settings.width = std::clamp(settings.width, kMinPageSide, kMaxPageSide);
    settings.height = std::clamp(settings.height, kMinPageSide, kMaxPageSide);
    settings.columns = std::clamp<std::uint16_t>(settings.columns, 1, kMaxColumns);
    settings.gutter = std::max(settings.gutter, 0.0);
    settings.bleed = std::max(settings.bleed, 0.0);
    settings.slug = std::max(settings.slug, 0.0);
    return settings;
}

Setup setup_from(const NewDocumentSettings& settings) {
    Setup setup;
    setup.width = settings.width;
    setup.height = settings.height;
    setup.facing = settings.facing;
    setup.margins = {settings.margin_top, settings.margin_bottom, settings.margin_inside,
                     settings.margin_outside};
    setup.columns = settings.columns;
    setup.gutter = settings.gutter;
    setup.bleed = model::Insets::all(settings.bleed);
    setup.slug = model::Insets::all(settings.slug);
    setup.baseline_grid = {36.0, 12.0, false};
    setup.primary_text_frame = settings.primary_text_frame;
    return setup;
}

void add_first_primary_frame(Document& document) {
    const model::Rect box = first_page_frame_box(document);
    model::BlockList blocks;
    blocks.emplace_back(model::new_paragraph(std::string("body"), ""));
    const auto frame_id = model::add_page_text_frame(document, 0, box, std::move(blocks));
    if (!frame_id) return;
    model::Item* frame = model::find_layout_item_mut(document, *frame_id);
    if (frame == nullptr) return;
    frame->extra.insert("primary", base::json::Value(true));
    if (model::TextFrame* text = model::as_text_frame(*frame)) text->columns = document.setup.columns;
}

}  // namespace

model::Rect first_page_frame_box(const model::Document& document) {
    const model::PageSize size = model::page_size(document, 0);
    const model::Margins& m = document.setup.margins;
    return {m.inside, m.top, std::max(size.width - m.outside, m.inside),
            std::max(size.height - m.bottom, m.top)};
}

doc_format::DocumentState build_blank_document(NewDocumentSettings settings) {
    settings = normalized(settings);
    Document document = model::default_styles(setup_from(settings));
    default_swatches(document);
    if (settings.primary_text_frame) add_first_primary_frame(document);

    if (settings.pages > 1) {
        const std::uint64_t more = std::min(settings.pages, kBlankPageLimit) - 1;
        const auto inserted = model::insert_pages(document, 0, more, document.pages.front().master);
        if (!inserted) base::fatal("a blank document stays within the page limit");
    }
    return doc_format::document_from_layout(std::move(document));
}

}  // namespace layout::samples
