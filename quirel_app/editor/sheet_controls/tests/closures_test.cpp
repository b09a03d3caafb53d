#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "doc_format/library_item.hpp"
#include "gui/div.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/panels.hpp"
#include "gui_kit/root.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/item.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/library/add_to_library.hpp"
#include "quirel_app/editor/preferences/preference_setters.hpp"
#include "quirel_app/editor/setters/value_setters.hpp"
#include "quirel_app/editor/sheet_controls/book_library_controls.hpp"
#include "quirel_app/editor/sheet_controls/export_new_controls.hpp"
#include "quirel_app/editor/sheet_controls/find_controls.hpp"
#include "quirel_app/editor/sheet_controls/palette_controls.hpp"
#include "quirel_app/editor/sheet_controls/paragraph_controls.hpp"
#include "quirel_app/editor/sheet_controls/style_controls.hpp"
#include "quirel_app/editor/sheet_controls/table_controls.hpp"
#include "quirel_app/editor/sheet_controls/template_controls.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "quirel_app/editor/text/typing.hpp"
#include "shell/settings_store.hpp"

namespace quirel_app::editor::sheet_controls {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A sheet holding one record of each kind; it counts its redraws.
struct TestSheet {
    NewSheetFields new_sheet;
    StyleSheetFields style;
    CharStyleSheetFields char_style;
    TableOptionsSheetFields table_options;
    TemplatePagesSheetFields template_pages;
    InfoSheetFields info;
    BookSheetFields book;
    int renders = 0;
    gui::AnyElement render(gui::Window&, gui::Context<TestSheet>&) {
        ++renders;
        return gui::div().id("test-sheet").w(gui::px(100)).h(gui::px(40)).into_element();
    }
};

struct PaletteProbe {
    static constexpr std::string_view action_name = "test::PaletteProbe";
    int row = 0;
    friend bool operator==(const PaletteProbe&, const PaletteProbe&) = default;
};

// An editor in a headless window with the kit's root, a test sheet open as its dialog, and the
// data folder fresh.
struct SheetWindow : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui_kit::testing::KitHarness h{[](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        return gui::div().size_full().into_element();
    }};
    std::shared_ptr<testing::ServiceLog> log = std::make_shared<testing::ServiceLog>();
    gui::Entity<Editor> editor =
        new_editor(h.app, h.window_id, {{}, {}, testing::recording_services(log), nullptr});
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    gui::WeakEntity<TestSheet> sheet;

    SheetWindow() {
        gui_kit::set_panel_backend(h.app, panels);
        sheet = open_sheet(h.app.new_entity<TestSheet>([](auto&) { return TestSheet{}; }));
    }
    // The dialog's content holds the only strong handle, so closing it ends the sheet.
    template <typename S>
    gui::WeakEntity<S> open_sheet(gui::Entity<S> entity) {
        gui::WeakEntity<S> weak = entity.downgrade();
        (void)h.app.update_window(h.window_id, [&](gui::Window& w, gui::App& app) {
            gui_kit::DialogOptions options;
            options.content = [entity](gui::Window&, gui::App&) -> gui::AnyElement {
                if constexpr (std::is_same_v<S, TestSheet>) return gui::AnyView(entity).into_element();
                return gui::div().into_element();
            };
            gui_kit::open_dialog(w, app, std::move(options));
        });
        h.redraw();
        return weak;
    }
    std::size_t dialogs() { return gui_kit::open_dialog_count(h.app, h.window_id); }
    const TestSheet& state() { return sheet.upgrade()->read(h.app); }
    template <typename F>
    decltype(auto) run(F&& f) {
        return editor.update(h.app, [&](Editor& e, EditorContext& cx) { return f(e, h.window(), cx); });
    }
    void open(doc_format::DocumentState state = testing::sample_state()) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, std::move(state), std::nullopt, no_sample, w, cx);
        });
    }
    DocumentTab& tab() {
        return editor.update(h.app, [](Editor& e, EditorContext&) -> DocumentTab& { return *e.current(); });
    }
    std::size_t steps() { return tab().history().steps.size(); }
    std::string last_label() { return std::string(tab().history().steps.back().label.text()); }
    void click(const Click& closure) {
        (void)h.app.update_window(h.window_id, [&](gui::Window& w, gui::App& app) { closure(w, app); });
        h.app.run_until_idle();
    }
    void enter(const widgets::NumChange& closure, double value) {
        (void)h.app.update_window(h.window_id,
                                  [&](gui::Window& w, gui::App& app) { closure(value, w, app); });
        h.app.run_until_idle();
    }
    void choose(const std::vector<gui_kit::MenuItem>& menu, std::size_t i) { click(menu.at(i).on_select); }
    gui::Entity<gui_kit::InputState> input(std::string text) {
        return h.app.new_entity<gui_kit::InputState>([&](auto& c) {
            gui_kit::InputState s(c.app());
            s.set_text(text);
            return s;
        });
    }
    template <typename Done>
    void wait(Done done) {
        EXPECT_TRUE(gui::testing::settle_until(h.app, done));
    }
};

std::vector<std::string> labels(const std::vector<gui_kit::MenuItem>& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu) out.push_back(item.label);
    return out;
}

TEST_F(SheetWindow, AControlChangesItsFieldAndRedrawsTheSheet) {
    const SheetFields<NewSheetFields> fields(sheet, &TestSheet::new_sheet);
    const int before = state().renders;
    enter(fields.number([](NewSheetFields& f, double v) {
        new_length_changed(f, "new-w", doc_format::Units::Millimetres, v);
    }),
          5);
    EXPECT_EQ(state().new_sheet.settings.width, 14.173228346456694);
    h.redraw();
    EXPECT_GT(state().renders, before);

    (void)h.app.update_window(
        h.window_id, [&](gui::Window& w, gui::App& app) { fields.toggle(new_facing_changed)(true, w, app); });
    EXPECT_TRUE(state().new_sheet.settings.facing);
    click(fields.click(new_orient_clicked));
    EXPECT_EQ(state().new_sheet.settings.height, 14.173228346456694);
}

TEST_F(SheetWindow, AClosureAfterItsDialogClosedChangesNothing) {
    const SheetFields<NewSheetFields> fields(sheet, &TestSheet::new_sheet);
    const auto pages = fields.number(new_pages_changed);
    const auto delete_style = delete_style_click(editor.downgrade(), "heading");
    (void)h.app.update_window(h.window_id,
                              [&](gui::Window& w, gui::App& app) { gui_kit::close_top_dialog(w, app); });
    h.redraw();
    ASSERT_FALSE(sheet.upgrade()) << "the dialog held the sheet";
    enter(pages, 12);
    EXPECT_FALSE(sheet.upgrade());
    // A released editor: the deferred delete finds nothing.
    editor = {};
    click(delete_style);
    EXPECT_EQ(dialogs(), 0u);
}

TEST_F(SheetWindow, FontMenusShowAtMost600FamiliesAndWriteTheChoice) {
    std::vector<std::string> families;
    for (int i = 0; i < 700; ++i) families.push_back("Family " + std::to_string(i));
    StyleSheetFields style;
    style.families = families;
    CharStyleSheetFields char_style;
    char_style.families = families;
    const auto paragraph_menu = style_font_menu({}, style, {sheet, &TestSheet::style});
    const auto char_menu = char_family_menu({}, char_style, {sheet, &TestSheet::char_style});
    EXPECT_EQ(paragraph_menu.size(), 600u);
    ASSERT_EQ(char_menu.size(), 601u);
    EXPECT_EQ(char_menu[0].label, "As the paragraph");
    choose(paragraph_menu, 3);
    EXPECT_EQ(state().style.family, "Family 3");
    choose(char_menu, 600);
    EXPECT_EQ(state().char_style.family, "Family 599");
    choose(char_menu, 0);
    EXPECT_EQ(state().char_style.family, std::nullopt);
}

TEST_F(SheetWindow, StyleMenusBeginWithNoneAndListTheOfferedStyles) {
    StyleSheetFields style;
    style.styles = {{"basic", "Basic"}, {"h1", "Heading"}};
    const SheetFields<StyleSheetFields> fields(sheet, &TestSheet::style);
    const auto based = based_on_style_menu({}, style, fields);
    const auto next = next_style_menu({}, style, fields);
    EXPECT_EQ(labels(based), (std::vector<std::string>{"Nothing", "Basic", "Heading"}));
    EXPECT_EQ(labels(next), (std::vector<std::string>{"Same style", "Basic", "Heading"}));
    choose(based, 2);
    choose(next, 1);
    EXPECT_EQ(state().style.based_on, "h1");
    EXPECT_EQ(state().style.next, "basic");
    choose(based, 0);
    choose(next, 0);
    EXPECT_EQ(state().style.based_on, std::nullopt);
    EXPECT_EQ(state().style.next, std::nullopt);
}

TEST_F(SheetWindow, OptionRowsAndTheOtherMenusWriteTheirSheets) {
    // The row is clicked in the window itself, with no dialog over it.
    (void)h.app.update_window(h.window_id,
                              [&](gui::Window& w, gui::App& app) { gui_kit::close_top_dialog(w, app); });
    auto kept = h.app.new_entity<TestSheet>([](auto&) { return TestSheet{}; });
    sheet = kept.downgrade();
    const SheetFields<CharStyleSheetFields> live(sheet, &TestSheet::char_style);
    h.view.update(h.app, [&](gui_kit::testing::FunctionView& v, auto&) {
        v.build = [&live](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            return gui::div()
                .child(char_style_option_row("cstyle-caps", "CAPS", false, live, cstyle_caps_changed))
                .into_element();
        };
    });
    h.redraw();
    ASSERT_TRUE(h.input().click("cstyle-caps"));
    h.app.run_until_idle();
    EXPECT_TRUE(state().char_style.caps);

    // The find sheet's rows are the same builder with the find setters.
    auto find = h.app.new_entity<sheets::FindSheet>([](auto&) { return sheets::FindSheet{}; });
    h.view.update(h.app, [&](gui_kit::testing::FunctionView& v, auto&) {
        v.build = [weak = find.downgrade()](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
            return gui::div()
                .child(
                    find_sheet_option_row("find-pattern", "Pattern", false, weak, setters::set_find_pattern))
                .into_element();
        };
    });
    h.redraw();
    ASSERT_TRUE(h.input().click("find-pattern"));
    h.app.run_until_idle();
    EXPECT_TRUE(find.read(h.app).regular_expression);

    TemplateSheetFields templated;
    templated.templates = {{20, "A-Master"}};
    auto template_sheet = h.app.new_entity<TemplateSheetFields>([](auto&) {
        return TemplateSheetFields{20, {}};
    });
    const auto based = template_based_menu({}, templated, {template_sheet.downgrade()});
    EXPECT_EQ(labels(based), (std::vector<std::string>{"Nothing", "A-Master"}));
    choose(based, 0);
    EXPECT_EQ(template_sheet.read(h.app).based_on, std::nullopt) << "a root template";

    auto auto_styles = h.app.new_entity<auto_styles::AutoStylesSheet>([](auto&) {
        auto_styles::AutoStylesSheet s;
        s.character_styles = {{"em", "Emphasis"}};
        return s;
    });
    const auto nested = auto_nested_style_menu({}, auto_styles.read(h.app), {auto_styles.downgrade()});
    EXPECT_EQ(labels(nested), (std::vector<std::string>{"Off", "Emphasis"}));
    choose(nested, 1);
    EXPECT_EQ(auto_styles.read(h.app).nested_style, "em");
    EXPECT_EQ(auto_styles.read(h.app).nested_count, 1);
    choose(nested, 0);
    EXPECT_EQ(auto_styles.read(h.app).nested_style, std::nullopt);

    const auto languages = language_menu({}, {sheet, &TestSheet::info});
    ASSERT_EQ(languages.size(), 11u);
    choose(languages, 8);
    EXPECT_EQ(languages[8].label, "Slovenčina");
    EXPECT_EQ(state().info.language, "sk");

    TemplatePagesSheetFields pages;
    pages.choices = {{"No template", {}}, {"A Master", {commands::PageTemplateChoice::Given, 20}}};
    const SheetFields<TemplatePagesSheetFields> page_fields(sheet, &TestSheet::template_pages);
    EXPECT_EQ(labels(template_pages_menu({}, pages, page_fields)),
              (std::vector<std::string>{"No template", "A Master"}));
    pages.offers_same_as_before = true;
    const auto offered = template_pages_menu({}, pages, page_fields);
    EXPECT_EQ(labels(offered),
              (std::vector<std::string>{"Same as the page before", "No template", "A Master"}));
    choose(offered, 2);
    EXPECT_EQ(state().template_pages.choice, (TemplateChoice{commands::PageTemplateChoice::Given, 20}));
}

TEST_F(SheetWindow, ATableStyleReloadsTheValuesAndTheNameInput) {
    const auto name_input = input("old");
    sheet.upgrade()->update(h.app, [&](TestSheet& s, auto&) {
        layout::model::TableStyle grid;
        grid.id = "grid";
        grid.name = "Grid";
        s.table_options.table_styles.push_back(grid);
        s.table_options.style_name_input = name_input;
        s.table_options.values.inset = 11;
    });
    TableOptionsSheetFields offered;
    offered.offered = {{"missing", "Missing"}, {"grid", "Grid"}};
    const auto menu = table_style_menu({}, offered, {sheet, &TestSheet::table_options});
    choose(menu, 0);
    EXPECT_EQ(state().table_options.values.inset, 11);
    EXPECT_EQ(name_input.read(h.app).text(), "old");
    choose(menu, 1);
    EXPECT_EQ(state().table_options.values.inset, 4);
    EXPECT_EQ(name_input.read(h.app).text(), "Grid");
}

TEST_F(SheetWindow, DeletingTheBasicStyleClosesTheSheetAndMakesNoStep) {
    open();
    const std::size_t before = steps();
    click(delete_style_click(editor.downgrade(), "basic"));
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_FALSE(sheet.upgrade());
    EXPECT_EQ(steps(), before);
}

TEST_F(SheetWindow, DeletingACharacterStyleClosesTheSheetThenIsOneStyleStep) {
    open();
    const std::size_t before = steps();
    const Click remove = delete_char_style_click(editor.downgrade(), "accent");
    (void)h.app.update_window(h.window_id, [&](gui::Window& w, gui::App& app) {
        remove(w, app);
        EXPECT_EQ(steps(), before) << "deleted only after the event";
    });
    h.app.run_until_idle();
    EXPECT_EQ(dialogs(), 0u);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Style");
    const auto& styles = tab().history().current_state().layout.styles.sheet.character_styles;
    EXPECT_TRUE(std::none_of(styles.begin(), styles.end(), [](const auto& s) { return s.id == "accent"; }));
}

TEST_F(SheetWindow, NoLinkIsOneLinkStepAndClosesTheSheet) {
    auto state = testing::sample_state();
    state.layout.pages.make_mut(0).items.make_mut()[0].link =
        layout::model::UrlLink{"https://folvane.example"};
    open(std::move(state));
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    const std::size_t before = steps();
    click(link_remove_clicked(editor.downgrade()));
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Link");
    EXPECT_FALSE(tab().history().current_state().layout.pages[0].items->at(0).link);
}

TEST_F(SheetWindow, CellTextIsSetAfterTheEventAsOneTableStep) {
    open();
    const std::size_t before = steps();
    click(confirm_cell_text(editor.downgrade(), {31, 0, 0, 0}, input("one\ntwo")));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(last_label(), "Table");
}

TEST_F(SheetWindow, EnterInThePaletteRunsTheFirstMatchingRow) {
    std::vector<int> dispatched;
    auto subscription = h.app.on_action<PaletteProbe>(
        gui::DispatchPhase::Bubble, [&](const PaletteProbe& a, gui::App&) { dispatched.push_back(a.row); });
    const PaletteRows rows{{gui::BoxedAction::of(PaletteProbe{0}), gui::BoxedAction::of(PaletteProbe{1})},
                           [](std::size_t row, std::string_view query) {
                               return query.empty() || (query == "second" && row == 1);
                           }};
    const auto query = input("nothing like it");
    auto press = [&](gui_kit::InputEvent::Kind kind) {
        (void)h.app.update_window(h.window_id, [&](gui::Window& w, gui::App& app) {
            sheet.upgrade()->update(app, [&](TestSheet& s, gui::Context<TestSheet>& cx) {
                palette_input_event(s, query, gui_kit::InputEvent{kind}, rows, w, cx);
            });
        });
        h.app.run_until_idle();
    };
    press(gui_kit::InputEvent::Kind::PressEnter);
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(dialogs(), 1u) << "no match: the palette stays";
    query.update(h.app, [](gui_kit::InputState& s, auto&) { s.set_text(""); });
    press(gui_kit::InputEvent::Kind::Change);
    EXPECT_TRUE(dispatched.empty());
    press(gui_kit::InputEvent::Kind::PressEnter);
    EXPECT_EQ(dispatched, std::vector<int>{0});
    EXPECT_EQ(dialogs(), 0u);
}

TEST_F(SheetWindow, BookAddTakesTheChosenFilesAndACancelNothing) {
    panels->script_open(gui_kit::OpenPanelResult{std::vector<fs::path>{"/b/one.qrld", "/b/two.qrld"}});
    const Click add = add_book_files(sheet, &TestSheet::book);
    click(add);
    wait([&] { return state().book.documents.size() == 2; });
    EXPECT_EQ(state().book.documents, (std::vector<fs::path>{"/b/one.qrld", "/b/two.qrld"}));
    panels->script_open(gui_kit::OpenPanelResult{});
    click(add);
    for (int i = 0; i < 20; ++i) h.app.run_until_idle();
    EXPECT_EQ(state().book.documents.size(), 2u);
}

TEST_F(SheetWindow, TheNudgeFieldWritesThePreferencesFile) {
    set_nudge_pref(2.5, h.app);
    EXPECT_EQ(shell::current_settings(h.app).nudge, 2.5);
    const fs::path file = folder.path() / "org.folvane.Folvane" / "preferences.json";
    std::string text;
    wait([&] {
        std::ifstream in{file};
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
        return text.find("\"nudge\": 2.5") != std::string::npos;
    });
    EXPECT_NE(text.find("\"nudge\": 2.5"), std::string::npos) << text;
}

// The find sheet on the editor's document: story 30 holds the paragraphs.
struct FindButtons : SheetWindow {
    gui::WeakEntity<sheets::FindSheet> find;

    void make(std::string pattern, std::string replacement, bool regular_expression = false) {
        auto state = testing::sample_state();
        auto& story = state.layout.stories.make_mut(0).make_mut();
        story.blocks = {testing::paragraph("a cat sat"), testing::paragraph("cat")};
        open(std::move(state));
        auto pattern_input = input(std::move(pattern));
        auto replacement_input = input(std::move(replacement));
        find = open_sheet(h.app.new_entity<sheets::FindSheet>([&](auto&) {
            sheets::FindSheet s;
            s.editor = editor.downgrade();
            s.find_input = pattern_input;
            s.replacement_input = replacement_input;
            s.regular_expression = regular_expression;
            s.status = "before";
            return s;
        }));
    }
    const sheets::FindSheet& find_state() { return find.upgrade()->read(h.app); }
    std::string text() {
        const auto& story = *tab().history().current_state().layout.stories[0];
        return layout::model::paragraph_text(std::get<layout::model::Para>(story.blocks[0]));
    }
};

TEST_F(SheetWindow, ASuggestionWithoutAWordOnShowDoesNothing) {
    open();
    auto spell = h.app.new_entity<spelling::SpellSheet>([&](auto&) {
        spelling::SpellSheet s;
        s.suggestions = {"cat"};
        s.editor = editor.downgrade();
        return s;
    });
    const std::size_t before = steps();
    click(spelling_suggestion_clicked(spell.downgrade(), 0));
    click(spelling_suggestion_clicked(spell.downgrade(), 5));
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(spell.read(h.app).current, std::nullopt);
}

TEST_F(FindButtons, ChangeAllWithAnEmptyPatternKeepsTheStatus) {
    make("", "dog");
    const std::size_t before = steps();
    click(find_change_all_clicked(find));
    EXPECT_EQ(find_state().status, "before");
    EXPECT_EQ(steps(), before);
}

TEST_F(FindButtons, ChangeAllWithABadPatternSaysSo) {
    make("(", "dog", true);
    click(find_change_all_clicked(find));
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return !find_state().changing; }));
    EXPECT_EQ(find_state().status, "The pattern is not valid.");
}

TEST_F(FindButtons, ChangeAllCountsTheChanges) {
    make("sat", "ran");
    click(find_change_all_clicked(find));
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return !find_state().changing; }));
    EXPECT_EQ(find_state().status, "1 change.");
    EXPECT_EQ(text(), "a cat ran");
}

TEST_F(FindButtons, ChangeOneOnACollapsedCaretOnlyMovesOn) {
    make("cat", "dog");
    tab().caret = TextCaret{std::nullopt, 30, {0, 1}, {0, 1}};
    const std::size_t before = steps();
    click(find_change_one_clicked(find));
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(text(), "a cat sat");
    EXPECT_EQ(tab().caret, (TextCaret{std::nullopt, 30, {0, 2}, {0, 5}}));
}

TEST_F(FindButtons, ChangeOneRightAfterTypingIsAStepOfItsOwn) {
    make("cat", "dog");
    tab().caret = TextCaret{std::nullopt, 30, {1, 3}, {1, 3}};
    run([](Editor& e, gui::Window& w, EditorContext& cx) { text::insert_text_at_caret(e, "s", w, cx); });
    const std::size_t typed = steps();
    tab().caret = TextCaret{std::nullopt, 30, {0, 2}, {0, 5}};
    click(find_change_one_clicked(find));
    EXPECT_EQ(steps(), typed + 1);
    EXPECT_EQ(text(), "a dog sat");
}

// The library sheet on the fresh data folder.
struct LibraryButtons : SheetWindow {
    fs::path library() { return folder.path() / "org.folvane.Folvane" / "Library"; }
};

TEST_F(LibraryButtons, RemovingAnItemWhoseFileIsGoneStillReloads) {
    auto entity = h.app.new_entity<library::LibrarySheet>([&](auto&) {
        library::LibrarySheet s;
        s.listing = {{"Gone", library() / "Gone.qrlb"}};
        s.loaded = false;
        return s;
    });
    click(lib_remove_clicked(entity.downgrade(), 0));
    wait([&] { return entity.read(h.app).loaded; });
    EXPECT_TRUE(entity.read(h.app).loaded);
    EXPECT_TRUE(entity.read(h.app).listing.empty());
}

TEST_F(LibraryButtons, AnItemRowClosesTheSheetThenPlacesTheItem) {
    open();
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        set_selection(e, {10}, cx);
        library::add_selection_to_library(e, "Box", w, cx);
    });
    const fs::path item = library() / "Box.qrlb";
    ASSERT_TRUE(fs::exists(item));
    const std::size_t before = steps();
    const Click place = lib_item_clicked(editor.downgrade(), item);
    (void)h.app.update_window(h.window_id, [&](gui::Window& w, gui::App& app) {
        place(w, app);
        EXPECT_EQ(steps(), before) << "placed only after the event";
    });
    h.app.run_until_idle();
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(LibraryButtons, AddFilesCopiesTheChosenItemsAndACancelChangesNothing) {
    const fs::path chosen = folder.path() / "chosen";
    fs::create_directories(chosen);
    const auto bytes = doc_format::write_library_item("Star", layout::model::default_styles({}));
    ASSERT_TRUE(bytes);
    std::ofstream(chosen / "star.qrlb", std::ios::binary) << *bytes;
    auto entity = h.app.new_entity<library::LibrarySheet>([](auto&) { return library::LibrarySheet{}; });
    const Click import = lib_import_clicked(entity.downgrade(), editor.downgrade());
    panels->script_open(gui_kit::OpenPanelResult{});
    click(import);
    for (int i = 0; i < 20; ++i) h.app.run_until_idle();
    EXPECT_FALSE(fs::exists(library()));
    // The panel says what it is for and lists library items first.
    ASSERT_FALSE(panels->requests().empty());
    const auto& asked = std::get<gui_kit::OpenPanelOptions>(panels->requests().back());
    EXPECT_EQ(asked.title, "Add Files");
    EXPECT_EQ(asked.kinds, std::vector<std::string>{"qrlb"});
    panels->script_open(gui_kit::OpenPanelResult{std::vector<fs::path>{chosen / "star.qrlb"}});
    click(import);
    wait([&] { return entity.read(h.app).listing.size() == 1; });
    ASSERT_EQ(entity.read(h.app).listing.size(), 1u);
    EXPECT_EQ(entity.read(h.app).listing[0].name, "Star");
}

TEST_F(LibraryButtons, ShowFolderMakesAPrivateLibraryAndRevealsIt) {
    ASSERT_FALSE(fs::exists(library()));
    std::vector<fs::path> revealed;
    click(lib_folder_clicked([&](const fs::path& path) { revealed.push_back(path); }));
    ASSERT_TRUE(fs::is_directory(library()));
    struct stat info {};
    ASSERT_EQ(::stat(library().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(revealed, std::vector<fs::path>{library()});
}

}  // namespace
}  // namespace quirel_app::editor::sheet_controls
