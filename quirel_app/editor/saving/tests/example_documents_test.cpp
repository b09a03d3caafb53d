#include "quirel_app/editor/saving/example_documents.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "quirel_app/document/services/open_services.hpp"
#include "quirel_app/editor/saving/host_answers.hpp"
#include "quirel_app/editor/saving/tests/saving_fixture.hpp"
#include "shell/app_host.hpp"
#include "shell/samples.hpp"

namespace quirel_app::editor {
namespace {

constexpr double mm = 2.834645669291339;

bool is_jpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}
bool is_png(std::span<const std::uint8_t> bytes) {
    return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

struct ExampleDocuments : testing::SavingFixture {
    ExampleDocuments() {
        run([&](Editor& e, gui::Window&, EditorContext&) {
            auto services = std::make_shared<EditorServices>(*e.services);
            document::install_open_services(*services);
            e.services = services;
        });
        shell::install_app_host(h.app, std::make_shared<QuirelAppHost>());
    }
};

// Each document opens within the opening limits with the pages and page size its facts line gives.
TEST_F(ExampleDocuments, TheSevenComeInOrderTrueToTheirFactsLines) {
    const struct {
        std::string_view id, title, facts, file_name;
        std::size_t pages;
        double width_mm, height_mm;
        bool png;
    } expected[] = {
        {"flyer", "Autumn flyer", "2 pages, A5", "Autumn flyer.qrld", 2, 148, 210, false},
        {"magazine", "Magazine feature", "3 pages, magazine", "Field Notes.qrld", 3, 210, 280, false},
        {"menu", "Lunch menu", "1 page, A4", "Lunch menu.qrld", 1, 210, 297, false},
        {"newsletter", "Club newsletter", "2 pages, A4", "Club newsletter.qrld", 2, 210, 297, false},
        {"poster", "Concert poster", "1 page, A3", "Concert poster.qrld", 1, 297, 420, false},
        {"trifold", "Bakery brochure", "2 sides, A4 across", "Bakery brochure.qrld", 2, 297, 210, false},
        {"cards", "Business card", "2 sides, 85 × 55 mm", "Business card.qrld", 2, 85, 55, true},
    };
    const auto entries = QuirelAppContent().samples();
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const auto& want = expected[i];
        SCOPED_TRACE(want.id);
        EXPECT_EQ(entry.id.view(), want.id);
        EXPECT_EQ(entry.title.view(), want.title);
        EXPECT_EQ(entry.facts.view(), want.facts);
        EXPECT_FALSE(entry.description.view().empty());
        EXPECT_EQ(entry.file_name, want.file_name);
        EXPECT_TRUE(entry.companions.empty());
        EXPECT_TRUE(entry.framed);
        EXPECT_TRUE(want.png ? is_png(entry.preview) : is_jpeg(entry.preview));
        EXPECT_TRUE(shell::sample_thumbnail(entry.package)) << "the document carries its thumbnail";

        const auto copy = shell::write_sample_copy(entry, folder.path() / "copies");
        ASSERT_TRUE(copy);
        auto session = read().services->open_file_dispatch(*copy, h.app);
        ASSERT_TRUE(session) << session.error().message();
        const auto& document = session->history.current_state().layout;
        EXPECT_EQ(document.pages.size(), want.pages);
        EXPECT_NEAR(document.setup.width, want.width_mm * mm, 0.5);
        EXPECT_NEAR(document.setup.height, want.height_mm * mm, 0.5);
    }
}

TEST_F(ExampleDocuments, AnExampleIsCopiedAndOpensInTheEditorOnlyWhileThereIsOne) {
    shell::open_sample("cards", h.window_id, h.app);
    h.app.run_until_idle();
    ASSERT_EQ(read().tabs.size(), 1u);
    ASSERT_TRUE(tab().session.file_path);
    EXPECT_EQ(tab().session.file_path->filename(), "Business card.qrld");
    EXPECT_EQ(tab().history().current_state().layout.pages.size(), 2u);

    editor = {};
    shell::open_sample("menu", h.window_id, h.app);
    h.app.run_until_idle();
    // Copied, but with no editor window nothing opens and nothing is shown.
    EXPECT_TRUE(std::filesystem::exists(*shell::samples_dir() / "Lunch menu.qrld"));
    EXPECT_FALSE(toast());
}

}  // namespace
}  // namespace quirel_app::editor
