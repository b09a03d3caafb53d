#include <optional>
#include <string>

#include "gui/div.hpp"
#include "gui_kit/button.hpp"
#include "gui_kit/theme.hpp"
#include "quirel_app/editor/design/editor_closures.hpp"
#include "quirel_app/editor/handlers/action_listeners.hpp"
#include "quirel_app/editor/inspector/inspector.hpp"
#include "quirel_app/editor/inspector/style_rows.hpp"
#include "quirel_app/editor/inspector/styles_shown.hpp"
#include "quirel_app/editor/lists/object_style_list.hpp"
#include "quirel_app/editor/lists/style_list.hpp"
#include "quirel_app/editor/text/text_attributes.hpp"
#include "texts/areas/inspector_tabs.hpp"

// The Styles tab: the frame, paragraph and character styles, each under its title with its buttons.
namespace quirel_app::editor {

namespace model = layout::model;

namespace {

using Body = design::EditorBody<>;

gui::Div group_title(std::string title) {
    return gui::div()
        .padding({gui::px(12), gui::px(12), gui::px(4), gui::px(12)})
        .text_size(gui::px(12))
        .font_weight(600)
        .child_text(std::move(title));
}

gui::Div action_bar() {
    return gui::div().flex_row().flex_wrap().items_center().p_x(gui::px(12)).p_y(gui::px(8)).gap(gui::px(6));
}

gui_kit::Button action_button(std::string id, std::string_view label, bool with_icon, bool disabled,
                              const gui::WeakEntity<Editor>& editor, Body body) {
    auto button = gui_kit::button(std::move(id))
                      .label(std::string(label))
                      .style(gui_kit::ButtonStyle::Outlined)
                      .disabled(disabled)
                      .on_click(design::editor_select(editor, std::move(body)));
    if (with_icon) return std::move(button).icon("icons/plus.svg");
    return button;
}

}  // namespace

gui::AnyElement inspector_styles(Editor& editor, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (!tab) return gui::div().into_element();
    gui::App& app = cx.app();
    const auto& t = texts::current_texts<texts::InspectorTabsTexts>();
    const model::Document& document = tab->history().current_state().layout;
    const doc::Selection& selection = tab->history().selection;
    const auto attrs = text::text_attrs_at_caret(editor);
    const std::optional<std::string> object_style =
        inspector::first_selected_object_style(document, selection);
    const inspector::StyleUses uses = inspector::document_style_uses(document, window);
    const gui::WeakEntity<Editor> handle = listener_handle(cx);

    auto frames = gui::div().flex_col().child(group_title(std::string(t.instyles_frame_styles)));
    for (const model::ObjectStyle& style : document.styles.objects)
        std::move(frames).child(inspector::object_style_row(style, object_style, handle, window, app));
    std::move(frames).child(action_bar()
                                .child(action_button("ostyle-new", t.instyles_new_from_selection, true,
                                                     selection.empty(), handle, lists::on_ostyle_new))
                                .child(action_button("ostyle-redefine", t.instyles_update_style, false,
                                                     !object_style, handle, lists::on_ostyle_redefine)
                                           .tooltip(std::string(t.instyles_update_frame_tip))));

    const inspector::ParaRowContext para_context{.document = document,
                                                 .current = attrs ? attrs->paragraph_style : std::nullopt,
                                                 .editor = handle,
                                                 .uses = uses};
    auto paragraphs = gui::div().flex_col().child(group_title(std::string(t.instyles_paragraph_styles)));
    for (const model::ParagraphStyle& style : document.styles.sheet.paragraph_styles)
        std::move(paragraphs).child(inspector::para_style_row(style, para_context, window, app));
    std::move(paragraphs)
        .child(action_bar()
                   .child(action_button("style-from", t.instyles_new_from_text, true, !attrs, handle,
                                        lists::on_style_from))
                   .child(action_button("style-redefine", t.instyles_update_style, false, !attrs, handle,
                                        lists::on_style_redefine)
                              .tooltip(std::string(t.instyles_update_paragraph_tip)))
                   .child(action_button("style-unused", t.instyles_delete_unused, false, false, handle,
                                        lists::on_style_unused)));

    const gui::Rgba hover = gui_kit::theme_color(app, "foreground").scale_alpha(0.05f);
    auto words = gui::div()
                     .flex_col()
                     .child(group_title(std::string(t.instyles_word_styles)))
                     .child(gui::div()
                                .id("cstyle-none")
                                .role(gui::Role::Button)
                                .flex_row()
                                .items_center()
                                .h(gui::px(32))
                                .p_x(gui::px(12))
                                .cursor_pointer()
                                .text_size(gui::px(13))
                                .text_color(gui_kit::theme_color(app, "muted.foreground"))
                                .hover(gui::style().bg(hover))
                                .child_text(std::string(t.instyles_plain_words))
                                .on_click(design::editor_click(
                                    handle, [](Editor& e, const gui::ClickEvent&, gui::Window& w,
                                               EditorContext& c) { lists::on_cstyle_none(e, w, c); })));
    for (const model::CharacterStyle& style : document.styles.sheet.character_styles)
        std::move(words).child(inspector::char_style_row(style, handle, window, app));
    std::move(words).child(action_bar().child(
        action_button("cstyle-new", t.instyles_new_char_style, true, false, handle, lists::on_cstyle_new)));

    return gui::div()
        .id("inspector-styles")
        .flex_col()
        .child(std::move(frames))
        .child(std::move(paragraphs))
        .child(std::move(words))
        .into_element();
}

}  // namespace quirel_app::editor
