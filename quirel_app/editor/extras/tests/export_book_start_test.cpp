#include <gtest/gtest.h>

#include "quirel_app/editor/extras/export_book_start.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/language.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::extras {
namespace {

using namespace quirel_app::editor::testing;

struct BookStartFixture : EditorFixture {
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    BookStartFixture() { gui_kit::set_panel_backend(h.app, panels); }
    void start(std::vector<std::filesystem::path> chapters) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            start_book_export(
                e, std::move(chapters), false,
                [](Editor&, BookExportOutcome, gui::Window&, EditorContext&) {}, w, cx);
        });
        h.app.run_until_idle();
    }
};

TEST_F(BookStartFixture, AnEmptyListIsRefusedWithoutAPanel) {
    start({});
    EXPECT_TRUE(panels->requests().empty());
    const auto& toast = h.app.global<ui::ToastState>().current;
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message, "No documents yet. Add the chapters of the book.");
    EXPECT_TRUE(toast->sticky);
}

TEST_F(BookStartFixture, ThePanelStartsInTheFirstChaptersFolder) {
    const auto before = texts::current_language();
    texts::set_ui_language(texts::Language::German);
    start({"/books/one/a.qrld", "/books/two/b.qrld"});
    texts::set_ui_language(before);
    ASSERT_EQ(panels->requests().size(), 1u);
    const auto& asked = std::get<gui_kit::SavePanelOptions>(panels->requests().back());
    EXPECT_EQ(asked.folder, "/books/one");
    EXPECT_EQ(asked.suggested_name, "Buch.pdf");
    EXPECT_EQ(asked.title, "Ein Buch exportieren");
    panels->answer_save(std::optional<std::filesystem::path>());
    h.app.run_until_idle();
}

}  // namespace
}  // namespace quirel_app::editor::extras
