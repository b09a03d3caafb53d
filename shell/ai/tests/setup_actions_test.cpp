#include "shell/ai/setup_actions.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ai_bridge/codex_config.hpp"
#include "shell/ai/tests/session_fixture.hpp"

namespace shell::ai::page {
namespace {

namespace fs = std::filesystem;
using ai_bridge::AssistantStatus;
using ai_bridge::SetupState;
using testing::ScopedEnv;
using testing::ShortTempFolder;

std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const fs::path& path, std::string_view text, mode_t mode = 0644) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

mode_t mode_of(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Every file under the folder, relative to it, in order.
std::vector<std::string> files_under(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A private home and settings folder, the session and an executable of the test's choosing.
class SetupActions : public ::testing::Test {
  protected:
    SetupActions() {
        shell::set_app(shell::folvane_app_info());
        h.app.set_global(ExecutableLocator{[this] { return executable; }});
    }

    Session& run(AssistantKind kind, bool install) {
        installed.session.update(
            h.app, [&](Session& s, gui::Context<Session>& cx) { run_assistant_setup(s, kind, install, cx); });
        return const_cast<Session&>(installed.session.read(h.app));
    }
    std::string message() {
        const auto& m = installed.session.read(h.app).page_message;
        return m ? m->str() : std::string();
    }
    fs::path codex_file() const { return home.path() / ".codex/config.toml"; }
    fs::path claude_file() const { return config.path() / "Claude/claude_desktop_config.json"; }

    ShortTempFolder home, config;
    ScopedEnv home_env{"HOME", home.path().string()};
    ScopedEnv config_env{"XDG_CONFIG_HOME", config.path().string()};
    ScopedEnv codex_env{"CODEX_HOME", std::nullopt};
    std::optional<fs::path> executable = fs::path("/opt/folvane/bin/folvane");
    gui_kit::testing::KitHarness h{testing::empty_page};
    InstalledSession installed = install_ai_session(h.app, std::make_shared<testing::FakeHost>());
};

TEST_F(SetupActions, RemoveWithNoFilesSucceedsAndWritesNothing) {
    run(AssistantKind::ClaudeDesktop, false);
    EXPECT_EQ(message(), "Removed. Restart Claude Desktop to finish.");
    EXPECT_TRUE(files_under(home.path()).empty());
    EXPECT_TRUE(files_under(config.path()).empty());

    const std::string others = "[mcp_servers.other]\ncommand = \"/usr/bin/other\"\n";
    write_text(codex_file(), others);
    run(AssistantKind::Codex, false);
    EXPECT_EQ(message(), "Removed. Restart Codex to finish.");
    EXPECT_EQ(files_under(home.path()), (std::vector<std::string>{".codex/config.toml"}));
    EXPECT_EQ(read_text(codex_file()), others);
}

TEST_F(SetupActions, SetUpForCodexKeepsTheFileAndItsModeAndLeavesABackup) {
    const std::string before = "# my own settings\nmodel = \"o3\"\n\n[profiles.work]\nmodel = \"o4\"\n";
    write_text(codex_file(), before, 0600);
    run(AssistantKind::Codex, true);
    EXPECT_EQ(message(), "Done. Restart Codex to finish.");
    const std::string after = read_text(codex_file());
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find("[mcp_servers.Tavril-quirel]"), std::string::npos);
    EXPECT_NE(after.find("command = \"/opt/folvane/bin/folvane\""), std::string::npos);
    EXPECT_EQ(mode_of(codex_file()), 0600u);
    const fs::path backup = home.path() / ".codex/config.toml.Tavril-quirel.bak";
    EXPECT_EQ(read_text(backup), before);
    EXPECT_EQ(mode_of(backup), 0600u);
    EXPECT_EQ(files_under(home.path()),
              (std::vector<std::string>{".codex/config.toml", ".codex/config.toml.Tavril-quirel.bak"}));

    // Taking it out again gives the old text back.
    run(AssistantKind::Codex, false);
    EXPECT_EQ(message(), "Removed. Restart Codex to finish.");
    EXPECT_EQ(read_text(codex_file()), before);
    EXPECT_EQ(mode_of(codex_file()), 0600u);
}

// Another user could swap the command the assistant runs: the page says which folder and why.
TEST_F(SetupActions, AFolderOtherUsersCanChangeIsNamedAndNothingIsWrittenInIt) {
    const fs::path folder = codex_file().parent_path();
    const std::string refused =
        "Other users can change " + folder.string() + ", so the settings of Codex were left as they were.";
    write_text(codex_file(), "model = \"o3\"\n", 0600);
    for (const mode_t open_mode : {mode_t{0777}, mode_t{0770}}) {
        ::chmod(folder.c_str(), open_mode);
        const std::string before = read_text(codex_file());
        run(AssistantKind::Codex, true);
        EXPECT_EQ(message(), refused) << open_mode;
        EXPECT_EQ(read_text(codex_file()), before);
        EXPECT_EQ(files_under(home.path()), (std::vector<std::string>{".codex/config.toml"}));
    }
    // Set up while the folder was private, then opened to others: Remove leaves it as well.
    ::chmod(folder.c_str(), 0700);
    run(AssistantKind::Codex, true);
    ASSERT_EQ(message(), "Done. Restart Codex to finish.");
    ::chmod(folder.c_str(), 0777);
    const std::string set_up = read_text(codex_file());
    run(AssistantKind::Codex, false);
    EXPECT_EQ(message(), refused);
    EXPECT_EQ(read_text(codex_file()), set_up);
}

// Another user plants the settings file as a link to a file of this user's own: neither Set Up
// nor Remove follows it out of a folder that user can change.
TEST_F(SetupActions, ALinkPlantedInAnOpenFolderIsNeitherFollowedNorWrittenBeside) {
    const fs::path notes = home.path() / "private" / "notes.toml";
    const std::string entry = "Tavril-quirel";
    const std::string kept =
        "# mine\n" + ai_bridge::edit_codex_config(std::nullopt, entry, *executable).value().value();
    write_text(notes, kept, 0600);
    ::chmod(notes.parent_path().c_str(), 0700);
    for (const auto& [kind, file, open_mode, name] :
         {std::tuple{AssistantKind::Codex, codex_file(), mode_t{0777}, "Codex"},
          std::tuple{AssistantKind::ClaudeDesktop, claude_file(), mode_t{0770}, "Claude Desktop"}}) {
        fs::create_directories(file.parent_path());
        ::chmod(file.parent_path().c_str(), open_mode);
        fs::create_symlink(notes, file);
        for (const bool install : {true, false}) {
            SCOPED_TRACE(file.string() + (install ? " set up" : " remove"));
            run(kind, install);
            EXPECT_EQ(message(), "Other users can change " + file.parent_path().string() +
                                     ", so the settings of " + name + " were left as they were.");
            EXPECT_EQ(read_text(notes), kept);
            EXPECT_EQ(files_under(notes.parent_path()), std::vector<std::string>{"notes.toml"});
            EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
        }
    }
}

TEST_F(SetupActions, FromATemporaryPlaceSetUpWarnsAndRemoveGoesAhead) {
    run(AssistantKind::Codex, true);
    const std::string installed_text = read_text(codex_file());
    fs::remove(home.path() / ".codex/config.toml.Tavril-quirel.bak");

    executable = "/media/usb/Folvane/folvane";
    EXPECT_TRUE(is_temporary_location(h.app));
    run(AssistantKind::ClaudeDesktop, true);
    EXPECT_EQ(
        message(),
        "Folvane is running from a temporary place, such as a removable disk or a temporary folder. Move "
        "it to a lasting folder and open it from there, then set up assistants.");
    EXPECT_TRUE(files_under(config.path()).empty());
    EXPECT_EQ(read_text(codex_file()), installed_text);

    run(AssistantKind::Codex, false);
    EXPECT_EQ(message(), "Removed. Restart Codex to finish.");
    EXPECT_EQ(read_text(codex_file()).find("Tavril-quirel"), std::string::npos);
}

TEST(TemporaryLocation, RemovableDisksAndTheTemporaryFolderAreTemporary) {
    ShortTempFolder folder;
    fs::create_directories(folder.path() / "real");
    fs::create_symlink(folder.path() / "real", folder.path() / "link");
    write_text(folder.path() / "real/folvane", "");
    const struct {
        fs::path executable, temp;
        bool temporary;
    } cases[] = {
        {"/media/usb/folvane", "/tmp", true},
        {"/run/media/ana/disk/folvane", "/tmp", true},
        {"/tmp/downloads/folvane", "/tmp", true},
        {"/tmp/downloads/folvane", "/tmp/", true},
        {"/tmpfiles/folvane", "/tmp", false},
        {"/mediaplayer/folvane", "/tmp", false},
        {"/opt/folvane/bin/folvane", "/tmp", false},
        {folder.path() / "link/folvane", folder.path() / "real", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_temporary_path(c.executable, c.temp), c.temporary) << c.executable << " in " << c.temp;
    }
}

TEST_F(SetupActions, StatusesAreReadAgainOnlyAfterThreeSecondsOrASetUp) {
    fs::create_directories(config.path() / "Claude");
    const std::vector<AssistantStatus> first{{AssistantKind::ClaudeDesktop, SetupState::NotSetUp},
                                             {AssistantKind::Codex, SetupState::NotFound}};
    EXPECT_EQ(assistant_statuses(installed.session, h.app), first);

    // The assistant's own file changes; within three seconds the page keeps what it read.
    write_text(
        claude_file(),
        R"({"mcpServers": {"Tavril-quirel": {"command": "/opt/folvane/bin/folvane", "args": ["--mcp"]}}})");
    h.clock->advance(std::chrono::milliseconds(2999));
    EXPECT_EQ(assistant_statuses(installed.session, h.app), first);
    h.clock->advance(std::chrono::milliseconds(1));
    const std::vector<AssistantStatus> second{{AssistantKind::ClaudeDesktop, SetupState::SetUp},
                                              {AssistantKind::Codex, SetupState::NotFound}};
    EXPECT_EQ(assistant_statuses(installed.session, h.app), second);

    run(AssistantKind::Codex, true);
    const std::vector<AssistantStatus> third{{AssistantKind::ClaudeDesktop, SetupState::SetUp},
                                             {AssistantKind::Codex, SetupState::SetUp}};
    EXPECT_EQ(assistant_statuses(installed.session, h.app), third);
}

TEST_F(SetupActions, WithoutAnExecutableNothingIsSetUpReadOrCopied) {
    testing::LogRecorder log;
    executable.reset();
    run(AssistantKind::ClaudeDesktop, true);
    EXPECT_EQ(message(), "The settings of Claude Desktop could not be changed. They were left as they were.");
    EXPECT_EQ(log.count("shell::ai::page AI Connect setup for Claude Desktop failed: no home folder"), 1u);
    EXPECT_TRUE(assistant_statuses(installed.session, h.app).empty());
    copy_assistant_settings(installed.session, h.app);
    EXPECT_FALSE(h.clipboard->read_text());
    EXPECT_EQ(message(), "The settings of Claude Desktop could not be changed. They were left as they were.");
}

// Pasted into an assistant, the copied command runs as Set Up's would: a program another user
// could replace is named neither way.
TEST_F(SetupActions, AProgramOtherUsersCanReplaceIsNeitherSetUpNorCopied) {
    ShortTempFolder temporary;  // elsewhere, so that the program's place is not taken as temporary
    ScopedEnv temporary_env{"TMPDIR", temporary.path().string()};
    const fs::path bin = home.path() / "shared" / "bin";
    write_text(bin / "folvane", "#!/bin/sh\n", 0755);
    ::chmod(bin.parent_path().c_str(), 0755);
    ::chmod(bin.c_str(), 0775);
    executable = bin / "folvane";
    h.clipboard->write_text("before");

    run(AssistantKind::Codex, true);
    EXPECT_EQ(message(), "Other users can change " + bin.string() +
                             ", so the settings of Codex were left as they were.");
    EXPECT_FALSE(fs::exists(codex_file()));

    copy_assistant_settings(installed.session, h.app);
    EXPECT_EQ(message(), "Other users can change " + bin.string() +
                             ", so nothing was copied: an assistant would run the program there as you.");
    EXPECT_EQ(h.clipboard->read_text(), "before");

    ::chmod(bin.c_str(), 0755);
    copy_assistant_settings(installed.session, h.app);
    EXPECT_EQ(message(), "Copied");
    EXPECT_NE(h.clipboard->read_text().value_or("").find(executable->string()), std::string::npos);
}

TEST_F(SetupActions, CopySettingsQuotesThePathForTheShell) {
    executable = "/home/ana/it's/folvane";
    copy_assistant_settings(installed.session, h.app);
    EXPECT_EQ(message(), "Copied");
    ASSERT_TRUE(h.clipboard->read_text());
    EXPECT_EQ(*h.clipboard->read_text(), R"({
  "mcpServers": {
    "Tavril-quirel": {
      "command": "/home/ana/it's/folvane",
      "args": [
        "--mcp"
      ]
    }
  }
}

Claude Code:
claude mcp add Tavril-quirel -- '/home/ana/it'\''s/folvane' --mcp

Codex, in ~/.codex/config.toml:
[mcp_servers.Tavril-quirel]
command = "/home/ana/it's/folvane"
args = ["--mcp"]
tool_timeout_sec = 300
)");
}

TEST_F(SetupActions, TheSetUpButtonRunsTheActionAndAskEveryTimeTakesThePermissionBack) {
    auto session = installed.session;
    h.view.update(
        h.app, [&](gui_kit::testing::FunctionView& v, gui::Context<gui_kit::testing::FunctionView>&) {
            v.build = [session](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
                return gui::div()
                    .flex_row()
                    .child(ai_setup_row(session, "codex", AssistantKind::Codex, "Set Up", true, true))
                    .child(ai_setup_row(session, "codex", AssistantKind::Codex, "Remove", false, false))
                    .into_element();
            };
        });
    h.redraw();
    ASSERT_TRUE(h.input().click("ai-setup-codex-true"));
    EXPECT_EQ(message(), "Done. Restart Codex to finish.");
    EXPECT_TRUE(fs::exists(codex_file()));
    ASSERT_TRUE(h.input().click("ai-setup-codex-false"));
    EXPECT_EQ(message(), "Removed. Restart Codex to finish.");

    installed.session.update(h.app, [](Session& s, gui::Context<Session>&) { s.allow_for_session = true; });
    ask_every_time(installed.session, h.app);
    EXPECT_FALSE(installed.session.read(h.app).allow_for_session);
}

}  // namespace
}  // namespace shell::ai::page
