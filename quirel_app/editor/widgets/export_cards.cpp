#include "quirel_app/editor/widgets/export_cards.hpp"

#include "gui/div.hpp"
#include "gui_kit/theme.hpp"
#include "texts/catalogue.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor::widgets {
namespace {

struct CardTexts {
    ExportKind kind;
    std::string_view short_name;
    std::string_view texts::Catalogue::*title;
    std::string_view texts::Catalogue::*description;
};

using C = texts::Catalogue;

constexpr CardTexts card_texts[export_card_count] = {
    {ExportKind::home, "pdf", &C::export_card_home_title, &C::export_card_home_description},
    {ExportKind::print_shop, "pdf", &C::export_card_print_shop_title, &C::export_card_print_shop_description},
    {ExportKind::screen, "pdf", &C::export_card_screen_title, &C::export_card_screen_description},
    {ExportKind::png, "png", &C::export_card_png_title, &C::export_card_png_description},
    {ExportKind::jpeg, "jpg", &C::export_card_jpeg_title, &C::export_card_jpeg_description},
    {ExportKind::idml, "idml", &C::export_card_idml_title, &C::export_card_idml_description},
    {ExportKind::epub, "epub", &C::export_card_epub_title, &C::export_card_epub_description},
};

constexpr std::uint32_t card_resolution = 150;

}  // namespace

std::array<ExportCard, export_card_count> export_cards() {
    const C& texts = texts::current_texts<C>();
    std::array<ExportCard, export_card_count> cards;
    for (std::size_t i = 0; i < export_card_count; ++i)
        cards[i] = {std::string(texts.*card_texts[i].title), card_texts[i].kind,
                    std::string(texts.*card_texts[i].description)};
    return cards;
}

std::string export_card_id(const ExportCard& card) {
    const auto index = static_cast<std::size_t>(card.kind);
    const std::string_view short_name = index < export_card_count ? card_texts[index].short_name : "";
    return std::string(short_name) + card.title;
}

gui::AnyElement export_sheet_row(const ExportCard& card, ExportKind current, ExportAction on_choose,
                                 gui::App& app) {
    const bool selected = card.kind == current;
    auto box = gui::div()
                   .id(gui::ElementId(export_card_id(card)))
                   .role(gui::Role::RadioButton)
                   .label(card.title)
                   .selected(selected)
                   .flex_col()
                   .p(gui::px(10))
                   .gap(gui::px(2))
                   .rounded(8)
                   .border(1)
                   .border_color(gui_kit::theme_color(app, selected ? "primary.background" : "border"))
                   .cursor_pointer()
                   .on_click([on_choose = std::move(on_choose), kind = card.kind](
                                 const gui::ClickEvent&, gui::Window& w, gui::App& a) {
                       if (on_choose) on_choose(kind, w, a);
                   });
    if (selected) std::move(box).bg(ui::ui_palette(app).selection);
    return std::move(box)
        .child(gui::div().text_size(gui::px(13)).font_weight(600).child_text(card.title))
        .child(gui::div()
                   .text_size(gui::px(12))
                   .text_color(gui_kit::theme_color(app, "muted.foreground"))
                   .child_text(card.description))
        .into_element();
}

void choose_export_card(ExportRequest& request, ExportKind kind) {
    const bool print_shop = kind == ExportKind::print_shop;
    request.kind = kind;
    request.resolution = card_resolution;
    request.bleed = print_shop;
    request.marks = print_shop;
    request.spreads = false;
    request.transparent = false;
}

}  // namespace quirel_app::editor::widgets
