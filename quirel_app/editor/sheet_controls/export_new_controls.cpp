#include "quirel_app/editor/sheet_controls/export_new_controls.hpp"

#include <array>
#include <utility>

#include "quirel_app/editor/numbers.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/widgets/export_cards.hpp"

namespace quirel_app::editor::sheet_controls {
namespace {

double page_number(double value) {
    return std::max(round_half_away(value), 1.0);
}

}  // namespace

void export_bleed_changed(ExportOptions& fields, bool on) {
    fields.request.bleed = on;
}

void export_marks_changed(ExportOptions& fields, bool on) {
    fields.request.marks = on;
}

void export_spreads_changed(ExportOptions& fields, bool on) {
    fields.request.spreads = on;
}

void export_from_changed(ExportOptions& fields, double value) {
    fields.from = page_number(value);
}

void export_to_changed(ExportOptions& fields, double value) {
    fields.to = page_number(value);
}

void choose_export_preset(ExportOptions& fields, ExportKind kind) {
    widgets::choose_export_card(fields.request, kind);
}

void new_length_changed(NewSheetFields& fields, std::string_view id, doc_format::Units unit, double value) {
    layout::samples::NewDocumentSettings& s = fields.settings;
    const double points = std::max(value * points_per_unit(unit), 0.0);
    const std::array<std::pair<std::string_view, double*>, 6> lengths{{
        {"new-m-top", &s.margin_top},
        {"new-m-bottom", &s.margin_bottom},
        {"new-m-inside", &s.margin_inside},
        {"new-m-outside", &s.margin_outside},
        {"new-gutter", &s.gutter},
        {"new-slug", &s.slug},
    }};
    if (id == "new-w") {
        s.width = limit(points, 10.0, 15000.0);
        return;
    }
    if (id == "new-h") {
        s.height = limit(points, 10.0, 15000.0);
        return;
    }
    for (const auto& [name, field] : lengths) {
        if (name == id) {
            *field = points;
            return;
        }
    }
    s.bleed = points;
}

void new_pages_changed(NewSheetFields& fields, double value) {
    fields.settings.pages = static_cast<std::uint64_t>(limit(round_half_away(value), 1.0, 1000.0));
}

void new_cols_changed(NewSheetFields& fields, double value) {
    fields.settings.columns = static_cast<std::uint16_t>(limit(round_half_away(value), 1.0, 20.0));
}

void new_facing_changed(NewSheetFields& fields, bool on) {
    fields.settings.facing = on;
}

void new_primary_changed(NewSheetFields& fields, bool on) {
    fields.settings.primary_text_frame = on;
}

void new_orient_clicked(NewSheetFields& fields) {
    std::swap(fields.settings.width, fields.settings.height);
}

void choose_page_size(NewSheetFields& fields, const PageSizeRow& row) {
    layout::samples::NewDocumentSettings& s = fields.settings;
    s.width = row.width;
    s.height = row.height;
    s.margin_top = s.margin_bottom = s.margin_inside = s.margin_outside = row.margin;
    if (!fields.edits_setup) s.pages = row.pages;
    s.gutter = kSizeRowGutter;
    s.bleed = row.bleed;
    s.slug = 0;
    s.columns = row.columns;
    s.facing = row.facing;
    s.primary_text_frame = false;
}

}  // namespace quirel_app::editor::sheet_controls
