#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/wait_until.hpp"
#include "gui_kit/actions.hpp"
#include "gui_kit/key_bindings.hpp"
#include "gui_kit/menu.hpp"
#include "quirel_app/editor/listeners/canvas_listeners.hpp"
#include "quirel_app/editor/listeners/chip_drags.hpp"
#include "quirel_app/editor/listeners/element_listeners.hpp"
#include "quirel_app/editor/listeners/observers.hpp"
#include "quirel_app/editor/listeners/root_listeners.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "shell/settings_store.hpp"
#include "shell/shell_actions.hpp"

namespace quirel_app::editor::listeners {
namespace {

namespace fs = std::filesystem;

template <typename Event>
ElementHandler<Editor, Event> recording(std::vector<std::string>& calls, std::string name) {
    return [&calls, name](Editor&, const Event&, gui::Window&, EditorContext&) { calls.push_back(name); };
}

// An editor window: the root with the application actions and the dropped files, a plain area on
// the left, the canvas on the right and two pages of the strip along the top; every handler records.
struct Listeners : testing::EditorFixture {
    std::vector<std::string> calls;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> drops;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> template_drops;
    std::vector<fs::path> dropped;
    int abouts = 0;
    bool real_key_up = false;
    shell::SharedText template_name{"A-Master"};
    gui::FocusHandle canvas_focus = h.app.new_focus_handle();

    Listeners() {
        auto services = std::make_shared<EditorServices>(*read().services);
        services->show_about = [this](gui::Window&, gui::App&) { ++abouts; };
        run([&](Editor& e, gui::Window&, EditorContext&) { e.services = services; });
        h.view.update(h.app, [&](gui::testing::FunctionView& v, auto&) {
            v.build = [this](gui::Window& w, gui::Context<gui::testing::FunctionView>&) { return render(w); };
        });
        redraw();
        h.window().focus(canvas_focus);
        redraw();
    }

    gui::AnyElement render(gui::Window& window) {
        const gui::WeakEntity<Editor> weak = editor ? editor.downgrade() : gui::WeakEntity<Editor>{};
        window.on_file_drop(
            dropped_files_listener(weak, [this](Editor&, const std::vector<fs::path>& paths, gui::Window&,
                                                EditorContext&) { dropped = paths; }));
        const PageDropHandler on_drop = [this](Editor&, std::uint64_t source, std::uint64_t target,
                                               gui::Window&,
                                               EditorContext&) { drops.emplace_back(source, target); };
        const TemplateDropHandler on_template = [this](Editor&, std::uint64_t id, std::uint64_t target,
                                                       gui::Window&, EditorContext&) {
            template_drops.emplace_back(id, target);
        };
        auto page = [&](std::uint64_t index) {
            return gui::div()
                .id(gui::ElementId("page-" + std::to_string(index)))
                .w(gui::px(60))
                .h(gui::px(40))
                .on_drag(PageChipDrag{index}, page_chip_drag())
                .on_drop(page_chip_drop_listener(weak, index, on_drop))
                .on_drop(template_chip_drop_listener(weak, index, on_template));
        };
        auto template_row = gui::div()
                                .id("template-row")
                                .w(gui::px(60))
                                .h(gui::px(40))
                                .on_drag(TemplateChipDrag{template_name, 20}, template_chip_drag());
        CanvasHandlers handlers{
            .left_down = recording<gui::MouseDownEvent>(calls, "left"),
            .middle_down = recording<gui::MouseDownEvent>(calls, "middle"),
            .key_down = recording<gui::KeyDownEvent>(calls, "key down"),
            .key_up = real_key_up ? ElementHandler<Editor, gui::KeyUpEvent>(&on_canvas_key_up)
                                  : recording<gui::KeyUpEvent>(calls, "key up"),
            .scroll = recording<gui::ScrollWheelEvent>(calls, "scroll"),
            .pinch = recording<gui::PinchEvent>(calls, "pinch"),
        };
        auto canvas = canvas_host_listeners(
            gui::div().id("canvas").w(gui::px(200)).h(gui::px(200)).track_focus(canvas_focus), weak,
            handlers);
        auto root =
            gui::div()
                .id("root")
                .size_full()
                .flex_col()
                .child(gui::div().flex_row().child(page(0)).child(page(1)).child(std::move(template_row)))
                .child(gui::div()
                           .flex_row()
                           .child(gui::div().id("outside").w(gui::px(150)).h(gui::px(200)))
                           .child(std::move(canvas)));
        return app_action_listeners(std::move(root), weak).into_element();
    }

    void redraw() {
        h.window().refresh();
        h.app.run_until_idle();
    }
    gui::Point centre(std::string_view id) { return h.input().bounds_of(id)->center(); }
    // Presses at `from` and moves to `to` in steps, the button held: the drag is on, not dropped.
    void drag_to(gui::Point from, gui::Point to) {
        h.input().mouse_down(from);
        for (int i = 1; i <= 4; ++i) {
            const float t = i / 4.0f;
            h.window().dispatch_mouse(
                gui::MouseMoveEvent{
                    {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, gui::MouseButton::Left, {}},
                h.app);
            h.app.run_until_idle();
        }
    }
};

TEST_F(Listeners, TheCanvasHearsOnlyItsOwnButtonsOverIt) {
    auto input = h.input();
    input.mouse_down(centre("canvas"), gui::MouseButton::Right);
    input.mouse_up(centre("canvas"), gui::MouseButton::Right);
    EXPECT_TRUE(calls.empty()) << "a right press reaches neither the left nor the middle listener";
    input.mouse_down(centre("outside"), gui::MouseButton::Middle);
    input.mouse_up(centre("outside"), gui::MouseButton::Middle);
    EXPECT_TRUE(calls.empty()) << "a middle press outside the canvas";
    input.mouse_down(centre("canvas"), gui::MouseButton::Middle);
    input.mouse_up(centre("canvas"), gui::MouseButton::Middle);
    input.click("canvas");
    input.scroll(centre("outside"), {0, 1});
    input.scroll(centre("canvas"), {0, 1});
    input.press("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "left", "scroll", "key down", "key up"}));
}

TEST_F(Listeners, AStaleElementOfAClosedWindowDoesNothing) {
    auto click = editor_element_listener<gui::ClickEvent>(editor.downgrade(),
                                                          recording<gui::ClickEvent>(calls, "click"));
    click(gui::ClickEvent{}, h.window(), h.app);
    EXPECT_EQ(calls.size(), 1u);
    editor = {};  // the editor window closed
    h.app.run_until_idle();
    click(gui::ClickEvent{}, h.window(), h.app);
    h.input().click("canvas");
    h.window().dispatch_file_drop({centre("canvas"), {"/tmp/a.png"}}, h.app);
    h.window().dispatch_action(shell::About{}, h.app);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(abouts, 0);

    // A sheet's listener the same: the sheet released, nothing runs.
    struct Sheet {
        int clicks = 0;
    };
    auto sheet = h.app.new_entity<Sheet>([](gui::Context<Sheet>&) { return Sheet{}; });
    auto listener = sheet_element_listener<gui::ClickEvent>(
        sheet.downgrade(),
        [](Sheet& s, const gui::ClickEvent&, gui::Window&, gui::Context<Sheet>&) { ++s.clicks; });
    listener(gui::ClickEvent{}, h.window(), h.app);
    EXPECT_EQ(sheet.read(h.app).clicks, 1);
    auto weak = sheet.downgrade();
    sheet = {};
    h.app.run_until_idle();
    listener(gui::ClickEvent{}, h.window(), h.app);
    EXPECT_FALSE(weak.upgrade());
}

TEST_F(Listeners, OnlyReleasingSpaceEndsSpacePanning) {
    real_key_up = true;
    redraw();
    run([](Editor& e, gui::Window&, EditorContext&) { e.space_panning = true; });
    h.window().dispatch_key_up({"a", {}}, h.app);
    EXPECT_TRUE(read().space_panning) << "a key up other than space";
    h.window().dispatch_key_up({"space", {}}, h.app);
    EXPECT_FALSE(read().space_panning);
}

TEST_F(Listeners, APageChipDragShowsMovePageAndItsDropNamesSourceAndTarget) {
    auto input = h.input();
    const gui::Point from = centre("page-0"), to = centre("page-1");
    drag_to(from, to);
    ASSERT_TRUE(h.window().active_drag());
    EXPECT_NE(h.dump().find("Move page"), std::string::npos) << h.dump();
    input.mouse_up(to);
    EXPECT_EQ(drops, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 1}}));
    EXPECT_FALSE(h.window().active_drag());
    // Dropped on its own page: the same source and destination go to the handler.
    input.drag(to, {to.x + 3, to.y + 6});
    EXPECT_EQ(drops.back(), (std::pair<std::uint64_t, std::uint64_t>{1, 1}));
    EXPECT_TRUE(template_drops.empty()) << "a page chip is no template";
}

TEST_F(Listeners, ATemplateChipShowsItsNameAndItsDropNamesTemplateAndPage) {
    drag_to(centre("template-row"), centre("page-1"));
    ASSERT_TRUE(h.window().active_drag());
    EXPECT_NE(h.dump().find("A-Master"), std::string::npos) << h.dump();
    h.input().mouse_up(centre("page-1"));
    EXPECT_EQ(template_drops, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{20, 1}}));
    EXPECT_TRUE(drops.empty());
}

TEST_F(Listeners, DroppedFilesReachTheHandlerTogether) {
    h.window().dispatch_file_drop({centre("canvas"), {"/tmp/a.png", "/tmp/b.qrld"}}, h.app);
    EXPECT_EQ(dropped, (std::vector<fs::path>{"/tmp/a.png", "/tmp/b.qrld"}));
}

TEST_F(Listeners, ContactSupportHandsTheMailLinkToTheSpawnerAsOneArgument) {
    const fs::path script = folder.path() / "xdg-open";
    const fs::path record = folder.path() / "arguments";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record.string() << ".part'\nmv '"
                          << record.string() << ".part' '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    platform::testing::EnvironmentGuard path("PATH", folder.path().string() + ":/usr/bin:/bin");
    EXPECT_TRUE(h.window().dispatch_action(shell::ContactSupport{}, h.app));
    EXPECT_TRUE(base::testing::wait_until([&] { return fs::exists(record); }));
    std::ifstream in(record);
    const std::string seen((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(seen, "1|mailto:support@folvane.example|");
}

TEST_F(Listeners, TheRootAnswersAboutAndTheAppearance) {
    EXPECT_TRUE(h.window().dispatch_action(shell::About{}, h.app));
    EXPECT_EQ(abouts, 1);
    EXPECT_TRUE(h.window().dispatch_action(shell::SetAppearance{2}, h.app));
    h.app.run_until_idle();
    EXPECT_EQ(shell::settings_or_fallback(h.app)->shell_settings().appearance,
              shell::AppearanceSetting::Dark);
    EXPECT_TRUE(h.window().dispatch_action(shell::ZoomWindow{}, h.app)) << "taken, though headless";
}

// A view inside the window with the context-menu listener, an outer one that records what passes.
struct ContextMenus : testing::EditorFixture {
    int outer = 0;
    bool menu_area = false;
    gui::FocusHandle inner_focus = h.app.new_focus_handle();

    ContextMenus() {
        h.view.update(h.app, [&](gui::testing::FunctionView& v, auto&) {
            v.build = [this](gui::Window&, gui::Context<gui::testing::FunctionView>&) {
                auto focused = [this] {
                    return gui::div()
                        .id("focused")
                        .w(gui::px(80))
                        .h(gui::px(30))
                        .track_focus(inner_focus)
                        .into_element();
                };
                gui::AnyElement inner =
                    menu_area ? gui_kit::context_menu(
                                    "area", [focused](bool, gui::Window&, gui::App&) { return focused(); },
                                    [](gui::Window&, gui::App&) {
                                        return std::vector<gui_kit::MenuItem>{gui_kit::MenuItem::action_item(
                                            "Copy", gui::BoxedAction::of(gui_kit::Copy{}))};
                                    })
                              : focused();
                return gui::div()
                    .id("outer")
                    .size_full()
                    .on_action<gui_kit::ShowContextMenu>(
                        [this](const gui_kit::ShowContextMenu&, gui::Window&, gui::App&) { ++outer; })
                    .child(context_menu_listener(gui::div().id("workspace").child(std::move(inner))))
                    .into_element();
            };
        });
        redraw();
        h.window().focus(inner_focus);
        redraw();
    }
    void redraw() {
        h.window().refresh();
        h.app.run_until_idle();
    }
};

TEST_F(ContextMenus, NothingToOpenLetsTheActionGoOn) {
    EXPECT_TRUE(h.window().dispatch_action(gui_kit::ShowContextMenu{}, h.app));
    EXPECT_EQ(outer, 1);
}

TEST_F(ContextMenus, AMenuAroundTheFocusOpensAndKeepsTheAction) {
    menu_area = true;
    redraw();
    h.window().focus(inner_focus);
    redraw();
    EXPECT_TRUE(h.window().dispatch_action(gui_kit::ShowContextMenu{}, h.app));
    redraw();
    EXPECT_EQ(outer, 0);
    EXPECT_NE(h.dump().find("Copy"), std::string::npos) << h.dump();
}

TEST_F(ContextMenus, ShiftF10IsTheContextMenuKey) {
    gui_kit::bind_kit_keys(h.app);
    menu_area = true;
    redraw();
    h.window().focus(inner_focus);
    redraw();
    h.input().press("f10", {.shift = true});
    redraw();
    EXPECT_NE(h.dump().find("Copy"), std::string::npos) << h.dump();
}

TEST(InputForwarding, NothingRunsWithoutTheSubscriberTheInputOrTheWindow) {
    gui::testing::Harness h{
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); }};
    struct Input {};
    struct Palette {
        std::vector<std::string> seen;
    };
    auto palette = h.app.new_entity<Palette>([](gui::Context<Palette>&) { return Palette{}; });
    auto input = h.app.new_entity<Input>([](gui::Context<Input>&) { return Input{}; });
    const auto run = [](Palette& p, gui::Entity<Input>&, const std::string& event, gui::Window&,
                        gui::Context<Palette>&) { p.seen.push_back(event); };
    forward_input_event(palette.downgrade(), input.downgrade(), h.window_id, std::string("typed"), h.app,
                        run);
    forward_input_event(palette.downgrade(), input.downgrade(), h.window_id + 99, std::string("no window"),
                        h.app, run);
    auto weak_input = input.downgrade();
    input = {};
    h.app.run_until_idle();
    forward_input_event(palette.downgrade(), weak_input, h.window_id, std::string("no input"), h.app, run);
    EXPECT_EQ(palette.read(h.app).seen, (std::vector<std::string>{"typed"}));
}

TEST_F(Listeners, ObserversEndOnceTheEditorIsGone) {
    int menus = 0;
    auto services = std::make_shared<EditorServices>(*read().services);
    services->build_app_menus = [&](gui::App&) { ++menus; };
    run([&](Editor& e, gui::Window&, EditorContext&) { e.services = services; });
    auto on_menus = menus_observer(editor.downgrade());
    auto on_editor = editor_observer(editor.downgrade(), true);
    EXPECT_TRUE(on_menus(h.app));
    EXPECT_TRUE(on_editor(h.app));
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(log->refreshes, 1);
    editor = {};
    h.app.run_until_idle();
    EXPECT_FALSE(on_menus(h.app));
    EXPECT_FALSE(on_editor(h.app));
    EXPECT_FALSE(appearance_observer(gui::WeakEntity<Editor>{})(h.window(), h.app));
    EXPECT_EQ(menus, 2);
}

}  // namespace
}  // namespace quirel_app::editor::listeners
