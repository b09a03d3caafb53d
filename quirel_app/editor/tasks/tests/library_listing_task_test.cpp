#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data_dir.hpp"
#include "platform/tests/environment_guard.hpp"
#include "quirel_app/editor/tasks/library_load.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::tasks {
namespace {

namespace fs = std::filesystem;

struct LibraryListingTask : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    fs::path library() { return *platform::data_dir() / "Library"; }
    void write(const std::string& file, const std::string& name) {
        fs::create_directories(library());
        std::ofstream(library() / file) << R"({"format":"quirel-library","name":")" << name << "\"}";
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& entry : library_listing_task()) out.push_back(entry.name);
        return out;
    }
};

TEST_F(LibraryListingTask, NoFolderAndAnEmptyOneListNothing) {
    EXPECT_TRUE(names().empty());
    fs::create_directories(library());
    EXPECT_TRUE(names().empty());
}

TEST_F(LibraryListingTask, SortsByLowerCaseNameWithEclairAfterZebra) {
    write("1.qrlb", "\u00c9clair");
    write("2.qrlb", "Zebra");
    write("3.qrlb", "apple");
    EXPECT_EQ(names(), (std::vector<std::string>{"apple", "Zebra", "\u00c9clair"}));
    EXPECT_EQ(library_listing_task().front().path, library() / "3.qrlb");
}

}  // namespace
}  // namespace quirel_app::editor::tasks
