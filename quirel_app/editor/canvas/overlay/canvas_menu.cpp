#include "quirel_app/editor/canvas/overlay/canvas_menu.hpp"

#include <algorithm>
#include <string>

#include "quirel_app/editor/actions/catalogue.hpp"
#include "quirel_app/editor/canvas/text_at_point.hpp"
#include "texts/areas/canvas_menu.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

using gui_kit::MenuItem;
using texts::CanvasMenuTexts;

constexpr std::size_t kMostSuggestions = 6;

// No separator first or after another.
void add_separator(std::vector<MenuItem>& items) {
    if (!items.empty() && items.back().kind != MenuItem::Kind::Separator)
        items.push_back(MenuItem::separator());
}

MenuItem handled(std::string label, std::function<void(gui::Window&, gui::App&)> on_select) {
    MenuItem item;
    item.label = std::move(label);
    item.on_select = std::move(on_select);
    return item;
}

template <typename Action>
MenuItem command(std::string_view label) {
    return MenuItem::action_item(std::string(label), gui::BoxedAction::of(Action{}));
}

void add_spelling(std::vector<MenuItem>& items, const gui::WeakEntity<Editor>& editor,
                  const spelling::SpellingLookup& word, const CanvasMenuTexts& t) {
    if (word.suggestions.empty()) {
        MenuItem none = handled(std::string(t.canvas_menu_no_suggestions), {});
        none.disabled = true;
        items.push_back(std::move(none));
    }
    const std::size_t shown = std::min(word.suggestions.size(), kMostSuggestions);
    for (std::size_t i = 0; i < shown; ++i) {
        items.push_back(handled(word.suggestions[i], [editor, word, suggestion = word.suggestions[i]](
                                                         gui::Window& w, gui::App& app) {
            (void)update_editor(editor, w, app, [&](Editor& e, gui::Window& ew, EditorContext& cx) {
                spelling::apply_spelling_suggestion(e, word, suggestion, ew, cx);
            });
        }));
    }
    auto learn_or_ignore = [editor, text = word.text](spelling::SpellingCommand command) {
        return [editor, text, command](gui::Window& w, gui::App& app) {
            (void)update_editor(editor, w, app, [&](Editor& e, gui::Window&, EditorContext& cx) {
                spelling::learn_or_ignore_word(e, text, command, cx);
            });
        };
    };
    add_separator(items);
    items.push_back(
        handled(std::string(t.canvas_menu_ignore), learn_or_ignore(spelling::SpellingCommand::Ignore)));
    items.push_back(
        handled(std::string(t.canvas_menu_learn), learn_or_ignore(spelling::SpellingCommand::Learn)));
    add_separator(items);
}

}  // namespace

std::vector<MenuItem> canvas_context_menu(const gui::WeakEntity<Editor>& editor, gui::Window& window,
                                          gui::App& app) {
    const CanvasMenuTexts& t = texts::current_texts<CanvasMenuTexts>();
    std::vector<MenuItem> items;
    if (auto strong = editor.upgrade()) {
        const std::optional<spelling::SpellingLookup> word =
            strong->update(app, [&](Editor& e, EditorContext&) {
                return spelling_at_point(e, e.context_click.value_or(window.mouse_position()), app);
            });
        if (word) add_spelling(items, editor, *word, t);
    }
    items.push_back(command<quirel::Undo>(t.canvas_menu_undo));
    add_separator(items);
    items.push_back(command<quirel::Cut>(t.canvas_menu_cut));
    items.push_back(command<quirel::Copy>(t.canvas_menu_copy));
    items.push_back(command<quirel::Paste>(t.canvas_menu_paste));
    items.push_back(command<quirel::Duplicate>(t.canvas_menu_duplicate));
    items.push_back(command<quirel::Delete>(t.canvas_menu_delete));
    add_separator(items);
    items.push_back(command<quirel::Group>(t.canvas_menu_group));
    items.push_back(command<quirel::Ungroup>(t.canvas_menu_ungroup));
    add_separator(items);
    items.push_back(command<quirel::BringToFront>(t.canvas_menu_bring_to_front));
    items.push_back(command<quirel::SendToBack>(t.canvas_menu_send_to_back));
    add_separator(items);
    items.push_back(command<quirel::TextFrameOptions>(t.canvas_menu_text_frame_options));
    items.push_back(command<quirel::FitFill>(t.canvas_menu_fill_frame));
    items.push_back(command<quirel::OverrideTemplate>(t.canvas_menu_override_template));
    add_separator(items);
    items.push_back(command<quirel::Lock>(t.canvas_menu_lock));
    items.push_back(command<quirel::UnlockAll>(t.canvas_menu_unlock_all));
    return items;
}

}  // namespace quirel_app::editor::canvas_edit
