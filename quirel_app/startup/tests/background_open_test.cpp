#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "doc/history.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "layout/samples/blank_document.hpp"
#include "quirel_app/startup/background_open.hpp"
#include "quirel_app/startup/editor_window.hpp"
#include "shell/app_info.hpp"
#include "shell/settings_store.hpp"
#include "texts/areas/undo.hpp"
#include "ui/appearance.hpp"

namespace quirel_app::startup {
namespace {

using editor::Editor;

// The editor window as the start-up builds it, with no services of its own but what opening needs.
struct EditorWindow {
    gui_kit::testing::KitHarness h{
        [](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) { return gui::empty(); }};
    gui::WindowId window = 0;
    gui::Entity<Editor> editor;

    EditorWindow() {
        shell::set_app(shell::folvane_app_info());
        ui::install_theme(h.app);
        h.app.set_global(
            shell::SettingsGlobal{std::make_shared<shell::PreferencesStore>(shell::Preferences{})});
        window = gui_kit::open_window(h.app, {}, [&](gui::Window& w, gui::App& app) {
            EditorWindowOptions options;
            options.services = std::make_shared<editor::EditorServices>();
            options.home_services = shell::home::view::HomeServices{};
            options.desktop_reduces_motion = [] { return false; };
            options.pool = nullptr;
            editor = new_editor(w, app, std::move(options));
            return gui::AnyView(editor);
        });
        h.app.run_until_idle();
    }
    gui::Window& w() { return *h.app.window(window); }
    std::size_t tabs() { return editor.read(h.app).tabs.size(); }
};

TEST(OpenInBackground, TheWindowDrawsTheNameBeforeTheReadEndsThenTheFileOpensOrSaysWhyNot) {
    struct Case {
        const char* name;
        bool readable;
        std::size_t tabs;
    } cases[] = {{"a file read", true, 1}, {"a file that could not be read", false, 0}};
    for (const auto& c : cases) {
        EditorWindow f;
        std::promise<void> release;
        auto released = release.get_future().share();
        int continued = 0;
        const std::filesystem::path path = "/books/novel.docx";
        open_files_in_background(
            f.h.app, f.window, f.editor.downgrade(), {path},
            [released, readable = c.readable](const std::filesystem::path& p,
                                              layout::compose::LayoutContext&) -> FileRead {
                released.wait();
                if (!readable) return std::unexpected(doc::OpenErrorKind::damaged());
                doc::DocumentSession session;
                session.history = doc::new_document_history(layout::samples::build_blank_document({}),
                                                            &texts::UndoTexts::undo_opened);
                session.display_name = p.filename().string();
                session.file_path = p;
                session.imported = true;  // as a DOCX is, so no recent list is written
                return session;
            },
            [&](Editor&, gui::Window&, editor::EditorContext&) { ++continued; });
        const std::uint64_t frames = f.w().frame_count();
        // A frame drawn while the read still waits shows what is being opened.
        ASSERT_TRUE(gui::testing::settle_until(f.h.app, [&] {
            return f.w().frame_count() > frames &&
                   gui_kit::testing::texts_under(f.w(), "opening-files") == "novel.docx";
        })) << c.name;
        EXPECT_EQ(f.tabs(), 0u) << c.name;
        EXPECT_EQ(continued, 0) << c.name;
        release.set_value();
        ASSERT_TRUE(gui::testing::settle_until(f.h.app, [&] { return continued == 1; })) << c.name;
        EXPECT_EQ(f.tabs(), c.tabs) << c.name;
        f.h.redraw();
        EXPECT_EQ(gui_kit::testing::texts_under(f.w(), "opening-files"), "(no opening-files)") << c.name;
    }
}

}  // namespace
}  // namespace quirel_app::startup
