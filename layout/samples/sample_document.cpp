#include "layout/samples/sample_document.hpp"

#include <cstdint>
#include <utility>

#include "base/fatal.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/model/pages.hpp"
#include "layout/samples/default_swatches.hpp"
#include "layout/samples/sample_builders.hpp"

namespace layout::samples {
namespace {

using detail::SampleKit;

struct SamplePage {
    double width;
    double height;
    double margin;
    double gutter;
    std::uint16_t columns;
    std::uint64_t pages;
    bool facing;
};

constexpr double kA5Width = 419.52755905511816;
constexpr double kA5Height = 595.2755905511812;
constexpr double kA4Width = 595.2755905511812;
constexpr double kA4Height = 841.8897637795277;
constexpr double kA3Height = 1190.5511811023623;
constexpr double kGutter5mm = 14.173228346456694;

constexpr SamplePage sample_pages[kSampleCount] = {
    {kA5Width, kA5Height, 34.01574803149607, kGutter5mm, 1, 1, false},
    {kA4Height, kA3Height, 51.0236220472441, kGutter5mm, 1, 1, false},
    {kA4Height, kA4Width, 28.34645669291339, 56.69291338582678, 3, 2, false},
    {kA4Width, kA4Height, 51.0236220472441, kGutter5mm, 2, 1, false},
    {kA4Width, kA4Height, 42.51968503937008, kGutter5mm, 2, 4, true},
    {240.9448818897638, 155.90551181102364, kGutter5mm, kGutter5mm, 1, 2, false},
    {kA5Width, kA5Height, 42.51968503937008, kGutter5mm, 1, 8, true},
};

model::Setup sample_setup(const SamplePage& page) {
    model::Setup setup;
    setup.width = page.width;
    setup.height = page.height;
    setup.facing = page.facing;
    setup.margins = model::Margins::all(page.margin);
    setup.columns = page.columns;
    setup.gutter = page.gutter;
    setup.bleed = model::Insets::all(detail::kBleed);
    setup.slug = model::Insets::all(0.0);
    setup.baseline_grid = {36.0, 12.0, false};
    setup.primary_text_frame = false;
    return setup;
}

std::uint64_t add_sample_swatch(model::Document& document, std::string_view name, model::Cmyk value) {
    const std::uint64_t id = model::next_swatch_id(document.swatches);
    document.swatches.swatches.push_back(
        model::Swatch{id, std::string(name), model::Process{value}, false, false});
    return id;
}

void build_items(std::size_t index, SampleKit& kit) {
    switch (index) {
        case 0:
            return detail::build_flyer_or_poster(kit, kit.texts.sample_flyer_headline,
                                                 kit.texts.sample_flyer_subhead);
        case 1:
            return detail::build_flyer_or_poster(kit, kit.texts.sample_poster_headline,
                                                 kit.texts.sample_poster_subhead);
        case 2:
            return detail::build_trifold(kit);
        case 3:
            return detail::build_menu(kit);
        case 4:
            return detail::build_newsletter(kit);
        case 5:
            return detail::build_card(kit);
        case 6:
            return detail::build_booklet(kit);
        default:
            base::fatal("a sample index names one of the built-in samples");
    }
}

}  // namespace

doc_format::DocumentState build_sample_document(std::size_t index) {
    if (index >= kSampleCount) base::fatal("a sample index names one of the built-in samples");
    const texts::SamplesTexts& catalogue = texts::current_texts<texts::SamplesTexts>();
    const SamplePage& page = sample_pages[index];

    model::Document document = model::default_styles(sample_setup(page));
    default_swatches(document);
    if (page.pages > 1) {
        const auto inserted = model::insert_pages(document, 0, page.pages - 1, document.pages.front().master);
        if (!inserted) base::fatal("a sample stays within the page limit");
    }
    const std::uint64_t lake = add_sample_swatch(document, catalogue.swatch_lake, {0.9f, 0.05f, 0.4f, 0.0f});
    const std::uint64_t sand =
        add_sample_swatch(document, catalogue.swatch_sand, {0.0f, 0.08f, 0.18f, 0.02f});

    SampleKit kit{document,
                  catalogue,
                  lake,
                  sand,
                  model::content_box(document, 0),
                  document.layers.front().id,
                  detail::body(catalogue.sample_lake_text_1),
                  detail::body(catalogue.sample_lake_text_2)};
    build_items(index, kit);

    doc_format::DocumentState state = doc_format::document_from_layout(std::move(document));
    doc_format::settings_make_mut(state).units = doc_format::Units::Millimetres;
    return state;
}

}  // namespace layout::samples
