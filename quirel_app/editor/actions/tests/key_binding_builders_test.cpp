#include "quirel_app/editor/actions/key_binding_builders.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quirel_app/editor/actions/catalogue.hpp"

namespace quirel_app::editor {
namespace {

using gui::BoxedAction;
using gui::KeyBinding;
using gui::Keystroke;

std::shared_ptr<const gui::KeyContextPredicate> context_of(std::string name) {
    return std::make_shared<const gui::KeyContextPredicate>(std::move(name));
}

bool holds_on(const KeyBinding& binding, std::vector<std::string> path) {
    return !binding.context || binding.context->depth_on(path).has_value();
}

TEST(BindKey, KeystrokesInOrderWithoutEmptyPieces) {
    auto redo = gui::bind_key("cmd-shift-z", BoxedAction::of(quirel::Redo{}), context_of("QuirelEditor"));
    ASSERT_TRUE(redo);
    ASSERT_EQ(redo->keystrokes.size(), 1u);
    EXPECT_EQ(redo->keystrokes[0], (Keystroke{{.control = true, .shift = true}, "z"}));
    EXPECT_EQ(redo->action, BoxedAction::of(quirel::Redo{}));
    EXPECT_EQ(redo->context->name(), "QuirelEditor");
    EXPECT_FALSE(redo->input);

    auto chord = gui::bind_key("  cmd-k \t  cmd-alt-s  ", BoxedAction::of(quirel::SaveCopy{}));
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->keystrokes,
              (std::vector<Keystroke>{{{.control = true}, "k"}, {{.control = true, .alt = true}, "s"}}));
}

TEST(BindKey, ABadSecondKeystrokeGivesTheErrorAndReleasesThePredicate) {
    auto context = context_of("QuirelEditor");
    const std::weak_ptr<const gui::KeyContextPredicate> watched = context;
    auto binding = gui::bind_key("cmd-k cmd-nokey", BoxedAction::of(quirel::Undo{}), std::move(context),
                                 std::string("typed"));
    ASSERT_FALSE(binding);
    EXPECT_EQ(binding.error().to_string(), "the keystroke \"cmd-nokey\" is not valid");
    EXPECT_TRUE(watched.expired());
}

TEST(KeyBindingBuilders, CancelToolHoldsEverywhereOrInItsContext) {
    const auto everywhere = bind_cancel_tool(std::nullopt);
    EXPECT_FALSE(everywhere.context);
    EXPECT_TRUE(holds_on(everywhere, {}));

    const auto in_text = bind_cancel_tool("QuirelText");
    EXPECT_EQ(in_text.action, BoxedAction::of(quirel::CancelTool{}));
    EXPECT_EQ(in_text.keystrokes, (std::vector<Keystroke>{{{}, "escape"}}));
    EXPECT_TRUE(holds_on(in_text, {"QuirelEditor", "QuirelText"}));
    EXPECT_FALSE(holds_on(in_text, {"QuirelEditor", "QuirelCanvas"}));
}

TEST(KeyBindingBuilders, TwoRedoBindingsAreEqualButSeparate) {
    const auto first = bind_redo();
    const auto second = bind_redo();
    EXPECT_EQ(first.keystrokes, second.keystrokes);
    EXPECT_EQ(first.keystrokes, (std::vector<Keystroke>{{{.control = true, .shift = true}, "z"}}));
    EXPECT_EQ(first.action, second.action);
    EXPECT_EQ(first.action, BoxedAction::of(quirel::Redo{}));
    ASSERT_TRUE(first.context && second.context);
    EXPECT_EQ(*first.context, *second.context);
    EXPECT_EQ(first.context->name(), "QuirelEditor");
    EXPECT_NE(first.context, second.context);  // each binding parses its own predicate
}

TEST(KeyBindingBuilders, DeleteAndZoomInTakeTheCallersKeystroke) {
    struct Case {
        KeyBinding binding;
        BoxedAction action;
        Keystroke keystroke;
        std::string context;
    };
    const Case cases[] = {
        {bind_delete("backspace"), BoxedAction::of(quirel::Delete{}), {{}, "backspace"}, "QuirelCanvas"},
        {bind_delete("delete"), BoxedAction::of(quirel::Delete{}), {{}, "delete"}, "QuirelCanvas"},
        {bind_zoom_in("cmd-="), BoxedAction::of(quirel::ZoomIn{}), {{.control = true}, "="}, "QuirelEditor"},
        {bind_zoom_in("cmd-+"), BoxedAction::of(quirel::ZoomIn{}), {{.control = true}, "+"}, "QuirelEditor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keystroke.key);
        EXPECT_EQ(c.binding.action, c.action);
        EXPECT_EQ(c.binding.keystrokes, std::vector<Keystroke>{c.keystroke});
        ASSERT_TRUE(c.binding.context);
        EXPECT_EQ(c.binding.context->name(), c.context);
        EXPECT_FALSE(c.binding.input);
    }
    EXPECT_FALSE(holds_on(bind_delete("backspace"), {"QuirelEditor", "QuirelText"}));
}

TEST(KeyBindingBuiltIns, ATextThatDoesNotParseStopsTheProgram) {
    EXPECT_DEATH(bind_built_in("cmd-nokey", BoxedAction::of(quirel::Undo{}), "QuirelEditor"),
                 "a built-in keystroke parses");
    EXPECT_DEATH(bind_built_in("cmd-z", BoxedAction::of(quirel::Undo{}), "Quirel Editor"),
                 "a built-in key context parses");
}

}  // namespace
}  // namespace quirel_app::editor
