#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "base/durable_file.hpp"
#include "shell/app_logger.hpp"
#include "shell/app_state_files.hpp"
#include "shell/learned_guides.hpp"
#include "shell/preferences_save.hpp"
#include "shell/read_small_file.hpp"
#include "shell/recent_files.hpp"
#include "shell/system_spell_checker.hpp"
#include "shell/tests/temp_folder.hpp"
#include "shell/write_state_file.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

// A file of the data folder with what the program does with it: read it, then write it whole or not.
struct StateFile {
    const char* name;
    const char* theirs;  // the planted file's content, in the file's own form
    const char* marker;  // what of it shows in the folder's file when it was read
    bool rewritten;      // the use leaves the program's own file at the name
    std::function<void(const fs::path& folder)> use;
};

const StateFile state_files[] = {
    {"recent.json", R"({"paths":["/their.qrld"]})", "their", true,
     [](const fs::path& folder) {
         EXPECT_TRUE(read_app_state_files(folder).recent.empty());
         EXPECT_TRUE(save_recent_files({"/documents/a.qrld"}, folder));
     }},
    {"preferences.json", R"({"units":"picas"})", "picas", true,
     [](const fs::path& folder) { EXPECT_TRUE(PreferencesSave(ShellSettings{}).run_in(folder)); }},
    {"window.json", R"({"x":0,"y":0,"width":900,"height":700,"maximized":true})", "maximized", false,
     [](const fs::path& folder) { EXPECT_FALSE(read_app_state_files(folder).window); }},
    {"learned.json", R"(["their-guide"])", "their", true,
     [](const fs::path& folder) { LearnedGuides(folder / "learned.json").mark_completed("first-steps"); }},
    {"learned-words.txt", "theirword\n", "their", true,
     [](const fs::path& folder) {
         SystemSpellChecker(std::vector<DictionaryFiles>{}, folder / "learned-words.txt", "en_US")
             .learn_word("Folvane");
     }},
    {"update-check.json", R"({"last_check":7})", "7", true,
     [](const fs::path& folder) {
         EXPECT_TRUE(write_state_file(folder, "update-check.json", R"({"last_check":1})"));
     }},
    {"settings.json", R"({"gpu":"their"})", "their", true,
     [](const fs::path& folder) {
         EXPECT_TRUE(write_state_file(folder, "settings.json", R"({"gpu":true})"));
     }},
    {"last-folder.txt", "/their\n", "their", true,
     [](const fs::path& folder) {
         EXPECT_TRUE(base::replace_file(folder / "last-folder.txt", "/mine\n", 0600));
     }},
    {"app.log", "their line\n", "their", false,
     [](const fs::path& folder) {
         AppLogger logger(-1);
         logger.open_log_file(folder);
         EXPECT_FALSE(logger.has_log_file());
     }},
};

enum class Plant { their_link, pipe };

// What another user who could write in the data folder left at the file's name.
bool plant(Plant what, const fs::path& at, const fs::path& their_file) {
    fs::remove(at);
    if (what == Plant::pipe) return ::mkfifo(at.c_str(), 0600) == 0;
    fs::create_symlink(their_file, at);
    return ::lchown(at.c_str(), 65534, 65534) == 0;
}

// Runs `work` with a deadline far beyond a busy machine's need; a work still waiting on the pipe is
// let go by opening it from both ends.
bool ends_in_time(const std::function<void()>& work, const fs::path& pipe) {
    auto running = std::async(std::launch::async, work);
    if (running.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return true;
    ::close(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK));
    ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
    running.wait();
    return false;
}

TEST(DataFolderFiles, ALinkOrPipeLeftAtAFilesNameIsNeitherFollowedNorWaitedOn) {
    for (const StateFile& file : state_files) {
        for (const Plant what : {Plant::their_link, Plant::pipe}) {
            // Another user's link needs root to make; the user's own is followed by intent.
            if (what == Plant::their_link && ::getuid() != 0) continue;
            const char* planted = what == Plant::pipe ? "pipe" : "link";
            testing::TempFolder folder;
            testing::TempFolder elsewhere;
            const fs::path theirs = elsewhere / "theirs";
            testing::write_file(theirs, file.theirs);
            const fs::path at = folder / file.name;
            ASSERT_TRUE(plant(what, at, theirs)) << file.name << " " << planted;

            ASSERT_TRUE(ends_in_time([&] { file.use(folder.path()); }, at)) << file.name << " " << planted;
            EXPECT_EQ(testing::read_file(theirs), file.theirs) << file.name << " " << planted;
            EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.path()), fs::directory_iterator()), 1);
            if (file.rewritten) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at))) << file.name << " " << planted;
                EXPECT_EQ(testing::read_file(at).find(file.marker), std::string::npos)
                    << file.name << " " << planted;
            }

            ASSERT_TRUE(plant(what, at, theirs)) << file.name << " " << planted;
            std::expected<std::string, base::FileError> read;
            ASSERT_TRUE(ends_in_time([&] { read = read_small_file(at); }, at)) << file.name << " " << planted;
            EXPECT_FALSE(read.has_value()) << file.name << " " << planted;
        }
    }
}

}  // namespace
}  // namespace shell
