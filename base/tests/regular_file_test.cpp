#include "base/regular_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace base {
namespace {

class RegularFileTest : public ::testing::Test {
  protected:
    RegularFileTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "regular-file-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    ~RegularFileTest() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path file(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    std::filesystem::path dir_;
};

TEST_F(RegularFileTest, OnlyRegularFilesOpen) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(RegularFile::open(dir_ / "fifo").error().text, "not a regular file");
    EXPECT_EQ(RegularFile::open(dir_).error().text, "not a regular file");
    const auto missing = RegularFile::open(dir_ / "missing");
    EXPECT_EQ(missing.error().code, std::error_code(ENOENT, std::generic_category()));
    EXPECT_EQ(missing.error().text, std::generic_category().message(ENOENT));
}

TEST_F(RegularFileTest, ReadAllStopsOneBytePastTheLimit) {
    const auto path = file("a", "0123456789");
    const auto opened = RegularFile::open(path);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->size(), 10u);
    // Grown after it was opened: still read whole within the limit, cut one byte past it.
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(5000, 'x');
    EXPECT_EQ(opened->read_all<char>(100000).value().size(), 5010u);
    EXPECT_EQ(opened->read_all<std::uint8_t>(20).value().size(), 21u);
    const auto bytes = opened->read_all<std::byte>(5010).value();
    ASSERT_EQ(bytes.size(), 5010u);
    EXPECT_EQ(bytes[0], std::byte{'0'});
    EXPECT_EQ(bytes[5009], std::byte{'x'});
}

}  // namespace
}  // namespace base
