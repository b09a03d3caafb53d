#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/log.hpp"
#include "gui/div.hpp"
#include "gui/tests/harness.hpp"
#include "gui_kit/panels.hpp"
#include "quirel_app/editor/tasks/follow_up.hpp"

namespace quirel_app::editor::tasks::testing {

// A target that notes what reached it and on which thread.
struct Recorder {
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    void note(std::string call) {
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
};

using RecordedFollowUp = BasicFollowUp<Recorder>;

// Whether a follow-up ran, and whether it is still held by someone.
struct FollowUpProbe {
    std::shared_ptr<int> runs = std::make_shared<int>(0);
    RecordedFollowUp make() const {
        return RecordedFollowUp([runs = runs](Recorder&, gui::Window&, gui::Context<Recorder>&) { ++*runs; });
    }
    bool held() const { return runs.use_count() > 1; }
};

// An App on the fake clock with one window, scripted panels, a recording target and the log caught.
struct TaskFixture : ::testing::Test {
    gui::testing::Harness h{
        [](gui::Window&, gui::Context<gui::testing::FunctionView>&) { return gui::div().into_element(); }};
    std::shared_ptr<gui_kit::ScriptedPanels> panels = std::make_shared<gui_kit::ScriptedPanels>();
    gui::Entity<Recorder> target =
        h.app.new_entity<Recorder>([](gui::Context<Recorder>&) { return Recorder{}; });
    std::vector<std::string> log_lines;

    TaskFixture() {
        gui_kit::set_panel_backend(h.app, panels);
        base::set_max_log_level(base::LogLevel::Trace);
        base::set_log_sink([this](base::LogLevel, std::string_view, std::string_view message) {
            log_lines.emplace_back(message);
        });
    }
    ~TaskFixture() override {
        base::set_log_sink({});
        base::set_max_log_level(base::LogLevel::Warn);
    }

    gui::WeakEntity<Recorder> weak() const { return target.downgrade(); }
    const std::vector<std::string>& calls() { return target.read(h.app).calls; }
    void settle() { h.app.run_until_idle(); }
    void advance(gui::Duration by) {
        h.clock->advance(by);
        settle();
    }
    gui_kit::Answer<gui_kit::OpenPanelResult> open_panel() {
        return gui_kit::prompt_for_paths(h.app, h.window_id, gui_kit::OpenPanelOptions(true, false, true));
    }
    gui_kit::Answer<gui_kit::SavePanelResult> save_panel() {
        return gui_kit::prompt_for_new_path(h.app, h.window_id,
                                            gui_kit::SavePanelOptions("/tmp", "Untitled.qrld"));
    }
    gui_kit::Answer<gui_kit::PromptResult> prompt() {
        return gui_kit::prompt(h.app, h.window_id, gui_kit::PromptOptions());
    }
};

}  // namespace quirel_app::editor::tasks::testing
