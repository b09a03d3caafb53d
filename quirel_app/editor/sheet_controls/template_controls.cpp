#include "quirel_app/editor/sheet_controls/template_controls.hpp"

#include "texts/areas/sheet_controls.hpp"
#include "texts/lookup.hpp"

namespace quirel_app::editor::sheet_controls {

void template_based_changed(TemplateSheetFields& fields, std::optional<layout::model::Id> id) {
    fields.based_on = id;
}

void template_pages_changed(TemplatePagesSheetFields& fields, std::size_t index, double value) {
    (index == 0 ? fields.first : fields.last) = value;
}

void template_pages_template_changed(TemplatePagesSheetFields& fields, const TemplateChoice& choice) {
    fields.choice = choice;
}

std::vector<gui_kit::MenuItem> template_based_menu(std::vector<gui_kit::MenuItem> menu,
                                                   const TemplateSheetFields& fields,
                                                   const SheetFields<TemplateSheetFields>& sheet) {
    const auto& texts = texts::current_texts<texts::SheetControlsTexts>();
    menu.push_back(sheet.item(std::string(texts.sheet_menu_nothing), std::optional<layout::model::Id>(),
                              template_based_changed));
    for (const auto& [id, name] : fields.templates)
        menu.push_back(sheet.item(name, std::optional(id), template_based_changed));
    return menu;
}

std::vector<gui_kit::MenuItem> template_pages_menu(std::vector<gui_kit::MenuItem> menu,
                                                   const TemplatePagesSheetFields& fields,
                                                   const SheetFields<TemplatePagesSheetFields>& sheet) {
    if (fields.offers_same_as_before) {
        const auto& texts = texts::current_texts<texts::SheetControlsTexts>();
        menu.push_back(sheet.item(std::string(texts.sheet_menu_same_as_before),
                                  TemplateChoice{commands::PageTemplateChoice::SameAsBefore, 0},
                                  template_pages_template_changed));
    }
    for (const auto& [label, choice] : fields.choices)
        menu.push_back(sheet.item(label, choice, template_pages_template_changed));
    return menu;
}

}  // namespace quirel_app::editor::sheet_controls
