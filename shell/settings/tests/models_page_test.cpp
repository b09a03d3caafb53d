#include "shell/settings/models_page.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "models/model_catalogue.hpp"
#include "models/model_files.hpp"
#include "shell/ml/models_folder.hpp"
#include "shell/ml/models_state.hpp"
#include "shell/settings/tests/settings_fixture.hpp"
#include "texts/language.hpp"

namespace shell::settings {
namespace {

using testing::SettingsHarness;
using Kind = SettingsPage::Kind;

TEST(ModelSizeText, GigabytesWithOneDecimalElseWholeMegabytes) {
    struct Case {
        std::uint64_t bytes;
        texts::Language language;
        const char* text;
    };
    const Case cases[] = {
        {1'000'000'000, texts::Language::English, "1.0 GB"},
        {1'500'000'000, texts::Language::English, "1.5 GB"},
        {1'500'000'000, texts::Language::German, "1,5 GB"},
        {999'999'999, texts::Language::English, "1000 MB"},
        {999'500'000, texts::Language::English, "1000 MB"},
        {999'499'999, texts::Language::English, "999 MB"},
        {499'999, texts::Language::English, "1 MB"},
        {0, texts::Language::English, "1 MB"},
    };
    for (const Case& c : cases) {
        texts::set_ui_language(c.language);
        EXPECT_EQ(model_size_text(c.bytes), c.text) << c.bytes;
    }
    texts::set_ui_language(texts::Language::English);
}

// Puts a model's files for this computer in the models folder, at their catalogue sizes.
void install_files(std::string_view id) {
    const auto& catalogue = models::model_catalogue().model;
    const auto model = std::ranges::find(catalogue, id, &models::Model::id);
    const auto folder = models::model_version_folder(*ml::models_folder(), *model);
    std::filesystem::create_directories(folder);
    for (const models::ModelFile* file : models::files_for_this_computer(model->file)) {
        const auto path = folder / file->name;
        { std::ofstream create(path); }
        std::filesystem::resize_file(path, file->size);
    }
}

struct ModelsPage : ::testing::Test {
    SettingsHarness h;
    void SetUp() override {
        std::filesystem::remove_all(*ml::models_folder());
        install_files("subject");
        install_files("runtime");
    }
    void TearDown() override { std::filesystem::remove_all(*ml::models_folder()); }
    void show(std::vector<std::string_view> wanted) {
        ml::models_state(h.app).wanted = std::move(wanted);
        h.open();
        h.show(SettingsPage::of(Kind::Models));
    }
    const gui::FrameNode* node(std::string_view id) { return h.window().frame_record().find(id); }
};

TEST_F(ModelsPage, EachModelShowsItsStateAndTheOneActionThatFits) {
    show({"speech-big", "subject", "elsewhere"});
    const std::string body = h.texts_under("settings-body");
    EXPECT_NE(body.find("Not downloaded, 1.5 GB"), std::string::npos) << body;
    ASSERT_NE(node("model-download-speech-big"), nullptr);
    EXPECT_NE(body.find("Downloaded, 1 MB"), std::string::npos) << body;
    // Subject needs the runtime: the runtime cannot go while subject is downloaded.
    ASSERT_NE(node("model-delete-subject"), nullptr);
    EXPECT_FALSE(node("model-delete-subject")->states.disabled);
    ASSERT_NE(node("model-delete-runtime"), nullptr);
    EXPECT_TRUE(node("model-delete-runtime")->states.disabled);
    // Only another platform's files: no button at all.
    EXPECT_NE(body.find("Not available on this computer"), std::string::npos);
    for (const char* action : {"download", "delete", "cancel"})
        EXPECT_EQ(node(std::string("model-") + action + "-elsewhere"), nullptr) << action;
    // A speech model is listed: the graphics-card card follows.
    EXPECT_NE(node("models-gpu"), nullptr);

    // Once subject's files are gone the runtime may go too.
    std::filesystem::remove_all(models::model_version_folder(
        *ml::models_folder(),
        *std::ranges::find(models::model_catalogue().model, "subject", &models::Model::id)));
    h.redraw();
    EXPECT_FALSE(node("model-delete-runtime")->states.disabled);
    EXPECT_NE(node("model-download-subject"), nullptr);
}

TEST_F(ModelsPage, ARunningDownloadShowsItsProgressAndCancel) {
    show({"speech-big", "subject"});
    auto& downloads = ml::models_state(h.app).downloads;
    downloads["speech-big"] = ml::Downloading{0.996f};
    // Every file of subject is present, and still its running download shows.
    downloads["subject"] = ml::Downloading{0.42f};
    h.redraw();
    const std::string body = h.texts_under("settings-body");
    EXPECT_NE(body.find("Downloading 100%"), std::string::npos) << body;
    EXPECT_NE(body.find("Downloading 42%"), std::string::npos) << body;
    EXPECT_NE(node("model-cancel-speech-big"), nullptr);
    EXPECT_NE(node("model-cancel-subject"), nullptr);
    EXPECT_EQ(node("model-delete-subject"), nullptr);
    // A failed download is ignored: the files tell.
    downloads["subject"] = ml::Failed{"no network"};
    h.redraw();
    EXPECT_NE(node("model-delete-subject"), nullptr);
}

TEST_F(ModelsPage, NoSpeechModelMakesOneCard) {
    show({"subject"});
    EXPECT_EQ(node("models-gpu"), nullptr);
    EXPECT_EQ(h.texts_under("settings-body").find("Use the graphics card"), std::string::npos);
}

}  // namespace
}  // namespace shell::settings
