#include "quirel_app/editor/bars/context_bar.hpp"

#include <algorithm>
#include <memory>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "gui_kit/toggles.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/bars/geometry_fields.hpp"
#include "quirel_app/editor/bars/regions.hpp"
#include "quirel_app/editor/bars/shown.hpp"
#include "quirel_app/editor/look/appearance.hpp"
#include "quirel_app/editor/saving/font_families.hpp"
#include "quirel_app/editor/text/paragraph_edits.hpp"
#include "quirel_app/editor/widgets/num_field.hpp"
#include "quirel_app/editor/widgets/option_group.hpp"
#include "quirel_app/editor/widgets/rows.hpp"
#include "quirel_app/editor/workspace/workspace_requests.hpp"
#include "texts/areas/bars.hpp"
#include "texts/areas/controls.hpp"
#include "texts/language.hpp"
#include "ui/palette.hpp"

namespace quirel_app::editor {

namespace bars {

namespace {

template <typename F>
std::function<void(gui::Window&, gui::App&)> on_editor(gui::WeakEntity<Editor> editor, F f) {
    return [editor = std::move(editor), f = std::move(f)](gui::Window& window, gui::App& app) {
        (void)update_editor(editor, window, app, f);
    };
}

template <typename Action>
std::function<void(gui::Window&, gui::App&)> dispatch() {
    return [](gui::Window& window, gui::App& app) { window.dispatch_action(Action{}, app); };
}

gui::AnyElement segmented(float min_width, widgets::OptionSet set, std::uint8_t current,
                          gui::WeakEntity<Editor> editor,
                          std::function<void(Editor&, std::uint8_t, gui::Window&, EditorContext&)> choose,
                          gui::App& app) {
    auto listener = std::make_shared<const std::function<void(const std::uint8_t&, gui::Window&, gui::App&)>>(
        [editor = std::move(editor), choose = std::move(choose)](const std::uint8_t& value, gui::Window& w,
                                                                 gui::App& a) {
            (void)update_editor(editor, w, a, [&](Editor& e, gui::Window& win, EditorContext& cx) {
                choose(e, value, win, cx);
            });
        });
    return gui::div()
        .min_w(gui::px(min_width))
        .child(widgets::option_group<std::uint8_t>(app, widgets::option_items<std::uint8_t>(set), current,
                                                   listener, widgets::option_set(set).prefix,
                                                   widgets::option_colors(app)))
        .into_element();
}

// The label is drawn as the toggle acts: bold, italic or underlined.
gui::AnyElement toggle(std::string id, gui::Div label, bool on,
                       std::function<void(gui::Window&, gui::App&)> click, gui::App& app) {
    const gui::Rgba foreground = gui_kit::theme_color(app, "foreground");
    auto box = gui::div()
                   .id(gui::ElementId(std::move(id)))
                   .w(gui::px(28))
                   .h(gui::px(28))
                   .flex_none()
                   .flex_row()
                   .items_center()
                   .justify_center()
                   .rounded(6)
                   .text_size(gui::px(14))
                   .cursor_pointer()
                   .selected(on)
                   .hover(gui::style().bg(foreground.scale_alpha(0.07f)))
                   .on_click([click = std::move(click)](const gui::ClickEvent&, gui::Window& w, gui::App& a) {
                       click(w, a);
                   });
    if (on) std::move(box).bg(ui::ui_palette(app).selection).text_color(foreground);
    return std::move(box).child(std::move(label)).into_element();
}

std::vector<gui::AnyElement> text_controls(Editor& editor, const text::TextAttrs& attrs, EditorContext& cx) {
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::BarsTexts>();
    const auto weak = cx.weak_entity();
    const doc_format::DocumentState* state = view_document(editor);
    const layout::model::StyleList<layout::model::ParagraphStyle> no_styles;
    const auto& styles = state ? state->layout.styles.sheet.paragraph_styles : no_styles;
    std::vector<gui::AnyElement> out;

    out.push_back(
        gui_kit::button("ctx-style")
            .label(style_button_label(attrs.paragraph_style, styles))
            .tooltip(std::string(t.bars_text_style))
            .menu_options(context_menu_options())
            .dropdown_menu([styles, weak](gui::Window&, gui::App&) { return style_menu_items(styles, weak); })
            .into_element());

    out.push_back(gui_kit::button("ctx-font")
                      .label(attrs.family)
                      .menu_options(context_menu_options())
                      .dropdown_menu([families = font_family_names(editor), weak](gui::Window&, gui::App&) {
                          return font_menu_items(families ? *families : std::vector<std::string>{}, weak);
                      })
                      .into_element());

    widgets::NumField size;
    size.value = static_cast<double>(attrs.size);
    size.id = "ctx-size";
    size.suffix = "pt";
    size.decimals = 1;
    size.on_change = [weak](double value, gui::Window& w, gui::App& a) {
        (void)update_editor(weak, w, a, [&](Editor& e, gui::Window& win, EditorContext& c) {
            text::set_type_size(e, static_cast<float>(value), win, c);
        });
    };
    out.push_back(gui::div().w(gui::px(84)).flex_none().child(std::move(size).into_element()).into_element());

    const auto letter = [](const char* text) { return gui::div().font_weight(400).child_text(text); };
    out.push_back(
        toggle("ctx-bold", letter("B").font_weight(800), attrs.bold, dispatch<quirel::Bold>(), app));
    out.push_back(toggle("ctx-italic", letter("I").italic(), attrs.italic, dispatch<quirel::Italic>(), app));
    out.push_back(toggle("ctx-underline", letter("U").underline(), attrs.underline,
                         dispatch<quirel::Underline>(), app));

    out.push_back(segmented(
        150, widgets::OptionSet::context_bar_3, std::to_underlying(attrs.alignment), weak,
        [](Editor& e, std::uint8_t value, gui::Window& w, EditorContext& c) {
            text::set_alignment(e, value, w, c);
        },
        app));
    return out;
}

std::vector<gui::AnyElement> picture_controls(gui::App& app) {
    const auto& bars_texts = texts::current_texts<texts::BarsTexts>();
    const auto& controls_texts = texts::current_texts<texts::ControlsTexts>();
    const auto button = [&](std::string id, std::string_view label,
                            std::function<void(gui::Window&, gui::App&)> click) {
        return widgets::icon_label_button(std::move(id), std::string(label), std::nullopt, app)
            .on_click([click = std::move(click)](const gui::ClickEvent&, gui::Window& w, gui::App& a) {
                click(w, a);
            })
            .into_element();
    };
    std::vector<gui::AnyElement> out;
    out.push_back(button("ctx-place", bars_texts.bars_place_picture, dispatch<quirel::Place>()));
    out.push_back(button("ctx-fill", controls_texts.option_fill_frame, dispatch<quirel::FitFill>()));
    out.push_back(button("ctx-fit", controls_texts.option_show_all, dispatch<quirel::FitContent>()));
    out.push_back(button("ctx-frame", bars_texts.bars_frame_to_picture, dispatch<quirel::FitFrame>()));
    out.push_back(button("ctx-center", controls_texts.option_centre_it, dispatch<quirel::CenterContent>()));
    return out;
}

std::vector<gui::AnyElement> shape_controls(const Editor& editor, EditorContext& cx) {
    gui::App& app = cx.app();
    const auto weak = cx.weak_entity();
    std::vector<gui::AnyElement> out;
    out.push_back(segmented(
        320, widgets::OptionSet::context_bar_2, editor.tool.sub, weak,
        [](Editor& e, std::uint8_t value, gui::Window&, EditorContext& c) {
            workspace::choose_shape_kind(e, value, c);
        },
        app));
    if (shape_of(editor.tool) != ShapeTool::Polygon) return out;
    const auto& t = texts::current_texts<texts::BarsTexts>();
    widgets::NumField sides;
    sides.value = editor.polygon_sides;
    sides.id = "ctx-sides";
    sides.prefix = std::string(t.bars_sides);
    sides.on_change = [weak](double value, gui::Window& w, gui::App& a) {
        (void)update_editor(weak, w, a, [&](Editor& e, gui::Window&, EditorContext& c) {
            workspace::set_polygon_sides(e, value, c);
        });
    };
    out.push_back(
        gui::div().w(gui::px(90)).flex_none().child(std::move(sides).into_element()).into_element());
    out.push_back(gui_kit::checkbox("ctx-star", editor.polygon_star, std::string(t.bars_star),
                                    [weak](bool on, gui::Window& w, gui::App& a) {
                                        (void)update_editor(weak, w, a,
                                                            [&](Editor& e, gui::Window&, EditorContext& c) {
                                                                workspace::set_star_shape(e, on, c);
                                                            });
                                    }));
    return out;
}

}  // namespace

ContextControls context_controls(bool text_attributes, std::size_t selected, bool picture_selected,
                                 const Tool& tool) {
    if (text_attributes) return ContextControls::Text;
    if (selected == 1 && tool.kind != ToolKind::Transform)
        return picture_selected ? ContextControls::Picture : ContextControls::Geometry;
    if (tool.kind == ToolKind::Transform) return ContextControls::Transform;
    if (tool.kind == ToolKind::Shape) return ContextControls::Shape;
    return ContextControls::None;
}

std::string style_button_label(const std::optional<std::string>& style,
                               const layout::model::StyleList<layout::model::ParagraphStyle>& styles) {
    if (style) {
        const auto found =
            std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s.id == *style; });
        if (found != styles.end()) return style_display_name(found->id, found->name);
    }
    return std::string(texts::current_texts<texts::BarsTexts>().bars_several_styles);
}

std::vector<gui_kit::MenuItem> style_menu_items(
    const layout::model::StyleList<layout::model::ParagraphStyle>& styles, gui::WeakEntity<Editor> editor) {
    std::vector<gui_kit::MenuItem> items;
    items.reserve(styles.size());
    for (const auto& style : styles) {
        gui_kit::MenuItem item;
        item.label = style_display_name(style.id, style.name);
        // An Alt-click also clears the local formatting; a choice from the keyboard keeps it.
        item.on_choose = [editor, id = style.id](const gui::Modifiers& modifiers, gui::Window& window,
                                                 gui::App& app) {
            (void)update_editor(editor, window, app, [&](Editor& e, gui::Window& w, EditorContext& cx) {
                text::apply_text_style(e, id, modifiers.alt, w, cx);
            });
        };
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<gui_kit::MenuItem> font_menu_items(std::span<const std::string> families,
                                               gui::WeakEntity<Editor> editor) {
    std::vector<gui_kit::MenuItem> items;
    const std::size_t count = std::min(families.size(), kMostFontMenuItems);
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        gui_kit::MenuItem item;
        item.label = families[i];
        item.on_select =
            on_editor(editor, [family = families[i]](Editor& e, gui::Window& w, EditorContext& cx) {
                set_font_family(e, family, w, cx);
            });
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<ContextShown> context_shown(Editor& editor, gui::App&) {
    const std::optional<text::TextAttrs> attrs = text::text_attrs_at_caret(editor);
    const std::vector<layout::model::Item> selected = selected_objects(editor);
    const bool picture = selected.size() == 1 && layout::model::as_image_frame(selected.front());
    ContextShown shown;
    shown.controls = context_controls(attrs.has_value(), selected.size(), picture, editor.tool);
    if (shown.controls == ContextControls::Geometry) return std::nullopt;
    shown.tool = editor.tool;
    shown.polygon_sides = editor.polygon_sides;
    shown.polygon_star = editor.polygon_star;
    shown.language = texts::current_language();
    if (shown.controls == ContextControls::Text) {
        const doc_format::DocumentState* state = view_document(editor);
        TextControlsShown text;
        if (state) text.styles = state->layout.styles.sheet.paragraph_styles;
        text.style_label = style_button_label(attrs->paragraph_style, text.styles);
        text.families = font_family_names(editor);
        text.family = attrs->family;
        text.size = attrs->size;
        text.bold = attrs->bold;
        text.italic = attrs->italic;
        text.underline = attrs->underline;
        text.alignment = std::to_underlying(attrs->alignment);
        shown.text = std::move(text);
    }
    return shown;
}

gui_kit::MenuOptions context_menu_options() {
    gui_kit::MenuOptions options;
    options.max_height = 420;
    return options;
}

}  // namespace bars

std::vector<gui::AnyElement> context_bar(Editor& editor, gui::Window& window, EditorContext& cx) {
    const std::optional<text::TextAttrs> attrs = text::text_attrs_at_caret(editor);
    const std::vector<layout::model::Item> selected = selected_objects(editor);
    const bool picture = selected.size() == 1 && layout::model::as_image_frame(selected.front());
    switch (bars::context_controls(attrs.has_value(), selected.size(), picture, editor.tool)) {
        case bars::ContextControls::Text:
            return bars::text_controls(editor, *attrs, cx);
        case bars::ContextControls::Picture:
            return bars::picture_controls(cx.app());
        case bars::ContextControls::Geometry: {
            std::vector<gui::AnyElement> out;
            out.push_back(
                bars::geometry_fields(editor, selected.front(), bars::GeometryFit::OneRow, window, cx));
            return out;
        }
        case bars::ContextControls::Transform: {
            std::vector<gui::AnyElement> out;
            out.push_back(bars::segmented(
                260, widgets::OptionSet::context_bar_1, editor.tool.sub, cx.weak_entity(),
                [](Editor& e, std::uint8_t value, gui::Window&, EditorContext& c) {
                    workspace::choose_transform_mode(e, value, c);
                },
                cx.app()));
            return out;
        }
        case bars::ContextControls::Shape:
            return bars::shape_controls(editor, cx);
        case bars::ContextControls::None:
            break;
    }
    return {};
}

}  // namespace quirel_app::editor
