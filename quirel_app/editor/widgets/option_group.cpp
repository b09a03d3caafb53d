#include "quirel_app/editor/widgets/option_group.hpp"

#include <cmath>

#include "base/fatal.hpp"
#include "gui/div.hpp"
#include "gui/interface_font.hpp"
#include "gui/text_system.hpp"
#include "gui_kit/theme.hpp"
#include "texts/catalogue.hpp"
#include "ui/fit/fit_label.hpp"

namespace quirel_app::editor::widgets {
namespace {

constexpr float segment_text_size = 12;
constexpr float segment_padding = 8;

#define LABEL(field) [] { return texts::current_texts<texts::Catalogue>().field; }

constexpr OptionLabel new_sheet[] = {
    {nullptr, "mm", 0}, {nullptr, "cm", 1}, {nullptr, "in", 2}, {nullptr, "pt", 3}, {nullptr, "pc", 4}};
constexpr OptionLabel section_sheet[] = {{nullptr, "1 2 3", 0},
                                         {nullptr, "i ii iii", 2},
                                         {nullptr, "I II III", 1},
                                         {nullptr, "a b c", 4},
                                         {nullptr, "A B C", 3}};
constexpr OptionLabel object_1[] = {{LABEL(option_straight), {}, 0}, {LABEL(option_round), {}, 1}};
constexpr OptionLabel frame_1[] = {{LABEL(option_top), {}, 0},
                                   {LABEL(option_middle), {}, 1},
                                   {LABEL(option_bottom), {}, 2},
                                   {LABEL(option_spread), {}, 3}};
constexpr OptionLabel design_1[] = {
    {LABEL(option_fill_frame), {}, 1}, {LABEL(option_show_all), {}, 2}, {LABEL(option_centre_it), {}, 3}};
constexpr OptionLabel object_2[] = {{LABEL(option_solid), {}, 0},
                                    {LABEL(option_dashed), {}, 1},
                                    {LABEL(option_dotted), {}, 2},
                                    {LABEL(option_double), {}, 3}};
constexpr OptionLabel wrap[] = {{LABEL(option_none), {}, 0},
                                {LABEL(option_box), {}, 1},
                                {LABEL(option_shape), {}, 2},
                                {LABEL(option_jump), {}, 3}};
constexpr OptionLabel object_3[] = {{LABEL(option_none), {}, 0},
                                    {LABEL(option_arrow), {}, 1},
                                    {LABEL(option_open), {}, 2},
                                    {LABEL(option_dot), {}, 3}};
constexpr OptionLabel auto_styles[] = {{LABEL(option_words), {}, 0},
                                       {LABEL(option_letters), {}, 1},
                                       {LABEL(option_sentence), {}, 2},
                                       {LABEL(option_colon), {}, 3},
                                       {LABEL(option_tab), {}, 4}};
constexpr OptionLabel context_bar_1[] = {
    {LABEL(option_turn), {}, 0}, {LABEL(option_resize), {}, 1}, {LABEL(option_slant), {}, 2}};
constexpr OptionLabel context_bar_2[] = {{LABEL(option_rectangle), {}, 0},
                                         {LABEL(option_ellipse), {}, 1},
                                         {LABEL(option_polygon), {}, 2},
                                         {LABEL(option_line), {}, 3}};
constexpr OptionLabel cross_ref[] = {
    {LABEL(option_text_and_page), {}, 0}, {LABEL(option_page_number), {}, 1}, {LABEL(option_text), {}, 2}};
constexpr OptionLabel tabs_1[] = {{LABEL(option_left), {}, 0},
                                  {LABEL(option_centre), {}, 1},
                                  {LABEL(option_right), {}, 2},
                                  {LABEL(option_decimal), {}, 3}};
constexpr OptionLabel tabs_2[] = {
    {LABEL(option_empty_gap), {}, 0}, {LABEL(option_dots), {}, 1}, {LABEL(option_line), {}, 2}};
constexpr OptionLabel glyphs[] = {{LABEL(option_arrows_symbols), {}, 0},
                                  {LABEL(option_money_maths), {}, 1},
                                  {LABEL(option_punctuation), {}, 2},
                                  {LABEL(option_all_in_font), {}, 3}};
constexpr OptionLabel object_4[] = {{LABEL(option_solid), {}, 0}, {LABEL(option_gradient), {}, 1}};
constexpr OptionLabel toc_level[] = {{LABEL(option_no), {}, 0},
                                     {LABEL(option_level_1), {}, 1},
                                     {LABEL(option_level_2), {}, 2},
                                     {LABEL(option_level_3), {}, 3}};
constexpr OptionLabel export_1[] = {
    {LABEL(option_all), {}, 0}, {LABEL(option_this_page), {}, 1}, {LABEL(option_from_to), {}, 2}};
constexpr OptionLabel design_2[] = {
    {LABEL(option_left), {}, 0}, {LABEL(option_centre), {}, 1}, {LABEL(option_right), {}, 2}};
constexpr OptionLabel paragraph_1[] = {{LABEL(option_left), {}, 0},
                                       {LABEL(option_centre), {}, 1},
                                       {LABEL(option_right), {}, 2},
                                       {LABEL(option_justify), {}, 3},
                                       {LABEL(option_all_lines), {}, 4}};
constexpr OptionLabel paragraph_2[] = {
    {LABEL(option_off), {}, 0}, {nullptr, "2", 2}, {nullptr, "3", 3}, {nullptr, "4", 4}};
constexpr OptionLabel context_bar_3[] = {{LABEL(option_left), {}, 0},
                                         {LABEL(option_centre), {}, 1},
                                         {LABEL(option_right), {}, 2},
                                         {LABEL(option_justify), {}, 3}};
constexpr OptionLabel para_extras[] = {{LABEL(option_off), {}, 0}, {nullptr, "2", 2}, {nullptr, "3", 3},
                                       {nullptr, "4", 4},          {nullptr, "5", 5}, {nullptr, "6", 6},
                                       {nullptr, "7", 7},          {nullptr, "8", 8}};
constexpr OptionLabel style_1[] = {{LABEL(option_left), {}, 0},
                                   {LABEL(option_centre), {}, 1},
                                   {LABEL(option_right), {}, 2},
                                   {LABEL(option_justify), {}, 3}};
constexpr OptionLabel style_2[] = {{LABEL(option_no), {}, 0},
                                   {LABEL(option_level_1), {}, 1},
                                   {LABEL(option_level_2), {}, 2},
                                   {LABEL(option_level_3), {}, 3}};
constexpr OptionLabel export_2[] = {
    {nullptr, "72", 72}, {nullptr, "150", 150}, {nullptr, "300", 300}, {nullptr, "600", 600}};
constexpr OptionLabel frame_2[] = {
    {nullptr, "1", 1}, {nullptr, "2", 2}, {nullptr, "3", 3}, {nullptr, "4", 4}};

#undef LABEL

// In the order of OptionSet.
constexpr OptionSetRow option_sets[] = {
    {OptionSet::new_sheet, "new-units", new_sheet},
    {OptionSet::section_sheet, "section-style", section_sheet},
    {OptionSet::object_1, "obj-gradient-shape", object_1},
    {OptionSet::frame_1, "frame-vertical", frame_1},
    {OptionSet::design_1, "pic-fit", design_1},
    {OptionSet::object_2, "obj-dash", object_2},
    {OptionSet::wrap, "wrap-mode", wrap},
    {OptionSet::object_3, "obj-arrow", object_3},
    {OptionSet::auto_styles, "auto-until", auto_styles},
    {OptionSet::context_bar_1, "ctx-transform", context_bar_1},
    {OptionSet::context_bar_2, "ctx-shape", context_bar_2},
    {OptionSet::cross_ref, "xref-format", cross_ref},
    {OptionSet::tabs_1, "tab-align-", tabs_1},
    {OptionSet::tabs_2, "tab-leader-", tabs_2},
    {OptionSet::glyphs, "glyph-set", glyphs},
    {OptionSet::object_4, "obj-fill-kind", object_4},
    {OptionSet::toc_level, "toc-level-", toc_level},
    {OptionSet::export_1, "export-range", export_1},
    {OptionSet::design_2, "cell-align", design_2},
    {OptionSet::paragraph_1, "para-align", paragraph_1},
    {OptionSet::paragraph_2, "para-drop", paragraph_2},
    {OptionSet::context_bar_3, "ctx-align", context_bar_3},
    {OptionSet::para_extras, "extras-drop-lines", para_extras},
    {OptionSet::style_1, "style-align", style_1},
    {OptionSet::style_2, "style-toc", style_2},
    {OptionSet::export_2, "export-dpi", export_2},
    {OptionSet::frame_2, "frame-cols", frame_2},
};

}  // namespace

const OptionSetRow& option_set(OptionSet set) {
    const auto index = static_cast<std::size_t>(set);
    if (index >= std::size(option_sets) || option_sets[index].set != set)
        base::fatal("option sets follow their enumeration");
    return option_sets[index];
}

OptionColors option_colors(gui::App& app) {
    const bool dark = gui_kit::theme(app).is_dark();
    return {gui_kit::theme_color(app, "foreground"), gui_kit::theme_color(app, "muted.foreground"),
            gui::hsla(0, 0, 1, dark ? 0.13f : 1.0f)};
}

gui::AnyElement option_segment(gui::App& app, std::string id, std::string label, bool selected,
                               std::function<void(gui::Window&, gui::App&)> on_click,
                               const OptionColors& colors) {
    // Measured at the medium weight, the widest a segment's text is drawn in, so a label is never cut;
    // a group wider than its room wraps instead.
    const float label_width = app.text_system().line_width(
        label, gui::Font{gui::interface_font_families(), 500, false}, segment_text_size);
    auto segment =
        gui::div()
            .id(gui::ElementId(id))
            .role(gui::Role::Button)
            .label(label)
            .selected(selected)
            .grow()
            .shrink(1)
            .basis(gui::px(0))
            .min_w(gui::px(std::ceil(label_width) + 2 * segment_padding))
            .h(gui::px(26))
            .p_x(gui::px(segment_padding))
            .flex_row()
            .items_center()
            .justify_center()
            .rounded(6)
            .text_size(gui::px(segment_text_size))
            .cursor_pointer()
            .text_color(selected ? colors.strong : colors.muted)
            .on_click([f = std::move(on_click)](const gui::ClickEvent&, gui::Window& w, gui::App& a) {
                if (f) f(w, a);
            });
    if (selected) {
        std::move(segment)
            .bg(colors.raised)
            .shadow({gui::BoxShadow{gui::hsla(0, 0, 0, 0.05f), {0, 1}, 2, 0}});
    } else {
        std::move(segment).hover(gui::style().text(colors.strong));
    }
    std::move(segment).child(ui::fit::FitLabel{.hide_below = std::nullopt,
                                               .id = gui::ElementId("label"),
                                               .text = std::move(label),
                                               .base = gui::div().min_w(gui::px(0))});
    return std::move(segment).into_element();
}

gui::AnyElement option_track(gui::App& app, std::vector<gui::AnyElement> segments) {
    const bool dark = gui_kit::theme(app).is_dark();
    auto track = gui::div()
                     .flex_row()
                     .flex_wrap()
                     .min_w(gui::px(0))
                     .p(gui::px(2))
                     .gap(gui::px(2))
                     .rounded(6)
                     .bg(gui::hsla(0, 0, 0, dark ? 0.28f : 0.06f));
    for (auto& segment : segments) std::move(track).child(std::move(segment));
    return std::move(track).into_element();
}

}  // namespace quirel_app::editor::widgets
