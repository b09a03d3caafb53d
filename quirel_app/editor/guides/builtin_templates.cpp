#include "quirel_app/editor/guides/builtin_templates.hpp"

#include <fmt/format.h>

#include "layout/samples/sample_document.hpp"
#include "quirel_app/editor/guides/start_entries.hpp"
#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/preferences/icon_codes.hpp"
#include "texts/catalogue.hpp"
#include "texts/plural_catalogue.hpp"

namespace quirel_app::editor {
namespace {

using texts::Catalogue;

constexpr double points_per_mm = 72.0 / 25.4;

struct TemplateRow {
    std::string_view Catalogue::*name;
    double width_mm;
    double height_mm;
    std::uint32_t pages;
    std::string_view keywords;
    std::uint16_t icon;
};

// In the order of the built-in documents, whose position each row's action opens.
constexpr TemplateRow template_rows[] = {
    {&Catalogue::preset_a5, 148, 210, 1, "leaflet handout a5", 674},
    {&Catalogue::preset_a3, 297, 420, 1, "a3 placard", 869},
    {&Catalogue::template_trifold_name, 297, 210, 2, "brochure leaflet folded", 481},
    {&Catalogue::template_menu_name, 210, 297, 1, "restaurant cafe price list", 1739},
    {&Catalogue::template_newsletter_name, 210, 297, 4, "magazine club news", 1130},
    {&Catalogue::template_card_name, 85, 55, 2, "business card visiting", 867},
    {&Catalogue::template_booklet_name, 148, 210, 8, "book booklet zine pages", 206},
};
static_assert(std::size(template_rows) == layout::samples::sample_ids.size());

}  // namespace

std::vector<shell::StartCard> builtin_templates() {
    const auto& text = texts::current_texts<Catalogue>();
    const auto& plurals = texts::current_texts<texts::PluralCatalogue>();
    std::vector<shell::StartCard> cards;
    for (std::size_t i = 0; i < std::size(template_rows); ++i) {
        const TemplateRow& row = template_rows[i];
        std::string detail =
            format_size_in_units(doc_format::Units::Millimetres, row.width_mm * points_per_mm,
                                 row.height_mm * points_per_mm) +
            ", " + texts::plural_text(plurals.pages, row.pages);
        cards.push_back({fmt::format("template-{}", layout::samples::sample_ids[i]), text.*row.name,
                         std::move(detail), row.keywords,
                         std::make_shared<const std::function<void(gui::WindowId, gui::App&)>>(
                             [i](gui::WindowId, gui::App& app) {
                                 defer_to_active_editor(app,
                                                        [i](Editor& e, gui::Window& w, EditorContext& cx) {
                                                            open_template_document(e, i, w, cx);
                                                        });
                             }),
                         icon_name(row.icon)});
    }
    return cards;
}

}  // namespace quirel_app::editor
