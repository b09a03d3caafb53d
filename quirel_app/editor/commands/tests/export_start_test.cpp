#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "doc_format/document_state.hpp"
#include "gui/tests/settle_until.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/tests/whole_document.hpp"
#include "quirel_app/editor/commands/export_start.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::commands {
namespace {

using namespace quirel_app::editor::testing;

struct ExportStartFixture : EditorFixture {
    platform::testing::EnvironmentGuard home{"HOME", folder.path().string()};
    platform::testing::EnvironmentGuard config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    std::vector<ExportOutcome> outcomes;

    ExportStartFixture() { gui_kit::set_panel_backend(h.app, panels); }
    void named(std::string name, std::optional<std::filesystem::path> file = std::nullopt) {
        tab().session.display_name = std::move(name);
        tab().session.file_path = std::move(file);
    }
    void start(ExportKind kind) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            ExportRequest request;
            request.kind = kind;
            start_export(
                e, request, std::nullopt,
                [this](Editor&, ExportOutcome outcome, ExportKind, OptionalPendingCall, gui::Window&,
                       EditorContext&) { outcomes.push_back(std::move(outcome)); },
                w, cx);
        });
        h.app.run_until_idle();
    }
    const gui_kit::SavePanelOptions& asked() {
        return std::get<gui_kit::SavePanelOptions>(panels->requests().back());
    }
};

TEST_F(ExportStartFixture, SuggestsTheStemWithTheKindsExtension) {
    open();
    const struct {
        std::string name;
        std::optional<std::filesystem::path> file;
        ExportKind kind;
        std::filesystem::path folder;
        std::string suggested;
    } cases[] = {
        {"Brochure.qrld", "/work/papers/Brochure.qrld", ExportKind::print_shop, "/work/papers",
         "Brochure.pdf"},
        {"", std::nullopt, ExportKind::home, folder.path() / "Documents", "Untitled.pdf"},
        {".hidden", std::nullopt, ExportKind::png, folder.path() / "Documents", ".hidden.png"},
        {"..", std::nullopt, ExportKind::epub, folder.path() / "Documents", "Untitled.epub"},
    };
    for (const auto& c : cases) {
        named(c.name, c.file);
        start(c.kind);
        EXPECT_EQ(asked().folder, c.folder) << c.name;
        EXPECT_EQ(asked().suggested_name, c.suggested) << c.name;
        panels->answer_save(std::optional<std::filesystem::path>());
    }
    h.app.run_until_idle();
    EXPECT_TRUE(outcomes.empty());

    const auto before = texts::current_language();
    texts::set_ui_language(texts::Language::German);
    named("");
    EXPECT_EQ(export_panel_options(tab(), ExportKind::home).suggested_name, "Unbenannt.pdf");
    texts::set_ui_language(before);
}

TEST_F(ExportStartFixture, AChosenPathIsWrittenInTheBackground) {
    open();
    named("Brochure.qrld");
    const std::filesystem::path target = folder.path() / "out.idml";
    panels->script_save(std::optional(target));
    start(ExportKind::idml);
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return !outcomes.empty(); }))
        << "the export's outcome";
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(outcomes[0]));
    EXPECT_TRUE(std::filesystem::exists(target));
}

// The job is handed the tab's composition with its cross-reference targets and running headers, so the
// file shows the words the document shows, as one written from the document alone does.
TEST_F(ExportStartFixture, AnIdmlFileShowsTheWordsOfTheTabsComposition) {
    const layout::model::Document document = layout::idml::testing::whole_document();
    open(doc_format::document_from_layout(layout::model::clone_document(document)));
    const std::filesystem::path target = folder.path() / "whole.idml";
    panels->script_save(std::optional(target));
    start(ExportKind::idml);
    ASSERT_TRUE(gui::testing::settle_until(h.app, [&] { return !outcomes.empty(); }))
        << "the export's outcome";
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(outcomes[0]));
    std::ifstream file(target, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(file), {});
    const auto alone = layout::idml::write_idml(document);
    ASSERT_TRUE(alone);
    EXPECT_EQ(written, std::string(reinterpret_cast<const char*>(alone->data()), alone->size()));
}

}  // namespace
}  // namespace quirel_app::editor::commands
