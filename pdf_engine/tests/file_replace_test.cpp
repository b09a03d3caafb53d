#include "pdf_engine/file_replace.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "pdf_engine/tests/tool_runner.hpp"

namespace pdf_engine {
namespace {

namespace fs = std::filesystem;

class FileReplace : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pdf_replace_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    bool no_temporary_left() const {
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".") && name.ends_with(".tmp")) return false;
        }
        return true;
    }
    static unsigned mode_of(const fs::path& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }

    fs::path dir_;
};

TEST_F(FileReplace, CreatesAndReplacesKeepingTheMode) {
    const fs::path target = dir_ / "page.png";
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(write_file_replacing(target, "first"));
    EXPECT_EQ(testing::read_file(target), "first");
    EXPECT_EQ(mode_of(target), 0666u & ~mask);

    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(write_file_replacing(target, ""));
    EXPECT_EQ(testing::read_file(target), "");
    EXPECT_EQ(mode_of(target), 0640u);
    EXPECT_TRUE(no_temporary_left());
}

TEST_F(FileReplace, RefusesReadOnlyTargetsAndMissingFolders) {
    const fs::path target = dir_ / "locked.png";
    ASSERT_TRUE(write_file_replacing(target, "old"));
    ::chmod(target.c_str(), 0444);
    const auto refused = write_file_replacing(target, "new");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "the file is read-only");
    EXPECT_EQ(testing::read_file(target), "old");

    const auto missing = write_file_replacing(dir_ / "absent" / "x.png", "new");
    ASSERT_FALSE(missing);
    const std::string text = missing.error().to_string();
    EXPECT_TRUE(text.starts_with("the file could not be written: ")) << text;
    EXPECT_NE(text.find(" at path \"" + (dir_ / "absent").string() + "\""), std::string::npos) << text;
    EXPECT_TRUE(no_temporary_left());
}

// What another user could leave at a picture's name in a shared folder: its bits are theirs to
// choose, and the new picture is a file of its own with the creation mask's.
TEST_F(FileReplace, APipeOrALinkInThePlaceLendsTheNewFileNoBits) {
    const auto make_pipe = [](const fs::path& at, mode_t bits) {
        ASSERT_EQ(::mkfifo(at.c_str(), bits), 0);
        ASSERT_EQ(::chmod(at.c_str(), bits), 0);
    };
    const mode_t mask = ::umask(022);
    const fs::path theirs = dir_ / "theirs.png";
    ASSERT_TRUE(write_file_replacing(theirs, "theirs"));
    ::chmod(theirs.c_str(), 0666);
    const struct {
        const char* name;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"a pipe writable by all", [&](const fs::path& at) { make_pipe(at, 0666); }},
        {"a pipe writable by nobody", [&](const fs::path& at) { make_pipe(at, 0444); }},
        {"a link to a file writable by all", [&](const fs::path& at) { fs::create_symlink(theirs, at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir_ / "page.png";
        fs::remove(target);
        c.plant(target);
        const auto written = write_file_replacing(target, "new");
        EXPECT_TRUE(written) << (written ? "" : written.error().to_string());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(mode_of(target), 0644u);
    }
    EXPECT_EQ(testing::read_file(theirs), "theirs");
    ::umask(mask);
}

TEST_F(FileReplace, BareNameWritesIntoTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    const auto written = write_file_replacing("bare.jpg", "x");
    fs::current_path(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(testing::read_file(dir_ / "bare.jpg"), "x");
}

}  // namespace
}  // namespace pdf_engine
