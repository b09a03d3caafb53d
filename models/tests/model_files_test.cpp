#include "models/model_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "models/model_catalogue.hpp"
#include "models/model_manifest.hpp"

namespace models {
namespace {

ModelFile file_for(std::optional<std::string> platform, std::string name = "a.bin") {
    ModelFile file;
    file.name = std::move(name);
    file.platform = std::move(platform);
    file.size = 3;
    return file;
}

Model model_with(std::string id, std::vector<ModelFile> files,
                 std::optional<std::string> needs = std::nullopt) {
    Model model;
    model.id = model.name = std::move(id);
    model.version = "1";
    model.needs = std::move(needs);
    model.file = std::move(files);
    return model;
}

TEST(FilesForThisComputer, LinuxAndNoPlatformBelongHere) {
    const std::vector<ModelFile> files{file_for("linux-x86_64", "l"), file_for(std::nullopt, "any"),
                                       file_for("LINUX-x86_64", "caps"), file_for("macos-x86_64", "mac")};
    const auto here = files_for_this_computer(files);
    ASSERT_EQ(here.size(), 2u);
    EXPECT_EQ(here[0], &files[0]);
    EXPECT_EQ(here[1], &files[1]);
}

TEST(AvailableHere, TheModelAndWhatItNeedsMustHaveFilesHere) {
    const std::vector<Model> list{
        model_with("plain", {file_for(std::nullopt)}),
        model_with("elsewhere", {file_for("macos-x86_64")}),
        model_with("needs-plain", {file_for(std::nullopt)}, "plain"),
        model_with("needs-elsewhere", {file_for(std::nullopt)}, "elsewhere"),
        model_with("needs-nobody", {file_for(std::nullopt)}, "nobody"),
    };
    const std::pair<std::size_t, bool> cases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}};
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(available_here(list[index], list), expected) << list[index].id;
}

class FilePresent : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::path(::testing::TempDir()) / ("file-present-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "m" / "1");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void write(const std::filesystem::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::filesystem::path folder_;
    Model model_ = model_with("m", {});
};

TEST_F(FilePresent, RightLengthOnlyAndThroughLinks) {
    write(folder_ / "m" / "1" / "a.bin", "abc");
    write(folder_ / "m" / "1" / "short", "ab");
    write(folder_ / "m" / "1" / "long", "abcd");
    write(folder_ / "target", "xyz");
    std::filesystem::create_directory(folder_ / "m" / "1" / "dir");
    std::filesystem::create_symlink(folder_ / "target", folder_ / "m" / "1" / "link");
    const std::pair<const char*, bool> cases[] = {{"a.bin", true}, {"short", false}, {"long", false},
                                                  {"dir", false},  {"link", true},   {"missing", false}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(file_present(folder_, model_, file_for({}, name)), expected) << name;
    EXPECT_FALSE(file_present(folder_ / "nowhere", model_, file_for({}, "a.bin")));
}

TEST(ModelCatalogue, TheBuiltInTextPassesEveryRule) {
    if (!has_built_in_catalogue()) GTEST_SKIP() << "the program carries no model catalogue";
    auto read = read_model_manifest(built_in_catalogue_text());
    EXPECT_TRUE(read.has_value()) << read.error().to_string();
}

TEST(ModelCatalogue, WithoutATextTheCatalogueIsEmpty) {
    if (has_built_in_catalogue()) GTEST_SKIP() << "the program carries a model catalogue";
    EXPECT_TRUE(model_catalogue().model.empty());
    EXPECT_EQ(&model_catalogue(), &model_catalogue());
}

}  // namespace
}  // namespace models
