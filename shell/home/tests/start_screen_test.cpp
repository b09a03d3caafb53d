#include <gtest/gtest.h>

#include "gui_kit/panels.hpp"
#include "shell/active_guide.hpp"
#include "shell/home/home_layout.hpp"
#include "shell/home/tests/home_fixture.hpp"
#include "shell/settings/settings_window.hpp"
#include "texts/home_catalogue.hpp"
#include "texts/language.hpp"
#include "texts/plural.hpp"
#include "ui/components/bounds_registry.hpp"
#include "ui/toast.hpp"

namespace shell::home::view {
namespace {

using testing::HomeHarness;
using testing::TableContent;

bool same_row(HomeHarness& h, std::string_view a, std::string_view b) {
    return h.bounds(a)->origin.y == h.bounds(b)->origin.y;
}

TEST(StartScreenLayout, WidthsBandsAndCentring) {
    EXPECT_EQ(content_width(600), 272);
    EXPECT_EQ(content_width(1500), 1000);
    EXPECT_EQ(content_width(100), 240);
    struct Case {
        float width;
        int new_columns;
    };
    for (const Case c : {Case{760, 5}, Case{759.9f, 4}, Case{520, 4}, Case{519, 2}})
        EXPECT_EQ(grid_columns(new_columns, c.width), c.new_columns) << c.width;

    HomeHarness h(testing::application_lists(), {600, 880});
    // Narrow: tasks and New in two columns.
    EXPECT_TRUE(same_row(h, "task-flyer", "task-poster"));
    EXPECT_FALSE(same_row(h, "task-flyer", "task-trifold"));
    EXPECT_TRUE(same_row(h, "preset-a4", "preset-a5"));
    EXPECT_FALSE(same_row(h, "preset-a4", "preset-letter"));
    EXPECT_EQ(h.bounds("start-content")->size.width, 352);

    h.kit->window().resize({1500, 880});
    h.app().run_until_idle();
    const gui::Bounds column = *h.bounds("start-content");
    EXPECT_EQ(column.size.width, 1080);
    EXPECT_EQ(column.origin.x, 248 + (1500 - 248 - 1080) / 2);
    EXPECT_TRUE(same_row(h, "preset-a4", "preset-magazine"));
    EXPECT_TRUE(same_row(h, "task-flyer", "task-menu"));
}

TEST(StartScreenLayout, TasksShowEightUntilSeeAllAndNewNeedsSomething) {
    TableContent eight = testing::application_lists();
    eight.task_list.push_back(testing::card("extra", "Extra", "", ""));
    HomeHarness h8(eight);
    EXPECT_FALSE(h8.has("see-all"));
    EXPECT_TRUE(h8.has("task-extra"));

    TableContent nine = eight;
    nine.task_list.push_back(testing::card("ninth", "Ninth", "", ""));
    HomeHarness h(nine);
    EXPECT_EQ(h.texts_under("see-all"), "See all");
    EXPECT_TRUE(h.has("task-extra"));
    EXPECT_FALSE(h.has("task-ninth"));
    ASSERT_TRUE(h.input().click("see-all"));
    EXPECT_TRUE(h.has("task-ninth"));
    EXPECT_EQ(h.texts_under("see-all"), "Show fewer");

    TableContent nothing_new = testing::application_lists();
    nothing_new.preset_list.clear();
    nothing_new.custom_size = false;
    HomeHarness bare(nothing_new);
    EXPECT_FALSE(bare.has("start-new-grid"));
    nothing_new.custom_size = true;
    HomeHarness custom(nothing_new);
    EXPECT_EQ(custom.texts_under("start-new-grid"), "Custom|Any size");
}

TEST(StartScreenNavigation, ItemsFollowTheListsAndTheSearch) {
    TableContent empty;
    HomeHarness bare(empty);
    std::vector<std::string> items;
    for (const auto& node : bare.window().frame_record().nodes)
        if (node.id.starts_with("nav-")) items.push_back(node.id);
    EXPECT_EQ(items, (std::vector<std::string>{"nav-Home", "nav-settings"}));

    TableContent many = testing::application_lists();
    many.sample_list.resize(1000);
    for (std::size_t i = 0; i < many.sample_list.size(); ++i) many.sample_list[i].id = std::to_string(i);
    HomeHarness h(many);
    EXPECT_EQ(h.texts_under("nav-Samples"), "Samples|1000");
    EXPECT_TRUE(h.has("nav-Templates"));
    EXPECT_TRUE(h.window().frame_record().find("nav-Home")->states.selected);
    h.set_search("  ");
    EXPECT_TRUE(h.window().frame_record().find("nav-Home")->states.selected);
    EXPECT_TRUE(h.has("start-tasks-grid"));
    h.show(StartPage::Templates);
    h.set_search("a");
    for (const char* id : {"nav-Home", "nav-Templates", "nav-Samples"})
        EXPECT_FALSE(h.window().frame_record().find(id)->states.selected) << id;
    // The greeting row with the search on every page while searching.
    EXPECT_TRUE(h.has("search-field"));
}

TEST(StartScreenNavigation, TheCurrentItemKeepsTheScrollAnotherGoesToTheTop) {
    HomeHarness h(testing::application_lists(), {1000, 400});
    const gui::Bounds main = *h.bounds("start-main");
    const gui::Point inside{main.origin.x + 100, main.origin.y + 100};
    h.input().move_to(inside);
    h.input().scroll(inside, {0, -20});
    const float scrolled = h.bounds("start-content")->origin.y;
    ASSERT_LT(scrolled, 0);

    // Blanks keep the page, so nothing shortens it meanwhile.
    h.set_search("  ");
    ASSERT_TRUE(h.input().click("nav-Home"));
    EXPECT_EQ(h.state().search_input.read(h.app()).text(), "");
    EXPECT_EQ(h.bounds("start-content")->origin.y, scrolled);

    ASSERT_TRUE(h.input().click("nav-Templates"));
    EXPECT_EQ(h.state().page, StartPage::Templates);
    EXPECT_EQ(h.bounds("start-content")->origin.y, 0);
}

TEST(StartScreenNavigation, EnterActsShiftEnterPassesAndSettingsOpens) {
    HomeHarness h;
    ASSERT_TRUE(h.input().click("nav-Templates"));
    h.show(StartPage::Home);
    h.input().press("enter", {.shift = true});
    EXPECT_EQ(h.state().page, StartPage::Home);
    EXPECT_EQ(h.passed_keys.back(), "enter");
    h.passed_keys.clear();
    h.input().press("space");
    EXPECT_EQ(h.state().page, StartPage::Templates);
    EXPECT_TRUE(h.passed_keys.empty());

    ASSERT_TRUE(h.input().click("nav-settings"));
    ASSERT_TRUE(h.app().has_global<SettingsWindow>());
    const gui::WindowId first = h.app().global<SettingsWindow>().window;
    h.app().close_window(first);
    h.app().run_until_idle();
    h.window().activate();
    h.input().press("enter");
    EXPECT_NE(h.app().global<SettingsWindow>().window, first);
}

TEST(StartScreenKeys, FindKeysEscapeChainAndTab) {
    HomeHarness h;
    h.show(StartPage::Samples);
    h.input().press("f", {.control = true, .shift = true});
    EXPECT_EQ(h.state().page, StartPage::Samples);
    h.input().press("f", {.control = true});
    EXPECT_EQ(h.state().page, StartPage::Home);
    EXPECT_EQ(h.window().focused(), h.state().search_input.read(h.app()).focus.id());

    h.show(StartPage::Templates);
    h.window().focus(h.state().focus_handle);
    h.input().press("k", {.control = true});
    EXPECT_EQ(h.state().page, StartPage::Home);
    EXPECT_EQ(h.window().focused(), h.state().search_input.read(h.app()).focus.id());

    h.window().focus(h.state().focus_handle);
    h.set_search("menu");
    h.app().set_global(ActiveGuide{GuideRecord{{}, "quirel-flyer", "Flyer", {}}});
    h.passed_keys.clear();
    h.input().press("escape");
    EXPECT_EQ(h.state().search_input.read(h.app()).text(), "");
    EXPECT_TRUE(read_pending_global(h.app()));
    h.input().press("escape");
    EXPECT_FALSE(read_pending_global(h.app()));
    EXPECT_TRUE(h.passed_keys.empty());
    h.input().press("escape");
    EXPECT_EQ(h.passed_keys, std::vector<std::string>{"escape"});

    h.input().press("tab");
    EXPECT_TRUE(h.window().focused());
    EXPECT_NE(h.window().focused(), h.state().focus_handle.id());
}

TEST(StartScreenKeys, OpenPanelDropsAndWidth) {
    HomeHarness h;
    auto panels = std::make_shared<gui_kit::ScriptedPanels>();
    gui_kit::set_panel_backend(h.app(), panels);
    const std::vector<std::filesystem::path> chosen{"/d/b.qrld", "/d/a.qrld", "/d/c.txt"};
    panels->script_open(gui_kit::OpenPanelResult(chosen));
    h.input().press("o", {.control = true});
    h.app().run_until_idle();
    ASSERT_EQ(h.content().opened.size(), 1u);
    EXPECT_EQ(h.content().opened[0], chosen);
    const auto& request = std::get<gui_kit::OpenPanelOptions>(panels->requests().at(0));
    EXPECT_TRUE(request.files && request.multiple && !request.directories);
    EXPECT_EQ(request.prompt, "Open");

    h.window().dispatch_file_drop({{10, 10}, {"/x/setup.exe", "/x/tool.exe"}}, h.app());
    h.app().run_until_idle();
    ASSERT_TRUE(h.app().global<ui::ToastState>().current);
    EXPECT_EQ(h.app().global<ui::ToastState>().current->message, "This app cannot open that kind of file.");
    h.window().dispatch_file_drop({{10, 10}, {"/x/setup.exe", "/x/a.qrld", "/x/b.qrld"}}, h.app());
    h.app().run_until_idle();
    EXPECT_EQ(h.content().opened.back(), (std::vector<std::filesystem::path>{"/x/a.qrld", "/x/b.qrld"}));

    // A resize draws once; a moved measured width asks for one more frame.
    h.window().resize({1000, 880});
    h.app().run_until_idle();
    int before = h.content().renders;
    h.window().resize({1000.5f, 880});
    h.app().run_until_idle();
    EXPECT_EQ(h.content().renders - before, 1);
    before = h.content().renders;
    h.window().resize({1001.1f, 880});
    h.app().run_until_idle();
    EXPECT_EQ(h.content().renders - before, 2);
}

TEST(StartScreenKeys, EveryAnchorIsRecordedAfterAFrame) {
    HomeHarness h;
    for (const char* name : {"start-search", "start-tasks", "start-new", "start-recent"})
        EXPECT_TRUE(ui::components::target_bounds(h.window(), name, h.app())) << name;
    EXPECT_EQ(*ui::components::target_bounds(h.window(), "start-new", h.app()), *h.bounds("start-new-grid"));
}

TEST(StartScreenTexts, HungarianAndPlurals) {
    HomeHarness h;
    texts::set_ui_language(texts::Language::Hungarian);
    h.redraw();
    EXPECT_TRUE(h.has("nav-Kezdőlap"));
    EXPECT_NE(h.texts_under("start-nav").find("1.2.1 verzió"), std::string::npos);

    struct Case {
        texts::Language language;
        std::uint32_t count;
        const char* text;
    };
    for (const Case c :
         {Case{texts::Language::English, 3, "3 steps"}, Case{texts::Language::Slovak, 3, "3 kroky"},
          Case{texts::Language::Slovak, 20, "20 krokov"}, Case{texts::Language::Romanian, 3, "3 pași"},
          Case{texts::Language::Romanian, 20, "20 de pași"}}) {
        texts::set_ui_language(c.language);
        EXPECT_EQ(texts::plural_text(texts::HomeCatalogue::current().step_count, c.count), c.text);
    }
}

}  // namespace
}  // namespace shell::home::view

namespace shell::home::view {
namespace {

TEST(StartScreenPages, TemplatesEmptyAndSamplesOpenAsNewCopies) {
    TableContent lists = testing::application_lists();
    static const std::uint8_t package[] = {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'};
    SampleEntry sample;
    sample.id = "flyer";
    sample.title = "Autumn flyer";
    sample.description = "A flyer";
    sample.file_name = "Autumn flyer.qrld";
    sample.package = package;
    lists.sample_list = {sample};
    HomeHarness h(lists, {1400, 880});
    h.show(StartPage::Samples);
    ASSERT_TRUE(h.input().click("sample-flyer"));
    ASSERT_TRUE(h.input().click("sample-flyer"));
    ASSERT_EQ(h.content().opened.size(), 2u);
    const std::filesystem::path first = h.content().opened[0].at(0);
    const std::filesystem::path second = h.content().opened[1].at(0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
    // Neither a picture nor a thumbnail: the entry stays empty and is not tried again.
    ASSERT_TRUE(h.state().sample_pictures.contains("flyer"));
    EXPECT_EQ(h.state().sample_pictures.at("flyer"), nullptr);
    std::filesystem::remove(first);
    std::filesystem::remove(second);

    h.content().template_list.clear();
    h.show(StartPage::Templates);
    EXPECT_TRUE(h.has("templates-empty"));
    EXPECT_FALSE(h.has("nav-Templates"));
}

TEST(StartScreenAccessibility, CardsAreNamedByTheirTitleAndDescribedByTheLineUnderIt) {
    TableContent lists = testing::application_lists();
    SampleEntry sample;
    sample.id = "flyer";
    sample.title = "Autumn flyer";
    sample.description = "Swap the photo and change the programme on the back.";
    sample.file_name = "Autumn flyer.qrld";
    lists.sample_list = {sample};
    lists.recent = {"/docs/Notes.qrld"};
    HomeHarness h(lists, {1400, 880});
    struct Case {
        StartPage page;
        std::string line;  // the start of the card's line in the element dump
        std::string description;
    };
    const Case cases[] = {
        {StartPage::Home, "button#task-flyer \"Make a flyer\"", "One page to hand out or pin up."},
        {StartPage::Home, "button#preset-a4 \"A4\"", "210.0 × 297.0 mm"},
        {StartPage::Home, "button#preset-custom \"Custom\"", "Any size"},
        {StartPage::Home, "button#recent-0 \"Notes.qrld\"", "docs"},
        {StartPage::Samples, "button#sample-flyer \"Autumn flyer\"",
         "Swap the photo and change the programme on the back."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        h.show(c.page);
        const std::string dump = gui::headless::dump_tree(h.window());
        const auto at = dump.find(c.line + " [");
        ASSERT_NE(at, std::string::npos) << dump;
        const std::string line = dump.substr(at, dump.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with(" ~\"" + c.description + "\"")) << line;
    }
}

}  // namespace
}  // namespace shell::home::view
