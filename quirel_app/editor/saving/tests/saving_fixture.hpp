#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "doc/recovery_store.hpp"
#include "doc/session_folder.hpp"
#include "gui/tests/settle_until.hpp"
#include "gui_kit/panels.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/saving/closing.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::testing {

// A document writer that records its calls and can be held back or made to fail.
struct HeldWriter {
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    std::optional<std::string> failure;
    std::vector<std::filesystem::path> written;  // in the order the writes happened
    std::atomic<int> waiting = 0;

    void hold() {
        std::lock_guard lock(mutex);
        held = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        released.notify_all();
    }
    std::expected<void, doc::SystemError> write(const std::filesystem::path& path,
                                                doc::PackageContents& contents,
                                                const doc::ThumbnailSource& thumbnail, bool backup) {
        {
            std::unique_lock lock(mutex);
            ++waiting;
            released.wait(lock, [&] { return !held; });
            --waiting;
            if (failure) return std::unexpected(doc::SystemError::from_errno(ENOSPC, *failure));
        }
        auto result = doc::write_document_package(path, contents, thumbnail, backup);
        std::lock_guard lock(mutex);
        written.push_back(path);
        return result;
    }
};

// An editor whose saves go through the held writer, whose panels and prompts are scripted, whose
// documents folder is its own and whose recovery folder is installed.
struct SavingFixture : EditorFixture {
    platform::testing::EnvironmentGuard home{"HOME", folder.path().string()};
    platform::testing::EnvironmentGuard config{"XDG_CONFIG_HOME", (folder.path() / "config").string()};
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    std::shared_ptr<HeldWriter> writer = std::make_shared<HeldWriter>();
    std::filesystem::path session_folder;
    std::optional<doc::RecoveryFolder> previous;

    SavingFixture() {
        gui_kit::set_panel_backend(h.app, panels);
        auto claimed = doc::claim_session_folder(folder / "recovery");
        session_folder = claimed->path;
        previous = doc::install_recovery_folder(std::move(claimed));
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            services->write_document_package =
                [w = writer](const std::filesystem::path& path, doc::PackageContents& contents,
                             const doc::ThumbnailSource& thumbnail,
                             bool backup) { return w->write(path, contents, thumbnail, backup); };
            services->close_prompt_task = close_prompt_slot();
            e.services = services;
        });
    }
    ~SavingFixture() override { doc::install_recovery_folder(std::move(previous)); }

    // Runs the main loop until the condition holds, background jobs included.
    template <typename F>
    bool settle_until(F&& done) {
        return gui::testing::settle_until(h.app, std::forward<F>(done));
    }
    // A few rounds of the loop, for what should not happen: a correct run passes however short they
    // are, a wrong one gets the time to show.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            h.app.run_until_idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void edit() {
        run([](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                        [](doc_format::DocumentState& s) -> EditResult {
                            ++s.layout.next_id;
                            return {};
                        });
        });
    }
    std::uint32_t serial() { return tab().serial(); }
    std::optional<ui::Toast> toast() {
        if (!h.app.has_global<ui::ToastState>()) return std::nullopt;
        return h.app.global<ui::ToastState>().current;
    }
    const gui_kit::SavePanelOptions& last_save_panel() {
        return std::get<gui_kit::SavePanelOptions>(panels->requests().back());
    }
};

}  // namespace quirel_app::editor::testing
