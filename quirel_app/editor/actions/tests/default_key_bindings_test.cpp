#include "quirel_app/editor/actions/default_key_bindings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/json_value.hpp"
#include "quirel_app/editor/actions/catalogue.hpp"

namespace quirel_app::editor {
namespace {

using gui::BoxedAction;

const std::vector<std::string> canvas_path = {"QuirelEditor", "QuirelCanvas"};
const std::vector<std::string> text_path = {"QuirelEditor", "QuirelText"};

gui::KeyDownEvent press(std::string key, gui::Modifiers modifiers = {}, std::string key_char = {}) {
    return {std::move(key), std::move(key_char), modifiers, false};
}

// The action a key press runs with the focus on the path, as the framework picks it.
std::string_view action_for(const gui::Keymap& keymap, const gui::KeyDownEvent& event,
                            const std::vector<std::string>& path) {
    const auto match = keymap.match(std::span(&event, 1), path);
    return match.complete.empty() ? std::string_view() : match.complete.front()->action.name();
}

gui::Keymap default_keymap() {
    gui::Keymap keymap;
    for (auto& binding : default_key_bindings()) keymap.add(std::move(binding));
    return keymap;
}

TEST(DefaultKeyBindings, EightyFourRowsOfCatalogueActionsInTheirContexts) {
    const auto bindings = default_key_bindings();
    ASSERT_EQ(bindings.size(), 84u);
    EXPECT_EQ(gui::binding_label(bindings.front()), "Ctrl+N");
    EXPECT_EQ(bindings.front().action, BoxedAction::of(quirel::NewDocument{}));
    EXPECT_EQ(bindings.front().context->name(), "QuirelEditor");
    EXPECT_EQ(bindings[74].keystrokes.front().key, "\\");
    EXPECT_EQ(bindings[74].action, BoxedAction::of(quirel::ToolLine{}));

    gui::ActionRegistry registry;
    register_editor_action_types(registry);
    std::map<std::string, int> per_context;
    for (const auto& binding : bindings) {
        SCOPED_TRACE(gui::binding_label(binding));
        ASSERT_TRUE(binding.context);
        ++per_context[binding.context->name()];
        EXPECT_EQ(binding.keystrokes.size(), 1u);
        EXPECT_FALSE(binding.input);
        auto built = registry.build(binding.action.name(), base::json::Value());
        ASSERT_TRUE(built);
        EXPECT_EQ(*built, binding.action);
    }
    EXPECT_EQ(per_context,
              (std::map<std::string, int>{{"QuirelCanvas", 40}, {"QuirelEditor", 41}, {"QuirelText", 3}}));

    // Rows 15 and 84: the second Redo repeats the first.
    EXPECT_EQ(bindings[14].keystrokes, bindings[83].keystrokes);
    EXPECT_EQ(bindings[14].action, BoxedAction::of(quirel::Redo{}));
    EXPECT_EQ(bindings[83].action, bindings[14].action);
    EXPECT_EQ(*bindings[83].context, *bindings[14].context);
}

TEST(DefaultKeyBindings, EachKeyActsOnlyWhereItsContextIsInFocus) {
    const auto keymap = default_keymap();
    const gui::Modifiers ctrl{.control = true};
    const gui::Modifiers ctrl_shift{.control = true, .shift = true};
    const std::vector<std::string> settings_path = {"SettingsWindow"};
    struct Case {
        gui::KeyDownEvent event;
        std::string_view on_canvas;
        std::string_view in_text;
    };
    const Case cases[] = {
        {press("v"), "quirel::ToolSelect", ""},
        {press("h"), "quirel::ToolHand", ""},
        {press("w"), "quirel::TogglePreview", ""},
        {press("\\"), "quirel::ToolLine", ""},
        {press("backspace"), "quirel::Delete", ""},
        {press("tab"), "quirel::TogglePanels", ""},
        {press("enter"), "quirel::FinishTool", ""},
        {press("enter", {.shift = true}), "", "quirel::InsertLineBreak"},
        {press("enter", ctrl), "", "quirel::InsertFrameBreak"},
        {press("escape"), "quirel::CancelTool", "quirel::CancelTool"},
        {press("z", ctrl), "quirel::Undo", "quirel::Undo"},
        {press("z", ctrl_shift), "quirel::Redo", "quirel::Redo"},
        {press("=", ctrl_shift, "+"), "quirel::ZoomIn", "quirel::ZoomIn"},
        {press("-", ctrl), "quirel::ZoomOut", "quirel::ZoomOut"},
        {press("pageup", {.shift = true}), "quirel::FirstPage", ""},
        {press("v", {.control = true, .alt = true, .shift = true}), "quirel::PasteInPlace",
         "quirel::PasteInPlace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event.key);
        EXPECT_EQ(action_for(keymap, c.event, canvas_path), c.on_canvas);
        EXPECT_EQ(action_for(keymap, c.event, text_path), c.in_text);
        EXPECT_EQ(action_for(keymap, c.event, settings_path), "");
    }
}

TEST(DefaultKeyBindings, CtrlHTogglesFrameEdgesOverTheContextlessHide) {
    auto keymap = default_keymap();
    auto hide = gui::bind_key("cmd-h", BoxedAction::of(quirel::Placeholder{}));
    ASSERT_TRUE(hide);
    keymap.add(std::move(*hide));
    const auto ctrl_h = press("h", {.control = true});
    EXPECT_EQ(action_for(keymap, ctrl_h, canvas_path), "quirel::ToggleFrameEdges");
    EXPECT_EQ(action_for(keymap, ctrl_h, {"SettingsWindow"}), "quirel::Placeholder");
}

}  // namespace
}  // namespace quirel_app::editor
