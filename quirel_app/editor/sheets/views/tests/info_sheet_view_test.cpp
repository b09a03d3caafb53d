#include <gtest/gtest.h>

#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/sheets/frame/tests/sheet_window.hpp"
#include "quirel_app/editor/sheets/views/info_sheet_view.hpp"

namespace quirel_app::editor::sheets {
namespace {

TEST(InfoLanguageName, TheFirstTwoLettersNameTheLanguage) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"de_AT", "Deutsch"}, {"DE", "Deutsch"},  {"de-CH", "Deutsch"}, {"pt", "English"},
        {"", "English"},      {"deu", "English"}, {"Ro", "Română"},     {"cs_CZ", "Čeština"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(info_language_name(code), name) << code;
}

struct InfoSheetView : testing::SheetWindow {
    void open_info(std::string language) {
        doc_format::DocumentState state = testing::sample_state();
        state.layout.info = {"Old title", "Ann", std::move(language), {}};
        open(std::move(state));
        run([](Editor& e, gui::Window& w, EditorContext& cx) { on_file_info(e, quirel::FileInfo{}, w, cx); });
        h.app.run_until_idle();
    }
    const layout::model::FileInfo& info() { return document().layout.info; }
};

TEST_F(InfoSheetView, KeepsAnUnlistedCodeAndCutsTheTitle) {
    open_info("de_AT");
    EXPECT_FLOAT_EQ(dialog_width(), 440) << h.window().frame_record().dump();
    EXPECT_EQ(texts("doc-language"), "Deutsch");
    const std::size_t before_steps = steps();
    std::string title;
    for (int i = 0; i < 600; ++i) title += "é";
    ASSERT_TRUE(click("info-title"));
    h.input().press("a", gui::Modifiers{true, false, false, false, false});
    h.window().dispatch_text_input({title}, h.app);
    ASSERT_TRUE(click("sheet-ok"));
    ASSERT_EQ(steps(), before_steps + 1);
    EXPECT_EQ(history().steps.back().label.text(), "File info");
    EXPECT_EQ(info().language, "de_AT");
    EXPECT_EQ(info().title, title.substr(0, 1000));
    EXPECT_EQ(info().author, "Ann");
}

TEST_F(InfoSheetView, ChoosingALanguageStoresItsCodeAndCancelKeepsTheDocument) {
    open_info("pt");
    EXPECT_EQ(texts("doc-language"), "English");
    ASSERT_TRUE(click("doc-language"));
    ASSERT_TRUE(click("doc-language-dropdown-menu-item-2")) << h.window().frame_record().dump();
    EXPECT_EQ(texts("doc-language"), "Français");
    const std::size_t before_steps = steps();
    ASSERT_TRUE(click("sheet-cancel"));
    EXPECT_EQ(steps(), before_steps);
    EXPECT_EQ(info().language, "pt");

    run([](Editor& e, gui::Window& w, EditorContext& cx) { on_file_info(e, quirel::FileInfo{}, w, cx); });
    h.app.run_until_idle();
    ASSERT_TRUE(click("doc-language"));
    ASSERT_TRUE(click("doc-language-dropdown-menu-item-0"));
    ASSERT_TRUE(click("sheet-ok"));
    EXPECT_EQ(info().language, "en");
    EXPECT_EQ(info().title, "Old title");
}

}  // namespace
}  // namespace quirel_app::editor::sheets
