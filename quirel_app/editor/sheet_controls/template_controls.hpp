#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui_kit/menu.hpp"
#include "layout/model/ids.hpp"
#include "quirel_app/editor/commands/pages.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"

// The page template and template-to-pages sheets' controls.
namespace quirel_app::editor::sheet_controls {

// The template sheet: the parent template (none for a root) and the templates it offers (id, name).
struct TemplateSheetFields {
    std::optional<layout::model::Id> based_on;
    std::vector<std::pair<layout::model::Id, std::string>> templates;
};

// What the pages get: no template, a template, or the one of the page before.
struct TemplateChoice {
    commands::PageTemplateChoice kind = commands::PageTemplateChoice::None;
    layout::model::Id template_id = 0;
    friend bool operator==(const TemplateChoice&, const TemplateChoice&) = default;
};

// The template-to-pages sheet: the range as entered, the choice, and what its menu offers.
struct TemplatePagesSheetFields {
    double first = 1;
    double last = 1;
    TemplateChoice choice;
    std::vector<std::pair<std::string, TemplateChoice>> choices;  // "No template" first
    bool offers_same_as_before = false;
};

void template_based_changed(TemplateSheetFields& fields, std::optional<layout::model::Id> id);
// "template-pages-{}": 0 the first page, 1 the last, as entered.
void template_pages_changed(TemplatePagesSheetFields& fields, std::size_t index, double value);
void template_pages_template_changed(TemplatePagesSheetFields& fields, const TemplateChoice& choice);

std::vector<gui_kit::MenuItem> template_based_menu(std::vector<gui_kit::MenuItem> menu,
                                                   const TemplateSheetFields& fields,
                                                   const SheetFields<TemplateSheetFields>& sheet);
std::vector<gui_kit::MenuItem> template_pages_menu(std::vector<gui_kit::MenuItem> menu,
                                                   const TemplatePagesSheetFields& fields,
                                                   const SheetFields<TemplatePagesSheetFields>& sheet);

}  // namespace quirel_app::editor::sheet_controls
