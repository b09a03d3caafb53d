#include "quirel_app/editor/setters/value_setters.hpp"

namespace quirel_app::editor::setters {

namespace model = layout::model;

void set_shadow_x(model::Shadow& shadow, double value) {
    shadow.x = value;
}

void set_shadow_y(model::Shadow& shadow, double value) {
    shadow.y = value;
}

void set_shadow_blur(model::Shadow& shadow, double value) {
    shadow.blur = value;
}

void set_shadow_opacity(model::Shadow& shadow, double percent) {
    shadow.opacity = static_cast<float>(percent / 100.0);
}

void set_strike(model::CharProps& props, bool on) {
    props.strikethrough = on;
}

void set_all_caps(model::CharProps& props, bool on) {
    props.caps = on ? model::Caps::AllCaps : model::Caps::Normal;
}

void set_small_caps(model::CharProps& props, bool on) {
    props.caps = on ? model::Caps::SmallCaps : model::Caps::Normal;
}

void set_superscript(model::CharProps& props, bool on) {
    props.position = on ? model::Position::Superscript : model::Position::Normal;
}

void set_subscript(model::CharProps& props, bool on) {
    props.position = on ? model::Position::Subscript : model::Position::Normal;
}

void set_space_before(model::ParaProps& props, double value) {
    props.space_before = static_cast<float>(value);
}

void set_space_after(model::ParaProps& props, double value) {
    props.space_after = static_cast<float>(value);
}

void set_left_indent(model::ParaProps& props, double value) {
    props.indent_left = static_cast<float>(value);
}

void set_right_indent(model::ParaProps& props, double value) {
    props.indent_right = static_cast<float>(value);
}

void set_first_line_indent(model::ParaProps& props, double value) {
    props.indent_first = static_cast<float>(value);
}

void set_find_case(sheets::FindSheet& sheet, bool on) {
    sheet.match_case = on;
}

void set_find_whole_word(sheets::FindSheet& sheet, bool on) {
    sheet.whole_word = on;
}

void set_find_pattern(sheets::FindSheet& sheet, bool on) {
    sheet.regular_expression = on;
}

}  // namespace quirel_app::editor::setters
