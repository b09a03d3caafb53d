#include "quirel_app/editor/refs/views/cross_ref_view.hpp"

#include "gui/div.hpp"
#include "gui_kit/scroll_view.hpp"
#include "quirel_app/editor/refs/text_sheet_edits.hpp"
#include "quirel_app/editor/sheet_controls/sheet_change.hpp"
#include "quirel_app/editor/sheets/frame/sheet_frame.hpp"
#include "quirel_app/editor/widgets/list_rows.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "texts/areas/text_sheets.hpp"

namespace quirel_app::editor::refs {

namespace model = layout::model;

model::CrossRef cross_ref_of(const ReferenceTarget& target, std::uint8_t format) {
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    model::CrossRef reference;
    if (target.kind == ReferenceTarget::Kind::Anchor)
        reference.target = model::Anchor{target.key};
    else
        reference.target = model::HeadingTarget{target.key};
    reference.template_ = format == 0   ? std::string(t.textsheets_xref_text_and_page)
                          : format == 1 ? std::string(t.textsheets_xref_page)
                                        : std::string("{text}");
    reference.missing = std::string(t.textsheets_xref_missing);
    return reference;
}

gui::AnyElement cross_ref_sheet_render(CrossRefSheet& sheet, gui::Window&, gui::Context<CrossRefSheet>& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::TextSheetsTexts>();
    const sheet_controls::SheetFields<CrossRefSheet> fields(cx.weak_entity());

    auto list = gui::div().flex_col();
    for (std::size_t i = 0; i < sheet.targets.size(); ++i)
        std::move(list).child(widgets::xref_target_row(
            sheet.targets[i].label, i, sheet.selected,
            [fields](std::size_t row, gui::Window& w, gui::App& a) {
                fields.change(w, a, [&](CrossRefSheet& s) { s.selected = row; });
            },
            app));

    const auto& format = widgets::option_set(widgets::OptionSet::cross_ref);
    auto on_format =
        std::make_shared<const std::function<void(const std::uint8_t&, gui::Window&, gui::App&)>>(
            [fields](const std::uint8_t& value, gui::Window& w, gui::App& a) {
                fields.change(w, a, [&](CrossRefSheet& s) { s.shows = value; });
            });
    std::vector<gui::AnyElement> rows;
    rows.push_back(gui_kit::ScrollView::up_to("xref-targets", 300).child(std::move(list)).into_element());
    rows.push_back(widgets::labeled_div_row(
        std::string(t.textsheets_xref_shows),
        gui::div().flex_col().grow().child(widgets::option_group<std::uint8_t>(
            app, widgets::option_items<std::uint8_t>(widgets::OptionSet::cross_ref), sheet.shows,
            std::move(on_format), format.prefix, widgets::option_colors(app))),
        app));

    auto confirm = sheets::confirm_sheet(cx.weak_entity(), [](const CrossRefSheet& s, gui::App&) {
        if (s.selected >= s.targets.size()) return std::optional<sheets::SheetStep>();
        return std::optional<sheets::SheetStep>(
            [reference = cross_ref_of(s.targets[s.selected], s.shows)](
                Editor& e, gui::Window& w, EditorContext& c) { insert_cross_reference(e, reference, w, c); });
    });
    return sheets::sheet_frame(
        std::string(t.textsheets_xref_title), std::move(rows),
        sheets::sheet_buttons(std::string(t.textsheets_insert), std::move(confirm), app), app);
}

}  // namespace quirel_app::editor::refs
