#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/json.hpp"
#include "gui/action_registry.hpp"
#include "gui/elements.hpp"
#include "gui/key_bindings.hpp"
#include "gui/termination.hpp"
#include "gui/tests/harness.hpp"
#include "gui/tests/input_sink.hpp"
#include "gui/tests/settle_until.hpp"

namespace gui {
namespace {

using testing::Harness;

struct Case {
    const char* text;
    Modifiers modifiers;
    const char* key;
    KeyDownEvent press;  // a key press that is this keystroke
    const char* label;
};

constexpr Modifiers ctrl{.control = true};
constexpr Modifiers ctrl_shift{.control = true, .shift = true};
constexpr Modifiers ctrl_alt{.control = true, .alt = true};
constexpr Modifiers ctrl_alt_shift{.control = true, .alt = true, .shift = true};
constexpr Modifiers shift{.shift = true};

// Every form the default and the application bindings are written in.
TEST(Keystroke, ParsesMatchesAndLabelsEveryFormTheBindingsUse) {
    const Case cases[] = {
        {"cmd-n", ctrl, "n", {"n", "n", ctrl}, "Ctrl+N"},
        {"cmd-shift-s", ctrl_shift, "s", {"s", "S", ctrl_shift}, "Ctrl+Shift+S"},
        {"cmd-alt-s", ctrl_alt, "s", {"s", "s", ctrl_alt}, "Ctrl+Alt+S"},
        {"cmd-alt-shift-v", ctrl_alt_shift, "v", {"v", "V", ctrl_alt_shift}, "Ctrl+Alt+Shift+V"},
        {"alt-cmd-h", ctrl_alt, "h", {"h", "h", ctrl_alt}, "Ctrl+Alt+H"},
        {"secondary-k", ctrl, "k", {"k", "k", ctrl}, "Ctrl+K"},
        {"cmd-,", ctrl, ",", {",", ",", ctrl}, "Ctrl+,"},
        {"cmd-/", ctrl, "/", {"/", "/", ctrl}, "Ctrl+/"},
        {"cmd-;", ctrl, ";", {";", ";", ctrl}, "Ctrl+;"},
        {"cmd-alt-'", ctrl_alt, "'", {"'", "'", ctrl_alt}, "Ctrl+Alt+'"},
        {"cmd-]", ctrl, "]", {"]", "]", ctrl}, "Ctrl+]"},
        {"cmd-[", ctrl, "[", {"[", "[", ctrl}, "Ctrl+["},
        // The "]" key with Shift held types "}": the unshifted key with Shift as a modifier matches.
        {"cmd-shift-]", ctrl_shift, "]", {"]", "}", ctrl_shift}, "Ctrl+Shift+]"},
        {"cmd-shift-[", ctrl_shift, "[", {"[", "{", ctrl_shift}, "Ctrl+Shift+["},
        {"cmd-=", ctrl, "=", {"=", "=", ctrl}, "Ctrl+="},
        // "+" is Shift with "=": the typed character matches with Shift dropped.
        {"cmd-+", ctrl, "+", {"=", "+", ctrl_shift}, "Ctrl++"},
        {"cmd--", ctrl, "-", {"-", "-", ctrl}, "Ctrl+-"},
        {"cmd-0", ctrl, "0", {"0", "0", ctrl}, "Ctrl+0"},
        {"cmd-alt-0", ctrl_alt, "0", {"0", "0", ctrl_alt}, "Ctrl+Alt+0"},
        {"cmd-1", ctrl, "1", {"1", "1", ctrl}, "Ctrl+1"},
        {"backspace", {}, "backspace", {"backspace", "", {}}, "\u232b"},
        {"delete", {}, "delete", {"delete", "", {}}, "\u2326"},
        {"pageup", {}, "pageup", {"pageup", "", {}}, "PAGEUP"},
        {"shift-pagedown", shift, "pagedown", {"pagedown", "", shift}, "Shift+PAGEDOWN"},
        {"shift-enter", shift, "enter", {"enter", "", shift}, "Shift+\u21a9"},
        {"cmd-enter", ctrl, "enter", {"enter", "", ctrl}, "Ctrl+\u21a9"},
        {"escape", {}, "escape", {"escape", "", {}}, "Esc"},
        {"tab", {}, "tab", {"tab", "", {}}, "Tab"},
        {"w", {}, "w", {"w", "w", {}}, "W"},
        {"\\", {}, "\\", {"\\", "\\", {}}, "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = parse_keystroke(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, (Keystroke{c.modifiers, c.key}));
        EXPECT_TRUE(keystroke_matches(*parsed, c.press));
        EXPECT_EQ(keystroke_label(*parsed), c.label);
    }
}

TEST(Keystroke, ModifiersMustMatchExactly) {
    const auto parse = [](const char* text) { return *parse_keystroke(text); };
    EXPECT_FALSE(keystroke_matches(parse("cmd-s"), {"s", "S", ctrl_shift}));
    EXPECT_FALSE(keystroke_matches(parse("s"), {"s", "s", ctrl}));
    EXPECT_FALSE(keystroke_matches(parse("cmd-shift-]"), {"]", "]", ctrl}));
    EXPECT_FALSE(keystroke_matches(parse("cmd-+"), {"=", "=", ctrl}));
    EXPECT_FALSE(keystroke_matches(parse("cmd-+"), {"=", "+", ctrl_alt}));
    EXPECT_FALSE(keystroke_matches(parse("enter"), {"enter", "", shift}));
}

TEST(Keystroke, RejectsWhatIsNoKeystroke) {
    for (const char* text : {"", "cmd-", "-cmd", "hyper-x", "cmd-shift", "cmd-S", "cmd-foo", "cmd-a b"}) {
        EXPECT_FALSE(parse_keystroke(text).has_value()) << text;
    }
    EXPECT_EQ(parse_keystroke("cmd-foo").error().to_string(), "the keystroke \"cmd-foo\" is not valid");
}

struct Undo {
    static constexpr std::string_view action_name = "test::Undo";
};
struct Redo {
    static constexpr std::string_view action_name = "test::Redo";
};
struct SetAppearance {
    static constexpr std::string_view action_name = "test::SetAppearance";
    std::uint8_t appearance = 0;
    static std::optional<SetAppearance> from_json(const base::json::Value& value) {
        if (!value.is_u64() || value.as_u64() > 255) return std::nullopt;
        return SetAppearance{static_cast<std::uint8_t>(value.as_u64())};
    }
    friend bool operator==(const SetAppearance&, const SetAppearance&) = default;
};

TEST(KeyBinding, SequencesSplitAtBlanksAndErrorsGiveNoBinding) {
    auto context = std::make_shared<const KeyContextPredicate>(*parse_key_context("Editor"));
    auto binding = bind_key("  cmd-k \t cmd-shift-z  ", BoxedAction::of(Redo{}), context);
    ASSERT_TRUE(binding.has_value());
    ASSERT_EQ(binding->keystrokes.size(), 2u);
    EXPECT_EQ(binding->keystrokes[1], (Keystroke{ctrl_shift, "z"}));
    EXPECT_EQ(binding_label(*binding), "Ctrl+K Ctrl+Shift+Z");
    EXPECT_EQ(context.use_count(), 2);
    binding = bind_key("cmd-k bogus-x", BoxedAction::of(Redo{}), context);
    EXPECT_FALSE(binding.has_value());
    EXPECT_EQ(context.use_count(), 1);
    EXPECT_FALSE(parse_key_context("Quirel Text").has_value());
    EXPECT_FALSE(parse_key_context("").has_value());
}

TEST(Actions, BoxedActionsCompareByTypeAndData) {
    EXPECT_EQ(BoxedAction::of(Redo{}), BoxedAction::of(Redo{}));
    EXPECT_FALSE(BoxedAction::of(Redo{}) == BoxedAction::of(Undo{}));
    EXPECT_EQ(BoxedAction::of(SetAppearance{2}), BoxedAction::of(SetAppearance{2}));
    EXPECT_FALSE(BoxedAction::of(SetAppearance{2}) == BoxedAction::of(SetAppearance{1}));
    EXPECT_EQ(BoxedAction::of(Redo{}).name(), "test::Redo");
}

TEST(Actions, TheRegistryBuildsByNameFromJsonData) {
    ActionRegistry registry;
    registry.add<Undo>();
    registry.add<SetAppearance>();
    auto parse = [](std::string_view text) { return std::move(base::json::parse(text)->value); };
    for (const char* data : {"null", "3", "\"x\"", "[1]", "{\"a\":1}"}) {
        auto undo = registry.build("test::Undo", parse(data));
        ASSERT_TRUE(undo.has_value()) << data;
        EXPECT_EQ(*undo, BoxedAction::of(Undo{}));
    }
    auto dark = registry.build("test::SetAppearance", parse("2"));
    ASSERT_TRUE(dark.has_value());
    ASSERT_NE(dark->template as<SetAppearance>(), nullptr);
    EXPECT_EQ(dark->template as<SetAppearance>()->appearance, 2);
    auto bad = registry.build("test::SetAppearance", parse("\"dark\""));
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().to_string(), "the data for the action test::SetAppearance is not valid");
    EXPECT_EQ(registry.build("test::Nothing", parse("null")).error().to_string(),
              "there is no action named test::Nothing");
    EXPECT_EQ(registry.name_of(typeid(SetAppearance)), "test::SetAppearance");
    EXPECT_EQ(registry.names(), (std::vector<std::string_view>{"test::Undo", "test::SetAppearance"}));
}

struct Hide {
    static constexpr std::string_view action_name = "test::Hide";
};
struct ToggleEdges {
    static constexpr std::string_view action_name = "test::ToggleEdges";
};
struct ToolSelect {
    static constexpr std::string_view action_name = "test::ToolSelect";
};
struct Copy {
    static constexpr std::string_view action_name = "test::Copy";
};
struct CopyText {
    static constexpr std::string_view action_name = "test::CopyText";
};
struct Save {
    static constexpr std::string_view action_name = "test::Save";
};

using testing::binding;

// An editor with a canvas and, inside it, a text field of the kit; the log says who got what.
struct EditorFixture : ::testing::Test {
    std::vector<std::string> log;
    FocusHandle editor, canvas, field;
    std::unique_ptr<Harness> h;

    void SetUp() override {
        h = std::make_unique<Harness>([this](Window&, Context<testing::FunctionView>&) {
            auto note = [this](std::string what) {
                return [this, what](const auto&, Window&, App&) { log.push_back(what); };
            };
            return div()
                .size_full()
                .key_context("Editor")
                .track_focus(editor)
                .on_action<ToggleEdges>(note("toggle edges"))
                .on_action<Copy>(note("editor copy"))
                .on_key_down([this](const KeyDownEvent& e, Window&, App&) { log.push_back("key " + e.key); })
                .child(div()
                           .id("canvas")
                           .w(px(200))
                           .h(px(200))
                           .key_context("Canvas")
                           .track_focus(canvas)
                           .on_action<ToolSelect>(note("tool select"))
                           .child(div()
                                      .id("field")
                                      .w(px(100))
                                      .h(px(20))
                                      .key_context("TextInput")
                                      .track_focus(field)
                                      .on_action<CopyText>(note("field copy"))))
                .into_element();
        });
        editor = h->app.new_focus_handle();
        canvas = h->app.new_focus_handle();
        field = h->app.new_focus_handle();
        bind_keys(h->app, {});
        std::vector<KeyBinding> bindings;
        bindings.push_back(binding("cmd-h", BoxedAction::of(Hide{})));
        bindings.push_back(binding("cmd-h", BoxedAction::of(ToggleEdges{}), "Editor"));
        bindings.push_back(binding("v", BoxedAction::of(ToolSelect{}), "Canvas"));
        bindings.push_back(binding("cmd-c", BoxedAction::of(Copy{}), "Editor"));
        bindings.push_back(binding("cmd-c", BoxedAction::of(CopyText{}), "TextInput"));
        bindings.push_back(binding("cmd-k cmd-s", BoxedAction::of(Save{}), "Editor"));
        bind_keys(h->app, std::move(bindings));
        hide_ = h->app.on_action<Hide>(DispatchPhase::Bubble,
                                       [this](const Hide&, App&) { log.push_back("hide"); });
        save_ = h->app.on_action<Save>(DispatchPhase::Bubble,
                                       [this](const Save&, App&) { log.push_back("save"); });
        h->window().refresh();
        h->app.run_until_idle();
    }
    void focus(const FocusHandle& handle) {
        h->window().focus(handle);
        h->app.run_until_idle();
    }
    std::vector<std::string> press(const char* key, Modifiers modifiers = {}) {
        log.clear();
        h->window().dispatch_key_down(KeyDownEvent{key, key, modifiers, false}, h->app);
        h->app.run_until_idle();
        return log;
    }
    Subscription hide_, save_;
};

using Log = std::vector<std::string>;

TEST_F(EditorFixture, ABindingWhoseContextIsOnTheFocusPathBeatsOneWithout) {
    focus(canvas);
    EXPECT_EQ(press("h", ctrl), Log{"toggle edges"});
    EXPECT_EQ(press("v"), Log{"tool select"});
    h->window().blur();
    h->app.run_until_idle();
    // With the focus nowhere only the context-free binding holds.
    EXPECT_EQ(press("h", ctrl), Log{"hide"});
    EXPECT_EQ(press("v"), Log{});
}

TEST_F(EditorFixture, ContextBindingsHoldOnlyInsideTheirContext) {
    focus(editor);
    EXPECT_EQ(press("v"), Log{"key v"});
    EXPECT_EQ(press("c", ctrl), Log{"editor copy"});
    focus(field);
    // The text field's own Ctrl+C is deeper and wins over the editor's.
    EXPECT_EQ(press("c", ctrl), Log{"field copy"});
}

TEST_F(EditorFixture, ASequenceWaitsForItsSecondKeystroke) {
    focus(canvas);
    EXPECT_EQ(press("k", ctrl), Log{});
    EXPECT_EQ(press("s", ctrl), Log{"save"});
    // A second keystroke that continues nothing is handled on its own.
    EXPECT_EQ(press("k", ctrl), Log{});
    EXPECT_EQ(press("v"), Log{"tool select"});
}

// A view that declares its key context without taking the focus itself keeps its bindings while
// nothing is focused; elements inside it that track a focus of their own do not.
TEST(KeyContexts, WithNothingFocusedTheOutermostContextHolds) {
    std::vector<std::string> log;
    FocusHandle field;
    Harness h([&](Window&, Context<testing::FunctionView>&) {
        auto note = [&](std::string what) {
            return [&log, what](const auto&, Window&, App&) { log.push_back(what); };
        };
        return div()
            .size_full()
            .child(div()
                       .key_context("Editor")
                       .on_action<Copy>(note("editor copy"))
                       .child(div()
                                  .key_context("TextInput")
                                  .track_focus(field)
                                  .on_action<CopyText>(note("field copy"))
                                  .w(px(100))
                                  .h(px(20))))
            .into_element();
    });
    field = h.app.new_focus_handle();
    bind_keys(h.app, {binding("cmd-c", BoxedAction::of(Copy{}), "Editor"),
                      binding("cmd-v", BoxedAction::of(CopyText{}), "TextInput")});
    h.window().refresh();
    h.app.run_until_idle();
    auto press = [&](const char* key) {
        log.clear();
        h.window().dispatch_key_down(KeyDownEvent{key, key, ctrl, false}, h.app);
        h.app.run_until_idle();
        return log;
    };
    EXPECT_EQ(press("c"), Log{"editor copy"});
    EXPECT_EQ(press("v"), Log{});
    h.window().focus(field);
    h.app.run_until_idle();
    EXPECT_EQ(press("v"), Log{"field copy"});
    EXPECT_EQ(press("c"), Log{"editor copy"});
}

TEST(TextInput, GoesToTheFocusedElementsHandlerOnly) {
    auto typed = std::make_shared<testing::TypedText>();
    FocusHandle focus;
    std::vector<std::filesystem::path> dropped;
    Harness h([&](Window&, Context<testing::FunctionView>&) {
        return div()
            .size_full()
            .track_focus(focus)
            .child(AnyElement(std::make_unique<testing::InputSink>(
                focus, typed, [&](const FileDropEvent& e, Window&, App&) { dropped = e.paths; })))
            .into_element();
    });
    focus = h.app.new_focus_handle();
    h.window().refresh();
    h.app.run_until_idle();
    h.window().dispatch_text_input({"lost"}, h.app);
    EXPECT_EQ(typed->text, "");
    h.window().focus(focus);
    h.app.run_until_idle();
    h.window().dispatch_composition({"に", 3}, h.app);
    EXPECT_EQ(typed->marked, "に");
    h.window().dispatch_text_input({"日本"}, h.app);
    EXPECT_EQ(typed->text, "日本");
    EXPECT_EQ(typed->marked, "");
    h.window().dispatch_file_drop({{10, 10}, {"/tmp/a.qrld", "/tmp/b.qrld"}}, h.app);
    EXPECT_EQ(dropped, (std::vector<std::filesystem::path>{"/tmp/a.qrld", "/tmp/b.qrld"}));
}

TEST(Quitting, SigtermPassesThroughTheTerminationGuard) {
    App app;
    int asked = 0;
    TerminationReply reply = TerminationReply::Cancel;
    app.set_global(TerminationGuard{[&](App&) {
        ++asked;
        return reply;
    }});
    auto signals = watch_termination_signals(app);
    const auto wait_for = [&](int count) {
        EXPECT_TRUE(gui::testing::settle_until(app, [&] { return asked >= count; }));
    };
    ::kill(::getpid(), SIGTERM);
    wait_for(1);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(app.stopped());
    reply = TerminationReply::Now;
    ::kill(::getpid(), SIGINT);
    wait_for(2);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(app.stopped());
}

TEST(Quitting, AWindowClosesOnlyWhenItsShouldCloseCheckAllows) {
    Harness h([](Window&, Context<testing::FunctionView>&) { return div().into_element(); });
    bool allow = false;
    h.window().on_should_close([&](Window&, App&) { return allow; });
    EXPECT_FALSE(h.window().request_close(h.app));
    EXPECT_NE(h.app.window(h.window_id), nullptr);
    allow = true;
    EXPECT_TRUE(h.window().request_close(h.app));
    EXPECT_EQ(h.app.window(h.window_id), nullptr);
}

}  // namespace
}  // namespace gui
