#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "doc/recovery_store.hpp"
#include "doc/session_folder.hpp"
#include "platform/tests/environment_guard.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor {
namespace {

// A child quits while a background write of its journal is held back: it ends only after that write,
// and the next start finds the work to offer.
TEST(QuitKeepsUnsavedWork, AChildQuittingDuringAHeldJournalWriteWaitsAndLeavesTheWork) {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    const std::string recovery = (folder.path() / "recovery").string();
    const char* const arguments[] = {FOLVANE_QUIT_CHILD, recovery.c_str(), "Held", nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, FOLVANE_QUIT_CHILD, nullptr, nullptr, const_cast<char* const*>(arguments),
                            environ),
              0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "3: the quit step returned before the held write ended";
    const auto gathered = doc::scan_recovery_folder(recovery);
    ASSERT_EQ(gathered.entries.size(), 1u);
    EXPECT_EQ(gathered.entries[0].name, "Held.qrld");
}

}  // namespace
}  // namespace quirel_app::editor
