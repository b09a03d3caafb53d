#include "shell/app_logger.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/tests/environment_guard.hpp"
#include "shell/tests/temp_folder.hpp"

namespace shell {
namespace {

using base::LogLevel;
using ::testing::MatchesRegex;

// A logger whose standard error is a file, with the process's level set for the test.
class AppLoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_level_ = base::max_log_level();
        base::set_max_log_level(LogLevel::Trace);
        error_fd_ = ::open((folder_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(error_fd_, 0);
    }
    void TearDown() override {
        base::set_max_log_level(saved_level_);
        ::close(error_fd_);
    }

    std::string error_output() const { return testing::read_file(folder_ / "stderr"); }
    std::filesystem::path logs() const { return folder_ / "logs"; }

    testing::TempFolder folder_;
    int error_fd_ = -1;
    LogLevel saved_level_ = LogLevel::Warn;
};

TEST_F(AppLoggerTest, WritesTheLineToStandardErrorAndBehindALocalTimeToTheFile) {
    AppLogger logger(error_fd_);
    logger.open_log_file(logs());
    ASSERT_TRUE(logger.has_log_file());
    logger.log(LogLevel::Debug, "shell::run", "hello");
    logger.log(LogLevel::Error, "shell::run", "startup failed");

    EXPECT_EQ(error_output(), "[DEBUG shell::run] hello\n[ERROR shell::run] startup failed\n");
    const std::string file = testing::read_file(logs() / "app.log");
    EXPECT_THAT(
        file,
        MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} \\[DEBUG shell::run\\] hello\n"
                     "[0-9-]{10} [0-9:]{8} \\[ERROR shell::run\\] startup failed\n"));
}

TEST_F(AppLoggerTest, DropsRecordsAboveTheLevelEverywhere) {
    base::set_max_log_level(LogLevel::Warn);
    AppLogger logger(error_fd_);
    logger.open_log_file(logs());
    EXPECT_FALSE(logger.enabled(LogLevel::Info, "shell::run"));
    logger.log(LogLevel::Info, "shell::run", "not shown");
    logger.log(LogLevel::Warn, "shell::run", "shown");
    EXPECT_EQ(error_output(), "[WARN shell::run] shown\n");
    EXPECT_EQ(testing::read_file(logs() / "app.log").find("not shown"), std::string::npos);
}

TEST_F(AppLoggerTest, KeepsTheHttpClientsOwnTargetsUpToInfo) {
    const std::pair<std::string_view, bool> targets[] = {
        {"manifest_client::http", true}, {"manifest_client::http::pool", true}, {"curl", true},
        {"curl::connect", true},         {"manifest_client::https", false},     {"manifest_client", false},
        {"shell::update", false},
    };
    AppLogger logger(error_fd_);
    for (const auto& [target, capped] : targets) {
        EXPECT_TRUE(logger.enabled(LogLevel::Info, target)) << target;
        EXPECT_EQ(logger.enabled(LogLevel::Debug, target), !capped) << target;
        EXPECT_EQ(logger.enabled(LogLevel::Trace, target), !capped) << target;
    }
    logger.log(LogLevel::Info, "curl", "connected");
    logger.log(LogLevel::Debug, "curl", "headers");
    EXPECT_EQ(error_output(), "[INFO curl] connected\n");
}

TEST_F(AppLoggerTest, RotatesALogLargerThanOneMebibyteAtOpening) {
    std::filesystem::create_directories(logs());
    testing::write_file(logs() / "app.log", std::string(log_rotation_size, 'a'));
    {
        AppLogger logger(error_fd_);
        logger.open_log_file(logs());
        logger.log(LogLevel::Warn, "t", "appended");
    }
    EXPECT_FALSE(std::filesystem::exists(logs() / "app.1.log"));
    EXPECT_GT(std::filesystem::file_size(logs() / "app.log"), log_rotation_size);

    testing::write_file(logs() / "app.1.log", "older");
    {
        AppLogger logger(error_fd_);
        logger.open_log_file(logs());
        logger.log(LogLevel::Warn, "t", "fresh");
    }
    EXPECT_GT(std::filesystem::file_size(logs() / "app.1.log"), log_rotation_size);
    EXPECT_THAT(testing::read_file(logs() / "app.log"),
                MatchesRegex("[0-9-]{10} [0-9:]{8} \\[WARN t\\] fresh\n"));
}

// What the log tells is the user's alone, whatever the umask, and so is an older log made wider.
TEST_F(AppLoggerTest, TheLogIsTheUsersAloneUnderAnOpenUmask) {
    const mode_t umask_before = ::umask(0);
    const auto mode_of = [](const std::filesystem::path& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 07777;
    };
    {
        AppLogger logger(error_fd_);
        logger.open_log_file(logs());
        logger.log(LogLevel::Warn, "t", "new");
    }
    EXPECT_EQ(mode_of(logs() / "app.log"), 0600u);
    ASSERT_EQ(::chmod((logs() / "app.log").c_str(), 0666), 0);
    {
        AppLogger logger(error_fd_);
        logger.open_log_file(logs());
    }
    EXPECT_EQ(mode_of(logs() / "app.log"), 0600u);
    ::umask(umask_before);
}

TEST_F(AppLoggerTest, GoesOnWithoutAFileWhenTheLogsFolderCannotBeMade) {
    testing::write_file(logs(), "a file where the folder should be");
    AppLogger logger(error_fd_);
    logger.open_log_file(logs());
    EXPECT_FALSE(logger.has_log_file());
    logger.open_log_file(std::nullopt);
    EXPECT_FALSE(logger.has_log_file());
    logger.log(LogLevel::Error, "shell::run", "still here");
    EXPECT_EQ(error_output(), "[ERROR shell::run] still here\n");
}

TEST(LocalTimeStamp, IsTheNineteenCharacterLocalTime) {
    platform::testing::EnvironmentGuard zone("TZ", "UTC");
    ::tzset();
    EXPECT_EQ(local_time_stamp(0), "1970-01-01 00:00:00");
    EXPECT_EQ(local_time_stamp(1'767'225'600 + 13 * 3600 + 5 * 60 + 9), "2026-01-01 13:05:09");
    platform::testing::EnvironmentGuard berlin("TZ", "Europe/Berlin");
    ::tzset();
    EXPECT_EQ(local_time_stamp(0), "1970-01-01 01:00:00");
}

}  // namespace
}  // namespace shell
