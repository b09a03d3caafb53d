#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "gui/app.hpp"
#include "gui/element.hpp"
#include "gui/window.hpp"
#include "quirel_app/editor/export/export_request.hpp"

namespace quirel_app::editor::widgets {

// One card of the export sheet, its texts in the interface language.
struct ExportCard {
    std::string title;
    ExportKind kind = ExportKind::home;
    std::string description;
};

inline constexpr std::size_t export_card_count = 7;

// The seven kinds in the sheet's order.
std::array<ExportCard, export_card_count> export_cards();

// The kind's short name ahead of the title ("pdfPDF for a print shop"): the card's id.
std::string export_card_id(const ExportCard& card);

using ExportAction = std::function<void(ExportKind, gui::Window&, gui::App&)>;

// The card, bordered in the primary colour and tinted when it is the sheet's kind.
gui::AnyElement export_sheet_row(const ExportCard& card, ExportKind current, ExportAction on_choose,
                                 gui::App& app);

// What choosing a card sets, again when it is the current one: the kind, 150 pixels per inch, bleed
// and crop marks for the print shop only, no spreads and no transparency.
void choose_export_card(ExportRequest& request, ExportKind kind);

}  // namespace quirel_app::editor::widgets
