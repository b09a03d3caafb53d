#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "shell/ml/gpu_setting.hpp"
#include "shell/ml/model_texts.hpp"
#include "shell/ml/models_folder.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/ml/tests/download_fixture.hpp"
#include "shell/ml/wanted_models.hpp"
#include "texts/language.hpp"

namespace shell::ml {
namespace {

TEST(ModelsFolder, NamedAfterTheBundleIdentifierCutAtItsLastDot) {
    const std::pair<const char*, const char*> cases[] = {{"a.b.c", "a.b.models"},
                                                         {"abc", "abc.models"},
                                                         {"abc.", "abc.models"},
                                                         {".abc", ".models"},
                                                         {"org.folvane.Folvane", "org.folvane.models"}};
    for (const auto& [bundle, name] : cases) EXPECT_EQ(models_folder_name(bundle), name) << bundle;
}

class ModelsSettings : public testing::DownloadTest {
  protected:
    void write_settings(std::string_view text) {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "settings.json", std::ios::binary) << text;
    }
    gui::App app_;
};

TEST_F(ModelsSettings, TheFolderLiesInTheDataHome) {
    EXPECT_EQ(folder_, home_ / "org.folvane.models");
}

TEST_F(ModelsSettings, TheGraphicsCardSettingReadsTrueUnlessAFalseIsWritten) {
    EXPECT_TRUE(gpu_enabled(app_));  // no file
    const std::pair<const char*, bool> cases[] = {
        {"{\"gpu\":false}\n", false}, {"{\"gpu\":0}", true},       {"[false]", true}, {"", true},
        {"{\"gpu\":false} x", true},  {"{\"other\":false}", true},
    };
    for (const auto& [text, expected] : cases) {
        write_settings(text);
        EXPECT_EQ(gpu_enabled(app_), expected) << text;
    }
    EXPECT_EQ(find_models_state(app_), nullptr);
}

TEST_F(ModelsSettings, StoringTheSettingWritesOnlyItsKey) {
    write_settings("{\"gpu\":true,\"older\":1}");
    set_gpu_enabled(false, nullptr, app_);
    EXPECT_EQ(testing::read_file(folder_ / "settings.json"), "{\"gpu\":false}");
    write_settings("{\"gpu\":true}");
    EXPECT_FALSE(gpu_enabled(app_));  // the run's value holds
}

TEST_F(ModelsSettings, StoringTheSettingReplacesALinkLeftAtItsName) {
    // Left there while the folder was open to others, before it was narrowed.
    const std::filesystem::path mine = home_ / "notes.txt";
    std::ofstream(mine) << "mine";
    write_settings("");
    std::filesystem::remove(folder_ / "settings.json");
    std::filesystem::create_symlink(mine, folder_ / "settings.json");
    set_gpu_enabled(false, nullptr, app_);
    EXPECT_EQ(testing::read_file(mine), "mine");
    EXPECT_EQ(testing::read_file(folder_ / "settings.json"), "{\"gpu\":false}");
}

TEST_F(ModelsSettings, AFolderAnotherUserMadeInTheDataHomeIsNotUsed) {
    if (::getuid() != 0) GTEST_SKIP() << "a folder of another user needs root to make";
    // Their setting is not read, and their link at the settings' name is not written through.
    const std::filesystem::path mine = home_ / "notes.txt";
    std::ofstream(mine) << "mine";
    std::filesystem::remove_all(folder_);
    write_settings("{\"gpu\":false}");
    ASSERT_EQ(::chown(folder_.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(models_folder().has_value());
    EXPECT_TRUE(gpu_enabled(app_));
    std::filesystem::remove(folder_ / "settings.json");
    std::filesystem::create_symlink(mine, folder_ / "settings.json");
    set_gpu_enabled(false, nullptr, app_);
    EXPECT_EQ(testing::read_file(mine), "mine");
}

TEST_F(ModelsSettings, WantedModelsAreFollowedByWhatTheyNeed) {
    EXPECT_TRUE(wanted_models(app_).empty());
    const auto ids = [&](std::vector<std::string_view> wanted) {
        models_state(app_).wanted = std::move(wanted);
        std::vector<std::string> listed;
        for (const auto* model : wanted_models(app_)) listed.push_back(model->id);
        return listed;
    };
    using List = std::vector<std::string>;
    EXPECT_EQ(ids({"subject"}), (List{"subject", "runtime"}));
    EXPECT_EQ(ids({"runtime", "subject"}), (List{"runtime", "subject"}));
    EXPECT_EQ(ids({"subject", "runtime"}), (List{"subject", "runtime", "runtime"}));
    EXPECT_EQ(ids({"nobody"}), List{});
}

TEST(ModelTexts, ChosenByIdInTheCurrentLanguage) {
    EXPECT_EQ(model_texts("speech-small").name, "Better speech model");
    EXPECT_EQ(model_texts("Speech-base").name, "Picture model runtime");
    EXPECT_EQ(model_texts("translate-en").name, "Picture model runtime");
    EXPECT_EQ(model_texts("translate-").name, "Picture model runtime");
    EXPECT_EQ(model_texts("translate-de-hu-x").name, "Translation German → English");

    const std::size_t before = lasting_title_count();
    const ModelTexts first = model_texts("translate-en-de");
    const ModelTexts again = model_texts("translate-en-de");
    EXPECT_EQ(first.name, "Translation English → German");
    EXPECT_EQ(first.description, "Translates documents on this computer.");
    EXPECT_EQ(first.name.data(), again.name.data());
    EXPECT_EQ(lasting_title_count(), before + 1);

    texts::set_ui_language(texts::Language::German);
    EXPECT_EQ(model_texts("translate-en-de").name, "Übersetzung Englisch → Deutsch");
    EXPECT_EQ(language_name("xx"), "Englisch");
    texts::set_ui_language(texts::Language::English);
}

}  // namespace
}  // namespace shell::ml
