#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "gui/tests/settle_until.hpp"
#include "platform/data_dir.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/tasks/library_load.hpp"
#include "quirel_app/editor/tasks/open_panel_tasks.hpp"
#include "quirel_app/editor/tasks/save_tasks.hpp"
#include "quirel_app/editor/tasks/tests/task_fixture.hpp"
#include "quirel_app/editor/tasks/tick_tasks.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::tasks {
namespace {

using namespace std::chrono_literals;
using testing::FollowUpProbe;
using testing::RecordedFollowUp;
using testing::Recorder;

struct JobMembers : testing::TaskFixture {
    void settle_until(std::size_t calls_wanted) {
        EXPECT_TRUE(gui::testing::settle_until(h.app, [&] { return calls().size() >= calls_wanted; }))
            << calls_wanted << " calls";
    }
};

auto note_path(std::string what) {
    return [what](Recorder& r, std::filesystem::path path, gui::Window&, gui::Context<Recorder>&) {
        r.note(what + " " + path.string());
    };
}

TEST_F(JobMembers, TheOpenPanelTasksHandOnWhatTheirContinuationTakes) {
    const Paths chosen{"/a.md", "/b.png"};
    place_files_task<Recorder>(h.app, h.window_id, weak(), open_panel(), note_path("place"));
    picture_in_text_task<Recorder>(h.app, h.window_id, weak(), open_panel(), note_path("picture"));
    merge_source_task<Recorder>(h.app, h.window_id, weak(), open_panel(), note_path("merge"));
    book_files_task<Recorder>(h.app, weak(), open_panel(),
                              [](Recorder& r, Paths paths, gui::Context<Recorder>&) {
                                  r.note("book " + std::to_string(paths.size()));
                              });
    library_import_task<Recorder>(h.app, h.window_id, weak(), open_panel(),
                                  [](Recorder& r, Paths paths, gui::Window&, gui::Context<Recorder>&) {
                                      r.note("library " + std::to_string(paths.size()));
                                  });
    for (int i = 0; i < 5; ++i) panels->answer_open(gui_kit::OpenPanelResult(chosen));
    settle();
    EXPECT_EQ(calls(), (std::vector<std::string>{"place /a.md", "place /b.png", "picture /a.md",
                                                 "merge /a.md", "book 2", "library 2"}));
}

TEST_F(JobMembers, ASaveHandsItsResultNoteAndFollowUpOnAndAFailureToo) {
    FollowUpProbe probe;
    using WriteResult = std::expected<void, std::string>;
    for (const WriteResult& written :
         {WriteResult(), WriteResult(std::unexpected(std::string("disk full")))}) {
        save_task<Recorder, WriteResult>(
            h.app, h.window_id, weak(), h.app.background_spawn([written] { return written; }),
            SaveNote{4, "/tmp/a.qrld", false, 12}, probe.make(),
            [](Recorder& r, WriteResult result, SaveNote note, RecordedFollowUp follow_up, gui::Window& w,
               gui::Context<Recorder>& cx) {
                r.note((result ? std::string("saved") : result.error()) + " " +
                       std::to_string(note.session_id) + " " + note.path.string() + " " +
                       std::to_string(note.edit_generation));
                if (result) follow_up(r, w, cx);
            });
        settle_until(calls().size() + 1);
    }
    EXPECT_EQ(calls(), (std::vector<std::string>{"saved 4 /tmp/a.qrld 12", "disk full 4 /tmp/a.qrld 12"}));
    EXPECT_EQ(*probe.runs, 1);
    EXPECT_FALSE(probe.held());
}

TEST_F(JobMembers, ThumbnailsAndAutosaveAreDeliveredInTheApplicationsContext) {
    thumbnail_task<Recorder, int>(
        h.app, weak(), h.app.background_spawn([] { return 3; }), 5, 8,
        [](Recorder& r, std::uint32_t id, std::uint64_t generation, int pictures, gui::Context<Recorder>&) {
            r.note("thumbnails " + std::to_string(id) + " " + std::to_string(generation) + " " +
                   std::to_string(pictures));
        });
    autosave_task<Recorder, bool>(h.app, weak(), h.app.background_spawn([] { return true; }),
                                  AutosaveNote{5, "Menu.qrld", std::nullopt, 1700000000},
                                  [](Recorder& r, bool written, AutosaveNote note, gui::Context<Recorder>&) {
                                      r.note("autosave " + std::to_string(written) + " " + note.name + " " +
                                             std::to_string(note.saved_at));
                                  });
    h.app.close_window(h.window_id);
    settle_until(2);
    std::vector<std::string> got = calls();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"autosave 1 Menu.qrld 1700000000", "thumbnails 5 8 3"}));
}

TEST_F(JobMembers, TheLibraryIsListedInTheBackgroundForItsSheet) {
    shell::testing::TempFolder data;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", data.path().string()};
    const auto library = *platform::data_dir() / "Library";
    std::filesystem::create_directories(library);
    std::ofstream(library / "b.qrlb") << R"({"format":"quirel-library","name":"beta"})";
    std::ofstream(library / "a.qrlb") << R"({"format":"quirel-library","name":"Alpha"})";
    std::ofstream(library / "c.txt") << "not an item";
    library_load_task<Recorder>(h.app, weak(), [](Recorder& r, LibraryItems items, gui::Context<Recorder>&) {
        std::string names;
        for (const auto& item : items) names += item.name + ";";
        r.note(names);
    });
    settle_until(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Alpha;beta;"}));
}

}  // namespace
}  // namespace quirel_app::editor::tasks
