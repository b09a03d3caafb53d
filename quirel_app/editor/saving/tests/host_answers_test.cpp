#include "quirel_app/editor/saving/host_answers.hpp"

#include <fstream>

#include "quirel_app/editor/guides/start_entries.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"
#include "shell/active_guide.hpp"

namespace quirel_app::editor {
namespace {

TEST(HostAnswers, TheContentListsComeInOrderWithTheirSizeTexts) {
    QuirelAppContent content;
    std::vector<std::string> ids, titles, icons;
    for (const auto& card : content.tasks()) {
        ids.emplace_back(card.id.view());
        titles.emplace_back(card.title.view());
        icons.emplace_back(card.icon);
        EXPECT_TRUE(card.action);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"flyer", "poster", "trifold", "menu", "newsletter", "card",
                                             "booklet"}));
    EXPECT_EQ(icons, (std::vector<std::string>{"file-text", "image", "columns-3", "utensils-crossed",
                                               "newspaper", "id-card", "book-open"}));
    EXPECT_EQ(titles.front(), "Make a flyer");
    EXPECT_EQ(titles.back(), "Make a booklet");

    std::vector<std::pair<std::string, std::string>> presets;
    for (const auto& card : content.presets()) presets.emplace_back(card.id.view(), card.detail.view());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a4", "210 × 297 mm"}, {"a5", "148 × 210 mm"},       {"letter", "8.5 × 11 in"},
        {"a3", "297 × 420 mm"}, {"magazine", "210 × 280 mm"}, {"card", "85 × 55 mm"}};
    EXPECT_EQ(presets, expected);
    EXPECT_EQ(content.presets().front().title.view(), "A4 page");
    EXPECT_EQ(content.subject().view(), "page layout");
    EXPECT_EQ(document_extensions().size(), 12u);
    EXPECT_EQ(document_extensions().front(), "qrld");
}

TEST(HostAnswers, CanOpenByTheLastExtensionInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"Report.DOCX", true}, {"notes.Md", true},  {"/a/b/Brochure.qrld", true},
        {"page.htm", true},    {".md", false},      {"archive.zip", false},
        {"README", false},     {"x.md.bak", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(can_open_document(name), expected) << name;
}

struct StartEntries : testing::SavingFixture {};

TEST_F(StartEntries, ASampleActionWithoutAnEditorWindowDoesNothing) {
    QuirelAppContent content;
    const auto card = content.tasks().front();
    editor = {};  // the active editor is gone
    (*card.action)(h.window_id, h.app);
    h.app.run_until_idle();
    EXPECT_FALSE(h.app.has_global<shell::ActiveGuide>());
}

TEST_F(StartEntries, ASampleOpensWithItsChecklistAndAPresetInThePreferredUnit) {
    QuirelAppContent content;
    (*content.tasks()[5].action)(h.window_id, h.app);
    h.app.run_until_idle();
    ASSERT_EQ(read().tabs.size(), 1u);
    EXPECT_EQ(tab().sample, 5);
    EXPECT_EQ(tab().session.display_name, "Print business cards.qrld");
    ASSERT_TRUE(h.app.has_global<shell::ActiveGuide>());
    const auto& guide = *h.app.global<shell::ActiveGuide>().guide;
    EXPECT_EQ(guide.id.view(), "quirel-card");
    EXPECT_EQ(guide.tasks.size(), 3u);
    EXPECT_EQ(sample_checklist(0).tasks.size(), 4u);

    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        new_document_from_preset(e, document_presets()[2], doc_format::Units::Inches, w, cx);
        open_template_document(e, 0, w, cx);
    });
    ASSERT_EQ(read().tabs.size(), 3u);
    const auto& letter = read().tabs[1];
    EXPECT_EQ(letter.session.display_name, "US Letter.qrld");
    EXPECT_EQ(letter.history().current_state().settings->units, doc_format::Units::Inches);
    EXPECT_DOUBLE_EQ(letter.history().current_state().layout.setup.width, 612);
    EXPECT_EQ(read().tabs[2].sample, no_sample);
}

}  // namespace
}  // namespace quirel_app::editor

#include "quirel_app/editor/saving/chosen_files.hpp"

namespace quirel_app::editor {
namespace {

TEST_F(StartEntries, OfThreeChosenFilesTheSecondIsRefusedTheOthersOpenWithOneToast) {
    const std::vector<std::filesystem::path> paths = {
        folder.path() / "Report.DOCX", folder.path() / "photo.png", folder.path() / "notes.md"};
    for (const auto& path : paths) std::ofstream(path) << "x";
    run([&](Editor& e, gui::Window& w, EditorContext& cx) { open_chosen_files(e, paths, w, cx); });
    h.app.run_until_idle();
    ASSERT_EQ(read().tabs.size(), 2u);
    EXPECT_EQ(read().tabs[0].session.file_path, paths[0]);
    EXPECT_EQ(read().tabs[1].session.file_path, paths[2]);
    ASSERT_TRUE(toast());
    EXPECT_TRUE(toast()->message.starts_with("This kind of file can’t be used here. Try a page document"));
}

}  // namespace
}  // namespace quirel_app::editor
