#include "shell/program_main.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/log.hpp"
#include "platform/tests/environment_guard.hpp"
#include "shell/command_line.hpp"
#include "shell/tests/temp_folder.hpp"

namespace shell {
namespace {

using Args = std::vector<std::string_view>;

TEST(SelectMode, McpOnlyFirstSelfTestAnywhereExactBytesOnly) {
    const std::pair<Args, ProgramMode> cases[] = {
        {{"folvane", "--mcp"}, ProgramMode::Mcp},
        {{"folvane", "--mcp", "--self-test"}, ProgramMode::Mcp},
        {{"folvane", "--mcp", "doc.qrl"}, ProgramMode::Mcp},
        {{"folvane", "--self-test"}, ProgramMode::SelfTest},
        {{"folvane", "doc.qrl", "--self-test"}, ProgramMode::SelfTest},
        {{"--self-test"}, ProgramMode::SelfTest},
        {{"folvane", "--self-test", "--mcp"}, ProgramMode::SelfTest},
        {{"folvane"}, ProgramMode::Normal},
        {{"--mcp"}, ProgramMode::Normal},
        {{"folvane", "doc.qrl", "--mcp"}, ProgramMode::Normal},
        {{"folvane", "--MCP"}, ProgramMode::Normal},
        {{"folvane", "--mcp="}, ProgramMode::Normal},
        {{"folvane", "--Self-Test"}, ProgramMode::Normal},
        {{"folvane", "--self-test\xff"}, ProgramMode::Normal},
    };
    for (const auto& [arguments, mode] : cases) {
        EXPECT_EQ(select_mode(arguments), mode) << (arguments.size() > 1 ? arguments[1] : arguments[0]);
    }
}

TEST(CollectOpenArgs, KeepsOnlyRegularFilesInOrderFollowingLinks) {
    testing::TempFolder folder;
    const std::string document = (folder / "a.qrl").string();
    const std::string raw = (folder / "raw\xff.qrl").string();
    const std::string link = (folder / "link.qrl").string();
    testing::write_file(document, "x");
    testing::write_file(raw, "x");
    std::filesystem::create_symlink(document, link);
    std::filesystem::create_symlink(folder / "missing", folder / "dangling");
    const std::string dangling = (folder / "dangling").string();
    const std::string sub = (folder / "sub").string();
    std::filesystem::create_directory(sub);
    const std::string missing = (folder / "missing.qrl").string();

    const Args arguments{document, "folvane", sub, missing, "--self-test", raw, link, dangling, "--mcp"};
    EXPECT_EQ(collect_open_args(arguments), (std::vector<std::filesystem::path>{raw, link}));
}

int run_main(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return program_main(static_cast<int>(arguments.size()), argv.data(),
                        [](LaunchState, gui::App& app) { app.quit(); });
}

TEST(ProgramMain, TheSelfTestPassesEveryCheck) {
    ::testing::internal::CaptureStdout();
    const int status = run_main({"folvane", "doc.qrl", "--self-test"});
    const std::string out = ::testing::internal::GetCapturedStdout();
    base::set_log_sink({});  // the mode dropped every record; the other tests log as usual
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 32);
    EXPECT_TRUE(out.starts_with("ok   sample: save and open\nok   sample: PDF\n")) << out;
}

TEST(ProgramMain, WithoutADisplayTheNormalStartSaysSoAndEndsWithOne) {
    testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home("XDG_DATA_HOME", folder.path().string());
    platform::testing::EnvironmentGuard runtime("XDG_RUNTIME_DIR", folder.path().string());
    platform::testing::EnvironmentGuard level("VESKAR_LOG", "info");
    platform::testing::EnvironmentGuard display("DISPLAY", std::nullopt);
    platform::testing::EnvironmentGuard wayland("WAYLAND_DISPLAY", std::nullopt);
    // Ended without the static destructors: the forked child inherits the objects of threads earlier
    // tests started, not the threads, and after the PDF export tests it aborted tearing them down.
    EXPECT_EXIT(std::_Exit(run_main({"folvane", "--mcp-not"})), ::testing::ExitedWithCode(1),
                "the window system could not be reached");
    EXPECT_TRUE(std::filesystem::exists(folder / "org.folvane.Folvane" / "logs" / "app.log"));
}

}  // namespace
}  // namespace shell
