#include "quirel_app/editor/options/sheet_options.hpp"

#include "base/utf8.hpp"
#include "texts/areas/design.hpp"

namespace quirel_app::editor::options {

namespace model = layout::model;
using namespace sheet_controls;

namespace {

template <typename T = std::uint8_t, typename F, typename Change>
widgets::OptionListener<T> on_fields(Fields<F> sheet, Change change) {
    return std::make_shared<const std::function<void(const T&, gui::Window&, gui::App&)>>(
        [sheet = std::move(sheet), change = std::move(change)](const T& value, gui::Window& window,
                                                               gui::App& app) {
            sheet.change(window, app, [&](F& fields) { change(fields, value); });
        });
}

std::optional<std::uint64_t>* table_colour_field(extras::TableOptionsRequest& values, TableColour kind) {
    switch (kind) {
        case TableColour::HeaderFill:
            return &values.heading_fill;
        case TableColour::Alternate:
            return &values.alternate_fill;
        case TableColour::Line:
            return &values.line_colour;
        case TableColour::Text:
        case TableColour::HeaderText:
            return nullptr;
    }
    return nullptr;
}

// The text colours hold "unset" apart from "none", so they are written on their own.
void set_table_colour(extras::TableOptionsRequest& values, TableColour kind,
                      std::optional<std::uint64_t> swatch) {
    if (kind == TableColour::Text) {
        values.text_colour = swatch;
    } else if (kind == TableColour::HeaderText) {
        values.heading_text_colour = swatch;
    } else {
        *table_colour_field(values, kind) = swatch;
    }
}

}  // namespace

SheetOptionClick new_units_chosen(Fields<NewSheetFields> sheet) {
    return on_fields(std::move(sheet), [](NewSheetFields& f, std::uint8_t unit) {
        if (unit <= static_cast<std::uint8_t>(doc_format::Units::Picas))
            f.unit = static_cast<doc_format::Units>(unit);
    });
}

SheetOptionClick section_style_chosen(Fields<SectionSheetFields> sheet) {
    return on_fields(std::move(sheet), [](SectionSheetFields& f, std::uint8_t style) { f.style = style; });
}

SheetOptionClick xref_format_chosen(Fields<CrossRefSheetFields> sheet) {
    return on_fields(std::move(sheet),
                     [](CrossRefSheetFields& f, std::uint8_t format) { f.format = format; });
}

model::TabAlign tab_align_of(std::uint8_t value) {
    if (value < 3) return {static_cast<model::TabAlignKind>(value), U'.'};
    const std::string_view separator = texts::current_texts<texts::DesignTexts>().design_decimal_separator;
    std::size_t at = 0;
    const char32_t first = separator.empty() ? U'.' : base::utf8::next(separator, at);
    return {model::TabAlignKind::Decimal, first};
}

std::optional<char32_t> tab_leader_of(std::uint8_t value) {
    switch (value) {
        case 1:
            return U'.';
        case 2:
            return U'_';
        default:
            return std::nullopt;
    }
}

SheetOptionClick tab_align_chosen(Fields<TabsSheetFields> sheet, std::size_t n) {
    return on_fields(std::move(sheet), [n](TabsSheetFields& f, std::uint8_t value) {
        if (n < f.stops.size()) f.stops[n].align = tab_align_of(value);
    });
}

SheetOptionClick tab_leader_chosen(Fields<TabsSheetFields> sheet, std::size_t n) {
    return on_fields(std::move(sheet), [n](TabsSheetFields& f, std::uint8_t value) {
        if (n < f.stops.size()) f.stops[n].leader = tab_leader_of(value);
    });
}

SheetOptionClick auto_until_chosen(Fields<auto_styles::AutoStylesSheet> sheet) {
    return on_fields(std::move(sheet), [](auto_styles::AutoStylesSheet& s, std::uint8_t until) {
        if (!s.nested_style || until > static_cast<std::uint8_t>(model::NestedUntil::Tab)) return;
        s.nested_until = static_cast<model::NestedUntil>(until);
    });
}

SheetOptionClick extras_drop_lines_chosen(Fields<para_extras::ParaExtrasSheet> sheet) {
    return on_fields(std::move(sheet), [](para_extras::ParaExtrasSheet& s, std::uint8_t lines) {
        if (lines != 0 && s.drop_lines == 0) s.drop_letters = 1;
        s.drop_lines = lines;
    });
}

SheetOptionClick style_align_chosen(Fields<StyleSheetFields> sheet) {
    return on_fields(std::move(sheet),
                     [](StyleSheetFields& f, std::uint8_t align) { f.align = text::AlignChoice{align}; });
}

SheetOptionClick style_toc_chosen(Fields<StyleSheetFields> sheet) {
    return on_fields(std::move(sheet), [](StyleSheetFields& f, std::uint8_t level) { f.toc_level = level; });
}

SheetOptionClick toc_level_chosen(Fields<std::vector<widgets::TocEntry>> sheet, std::size_t n) {
    return on_fields(std::move(sheet), [n](std::vector<widgets::TocEntry>& entries, std::uint8_t level) {
        if (n < entries.size()) entries[n].level = level;
    });
}

SheetOptionClick glyph_set_chosen(Fields<GlyphSheetFields> sheet) {
    return on_fields(std::move(sheet), [](GlyphSheetFields& f, std::uint8_t set) { f.set = set; });
}

SheetOptionClick export_range_chosen(Fields<ExportOptions> sheet) {
    return on_fields(std::move(sheet), [](ExportOptions& f, std::uint8_t range) {
        if (range <= static_cast<std::uint8_t>(sheets::ExportRange::Numbers))
            f.range = static_cast<sheets::ExportRange>(range);
    });
}

widgets::OptionListener<std::uint32_t> export_dpi_chosen(Fields<ExportOptions> sheet) {
    return on_fields<std::uint32_t>(std::move(sheet),
                                    [](ExportOptions& f, std::uint32_t dpi) { f.request.resolution = dpi; });
}

SheetOptionClick ink_plate_chosen(gui::WeakEntity<ink_plates::InkSheet> sheet) {
    return std::make_shared<const std::function<void(const std::uint8_t&, gui::Window&, gui::App&)>>(
        [sheet = std::move(sheet)](const std::uint8_t& plate, gui::Window& window, gui::App& app) {
            listeners::update_sheet(
                sheet, window, app,
                [&](ink_plates::InkSheet& s, gui::Window&, gui::Context<ink_plates::InkSheet>& cx) {
                    s.chosen = plate;
                    spawn_plate_preview(s, cx);
                    cx.notify();
                });
        });
}

Click to_colour_none_chosen(Fields<TableOptionsSheetFields> sheet, TableColour kind) {
    return [sheet = std::move(sheet), kind](gui::Window& window, gui::App& app) {
        sheet.change(window, app,
                     [&](TableOptionsSheetFields& f) { set_table_colour(f.values, kind, std::nullopt); });
    };
}

SwatchOptionClick to_colour_chosen(Fields<TableOptionsSheetFields> sheet, TableColour kind) {
    return on_fields<std::uint64_t>(std::move(sheet),
                                    [kind](TableOptionsSheetFields& f, std::uint64_t swatch) {
                                        set_table_colour(f.values, kind, swatch);
                                    });
}

SwatchOptionClick to_header_fill_chosen(Fields<TableOptionsSheetFields> sheet) {
    return to_colour_chosen(std::move(sheet), TableColour::HeaderFill);
}
SwatchOptionClick to_alternate_chosen(Fields<TableOptionsSheetFields> sheet) {
    return to_colour_chosen(std::move(sheet), TableColour::Alternate);
}
SwatchOptionClick to_line_chosen(Fields<TableOptionsSheetFields> sheet) {
    return to_colour_chosen(std::move(sheet), TableColour::Line);
}
SwatchOptionClick to_text_chosen(Fields<TableOptionsSheetFields> sheet) {
    return to_colour_chosen(std::move(sheet), TableColour::Text);
}
SwatchOptionClick to_header_text_chosen(Fields<TableOptionsSheetFields> sheet) {
    return to_colour_chosen(std::move(sheet), TableColour::HeaderText);
}

}  // namespace quirel_app::editor::options
