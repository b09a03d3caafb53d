#include "gui/key_bindings.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/input_state.hpp"
#include "gui_kit/root.hpp"
#include "quirel_app/editor/actions/key_binding_builders.hpp"
#include "quirel_app/editor/canvas/palette_dialog.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "shell/settings_store.hpp"
#include "texts/areas/commands.hpp"
#include "texts/lookup.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor {
namespace {

void fit(Editor& editor, bool spread, gui::Window& window, EditorContext& cx) {
    const DocumentTab* tab = editor.current();
    if (editor.services && editor.services->show_page)
        editor.services->show_page(editor, tab ? tab->current_page : 0, spread, window, cx);
}

constexpr std::string_view palette_context = "QuirelPalette";

// The kit binds only plain Enter in its inputs; in the palette Ctrl+Enter commits the same way.
void bind_palette_enter(gui::App& app) {
    if (app.has_global<gui::Keymap>())
        for (const gui::KeyBinding& binding : app.global<gui::Keymap>().bindings())
            if (binding.context && binding.context->name() == palette_context) return;
    gui::bind_keys(app,
                   {bind_built_in("cmd-enter", gui::BoxedAction::of(gui_kit::Enter{}), palette_context)});
}

}  // namespace

void on_fit_page(Editor& editor, const quirel::FitPage&, gui::Window& window, EditorContext& cx) {
    fit(editor, false, window, cx);
}

void on_fit_spread(Editor& editor, const quirel::FitSpread&, gui::Window& window, EditorContext& cx) {
    fit(editor, true, window, cx);
}

void on_toggle_preview(Editor& editor, const quirel::TogglePreview&, gui::Window& window, EditorContext& cx) {
    editor.preview_mode = !editor.preview_mode;
    canvas_refresh(editor, window, cx);
}

void on_toggle_panels(Editor& editor, const quirel::TogglePanels&, gui::Window&, EditorContext& cx) {
    editor.panels_shown = !editor.panels_shown;
    cx.notify();
}

void on_toggle_mode(Editor&, const quirel::ToggleMode&, gui::Window&, EditorContext& cx) {
    gui::App& app = cx.app();
    const bool advanced = !app.has_global<ui::InterfaceMode>() || ui::interface_mode(app) == 0;
    shell::choose_interface_mode(advanced, app);
}

void on_show_start(Editor& editor, const quirel::ShowStart&, gui::Window& window, EditorContext& cx) {
    show_start_screen(editor, window, cx);
}

void on_show_shortcuts(Editor& editor, const quirel::ShowShortcuts&, gui::Window& window, EditorContext& cx) {
    open_sheet(editor, sheets::Shortcuts{}, sheets::shortcuts_width, window, cx.app());
}

void on_command_palette(Editor&, const quirel::CommandPalette&, gui::Window& window, EditorContext& cx) {
    gui::App& app = cx.app();
    bind_palette_enter(app);
    auto input = app.new_entity<gui_kit::InputState>([&](gui::Context<gui_kit::InputState>&) {
        gui_kit::InputState state(app);
        state.placeholder = std::string(texts::current_texts<texts::CommandsTexts>().cmd_palette_placeholder);
        return state;
    });
    auto palette = app.new_entity<sheets::Palette>([&](gui::Context<sheets::Palette>& pcx) {
        sheets::Palette made{input, {}};
        made.input_changes = pcx.template subscribe<gui_kit::InputEvent, gui_kit::InputState>(
            input, [id = window.id()](sheets::Palette&, gui::Entity<gui_kit::InputState> field,
                                      const gui_kit::InputEvent& event, gui::Context<sheets::Palette>& c) {
                if (event.kind == gui_kit::InputEvent::Kind::Change) c.notify();
                if (event.kind != gui_kit::InputEvent::Kind::PressEnter || !sheets::Palette::run_query)
                    return;
                // The command runs once the input's event is over, as a key binding's would.
                c.app().defer([id, field](gui::App& a) {
                    const std::string query = field.read(a).text();
                    (void)a.update_window(
                        id, [&](gui::Window& w, gui::App& wa) { sheets::Palette::run_query(query, w, wa); });
                });
            });
        return made;
    });
    gui_kit::open_dialog(window, app, canvas_edit::palette_dialog_builder(gui::AnyView(palette)));
    // The dialog takes the focus as it opens; the query has it from then on.
    window.focus(input.read(app).focus);
}

}  // namespace quirel_app::editor
