#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "canvas/view/tile_canvas.hpp"
#include "gui/tests/settle_until.hpp"
#include "quirel_app/editor/handlers/tests/documents/document_fixture.hpp"
#include "quirel_app/editor/library/library_sheet.hpp"
#include "shell/settings_store.hpp"
#include "ui/interface_mode.hpp"

namespace quirel_app::editor::testing {
namespace {

struct ViewAndFiles : DocumentCommands {
    canvas::Viewport viewport() { return read().canvas.read(h.app).viewport; }
    void set_view(double zoom) {
        run([&](Editor& e, gui::Window&, EditorContext& cx) {
            update_canvas(e, cx.app(),
                          [&](canvas::view::TileCanvas& c, auto& ccx, std::optional<gui::Instant>) {
                              canvas::Viewport v = c.viewport;
                              v.zoom = zoom;
                              v.animation.reset();
                              canvas::view::restore_viewport(c, ccx, v);
                          });
        });
    }
    void advance_view(std::chrono::milliseconds by) {
        advance(by);
        read().canvas.update(h.app, [&](canvas::view::TileCanvas& c, auto&) {
            canvas::advance_animation(c.viewport, h.app.now());
        });
    }
    // The value written for "rulers", once the file holds `expected`.
    std::string rulers_written(std::string_view expected) {
        const auto file = folder.path() / "org.folvane.Folvane" / "preferences.json";
        std::string value;
        (void)gui::testing::settle_until(h.app, [&] {
            std::ifstream in{file};
            std::stringstream all;
            all << in.rdbuf();
            const std::string text = all.str();
            const auto at = text.find("\"rulers\"");
            if (at != std::string::npos) {
                const auto start = text.find_first_not_of(": ", at + 8);
                value = text.substr(start, text.find_first_of(",}\n", start) - start);
            }
            return value == expected;
        });
        return value;
    }
};

TEST_F(ViewAndFiles, WithoutADocumentTheViewActsAndTheRightSheetsOpen) {
    std::vector<std::uint8_t> new_sheets;
    with_services([&](EditorServices& s) {
        s.open_new_document_window = [&](Editor&, std::uint8_t mode, gui::Window&, EditorContext&) {
            new_sheets.push_back(mode);
        };
    });
    h.app.reduce_motion = true;
    act<quirel::ZoomIn>(on_zoom_in);
    EXPECT_EQ(viewport().zoom, 1.5);
    act<quirel::NewDocument>(on_new_document);
    act<quirel::DocumentSetup>(on_document_setup);
    EXPECT_EQ(new_sheets, std::vector<std::uint8_t>{0});
    act<quirel::Open>(on_open);
    ASSERT_EQ(panels->requests().size(), 1u);
    const auto* open_panel = std::get_if<gui_kit::OpenPanelOptions>(&panels->requests()[0]);
    ASSERT_NE(open_panel, nullptr);
    EXPECT_TRUE(open_panel->files && open_panel->multiple && !open_panel->directories);

    act<quirel::ExportBook>(on_export_book);
    EXPECT_EQ(width, 460);
    with_sheet<extras::BookSheet>([](extras::BookSheet& s) {
        EXPECT_TRUE(s.fields.documents.empty());
        EXPECT_TRUE(s.fields.run_on);
    });
    act<quirel::OpenLibrary>(on_open_library);
    EXPECT_EQ(width, 460);
    with_sheet<library::LibrarySheet>([](library::LibrarySheet& s) { EXPECT_TRUE(s.listing.empty()); });
    act<quirel::Sections>(on_sections);
    EXPECT_EQ(width, 440);
    with_sheet<sheets::SectionSheet>([&](sheets::SectionSheet& s) {
        EXPECT_EQ(s.page, 0u);
        EXPECT_EQ(s.start_number, 1);
        EXPECT_EQ(s.prefix_input.read(h.app).text(), "");
    });
    sheet.reset();
    act<quirel::AddToLibrary>(on_add_to_library);
    EXPECT_EQ(toast(), "Select frames or shapes first.");
    EXPECT_FALSE(sheet.has_value());
    EXPECT_TRUE(read().tabs.empty());
}

TEST_F(ViewAndFiles, ZoomStepsAndActualSizeOnTheFakeClock) {
    open();
    set_view(128);
    act<quirel::ZoomIn>(on_zoom_in);
    EXPECT_EQ(viewport().zoom, 128);

    set_view(0.5);
    act<quirel::ActualSize>(on_actual_size);
    EXPECT_TRUE(viewport().animation.has_value());
    advance_view(std::chrono::milliseconds(80));
    EXPECT_LT(viewport().zoom, 1);
    advance_view(std::chrono::milliseconds(80));
    EXPECT_EQ(viewport().zoom, 1);
    EXPECT_FALSE(viewport().animation.has_value());

    act<quirel::ActualSize>(on_actual_size);
    EXPECT_FALSE(viewport().animation.has_value());

    h.app.reduce_motion = true;
    set_view(0.5);
    act<quirel::ActualSize>(on_actual_size);
    EXPECT_EQ(viewport().zoom, 1);
    EXPECT_FALSE(viewport().animation.has_value());
}

TEST_F(ViewAndFiles, SwitchesPersistAndTheModeStartsAdvanced) {
    const bool before = shell::current_settings(h.app).rulers;
    const std::string flipped = before ? "false" : "true";
    const std::string restored = before ? "true" : "false";
    act<quirel::ToggleRulers>(on_toggle_rulers);
    EXPECT_EQ(rulers_written(flipped), flipped);
    act<quirel::ToggleRulers>(on_toggle_rulers);
    EXPECT_EQ(rulers_written(restored), restored);
    EXPECT_EQ(shell::current_settings(h.app).rulers, before);

    int menus = 0;
    with_services([&](EditorServices& s) { s.build_app_menus = [&](gui::App&) { ++menus; }; });
    act<quirel::ToggleHiddenChars>(on_toggle_hidden_chars);
    EXPECT_EQ(menus, 1);

    ASSERT_FALSE(h.app.has_global<ui::InterfaceMode>());
    act<quirel::ToggleMode>(on_toggle_mode);
    EXPECT_EQ(ui::interface_mode(h.app), 1);
    act<quirel::ToggleMode>(on_toggle_mode);
    EXPECT_EQ(ui::interface_mode(h.app), 0);

    act<quirel::TogglePanels>(on_toggle_panels);
    act<quirel::TogglePreview>(on_toggle_preview);
    EXPECT_FALSE(read().panels_shown);
    EXPECT_TRUE(read().preview_mode);
}

TEST_F(ViewAndFiles, ShowStartKeepsTheTabsAndEachItsView) {
    h.app.reduce_motion = true;
    open();
    set_view(2);
    open();
    set_view(0.25);
    act<quirel::ShowStart>(on_show_start);
    EXPECT_EQ(read().tabs.size(), 2u);
    EXPECT_FALSE(read().current_tab.has_value());
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, 0, w, cx); });
    EXPECT_EQ(viewport().zoom, 2);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { switch_document_tab(e, 1, w, cx); });
    EXPECT_EQ(viewport().zoom, 0.25);
}

TEST_F(ViewAndFiles, SaveCopyProposesACopyInTheDocumentsFolderAndLeavesTheTab) {
    open(sample_state(), "Report");
    act<quirel::AddPage>(on_add_page);
    act<quirel::SaveCopy>(on_save_copy);
    ASSERT_EQ(panels->requests().size(), 1u);
    const auto& options = std::get<gui_kit::SavePanelOptions>(panels->requests()[0]);
    EXPECT_EQ(options.folder, folder.path() / "Documents");
    EXPECT_EQ(options.suggested_name, "Report copy.qrld");
    std::filesystem::create_directories(folder.path() / "Documents");
    ASSERT_TRUE(panels->answer_save(gui_kit::SavePanelResult(folder.path() / "Documents" / "Copy.pdf")));
    ASSERT_TRUE(settle([&] { return toast() == "Saved."; }));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Documents" / "Copy.qrld"));
    EXPECT_EQ(read().current()->session.display_name, "Report.qrld");
    EXPECT_FALSE(read().current()->session.file_path.has_value());
    EXPECT_NE(read().current()->history().saved_step, std::optional<std::size_t>(1));
}

TEST_F(ViewAndFiles, RevertAsksOnlyForASavedDocumentAndCancelKeepsTheSteps) {
    open();
    act<quirel::Revert>(on_revert);
    EXPECT_TRUE(panels->requests().empty());

    const auto path = folder.path() / "Saved.qrld";
    std::ofstream(path) << "x";
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { open_path(e, path, w, cx); });
    tab().session.imported = true;
    act<quirel::Revert>(on_revert);
    EXPECT_TRUE(panels->requests().empty());
    tab().session.imported = false;

    act<quirel::AddPage>(on_add_page);
    ASSERT_EQ(steps(), 2u);
    act<quirel::Revert>(on_revert);
    ASSERT_EQ(panels->requests().size(), 1u);
    const auto& prompt = std::get<gui_kit::PromptOptions>(panels->requests()[0]);
    EXPECT_EQ(prompt.title, "Go back to the saved version?");
    EXPECT_EQ(prompt.detail, "The changes since you last saved are lost, and so are their undo steps.");
    ASSERT_EQ(prompt.buttons.size(), 2u);
    EXPECT_EQ(prompt.buttons[0].label, "Go Back");
    EXPECT_EQ(prompt.buttons[1].label, "Cancel");
    ASSERT_TRUE(panels->answer_prompt(gui_kit::PromptResult(1u)));
    h.app.run_until_idle();
    EXPECT_EQ(steps(), 2u);

    act<quirel::Revert>(on_revert);
    ASSERT_TRUE(panels->answer_prompt(gui_kit::PromptResult(0u)));
    h.app.run_until_idle();
    EXPECT_EQ(steps(), 1u);
}

TEST_F(ViewAndFiles, OpenOfThreeFilesWithOneRefusedOpensTwoTabs) {
    std::vector<std::filesystem::path> chosen;
    for (const char* name : {"One.qrld", "Notes.xyz", "Two.qrld"}) {
        chosen.push_back(folder.path() / name);
        std::ofstream(chosen.back()) << "x";
    }
    act<quirel::Open>(on_open);
    ASSERT_TRUE(panels->answer_open(gui_kit::OpenPanelResult(chosen)));
    h.app.run_until_idle();
    EXPECT_EQ(read().tabs.size(), 2u);
    EXPECT_FALSE(toast().empty());
    EXPECT_EQ(log->opens, 2);
}

}  // namespace
}  // namespace quirel_app::editor::testing
