#include "quirel_app/editor/export/export_pictures.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "layout/model/default_document.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor {
namespace {

namespace fs = std::filesystem;
using layout::model::NumberStyle;
using layout::model::Section;

layout::model::Document square_pages(std::size_t count, double side = 72.0) {
    layout::model::Setup setup;
    setup.width = side;
    setup.height = side;
    layout::model::Document document = layout::model::default_styles(setup);
    document.pages.resize(count);
    return document;
}

std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& path : paths) out.push_back(path.string());
    return out;
}

TEST(PicturePaths, NamedByPageLabel) {
    layout::model::Document book = square_pages(3);
    book.sections = {Section{0, 1, NumberStyle::RomanLower, "", ""},
                     Section{2, 1, NumberStyle::Arabic, "", ""}};
    EXPECT_EQ(names(picture_paths("/out/Book.png", "png", book, {0, 1, 2})),
              (std::vector<std::string>{"/out/Book-i.png", "/out/Book-ii.png", "/out/Book-1.png"}));

    layout::model::Document report = square_pages(2);
    report.sections = {Section{0, 1, NumberStyle::Arabic, "A-", ""}};
    EXPECT_EQ(
        names(picture_paths("/out/Report.png", "png", report, {0, 1, 0})),
        (std::vector<std::string>{"/out/Report-A-1.png", "/out/Report-A-2.png", "/out/Report-A-1.png"}));

    report.sections = {Section{0, 1, NumberStyle::Arabic, "1/", ""},
                       Section{1, 7, NumberStyle::Arabic, "Ü ", ""}};
    EXPECT_EQ(names(picture_paths("/out/Report.jpg", "jpg", report, {0, 1})),
              (std::vector<std::string>{"/out/Report-1-1.jpg", "/out/Report-Ü-7.jpg"}));

    EXPECT_EQ(names(picture_paths("/out/Single.png", "png", report, {1})),
              (std::vector<std::string>{"/out/Single.png"}));
}

struct PictureExport : ::testing::Test {
    shell::testing::TempFolder folder;

    void SetUp() override {
        if (auto error = pdf_engine::Engine::process().start()) GTEST_SKIP() << error->to_string();
    }

    ExportOutcome run(layout::model::Document document, ExportKind kind,
                      std::vector<std::uint64_t> pages = {}, std::uint32_t resolution = 72,
                      bool transparent = false) {
        ExportInput input;
        input.document = std::move(document);
        input.request.kind = kind;
        input.request.pages = std::move(pages);
        input.request.resolution = resolution;
        input.request.transparent = transparent;
        input.target = folder.path() / (kind == ExportKind::jpeg ? "Page.jpg" : "Page.png");
        return export_pictures(input);
    }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The width of a PNG, from its header.
    static std::uint32_t png_width(const fs::path& path) {
        const std::string bytes = read(path);
        if (bytes.size() < 24) return 0;
        std::uint32_t width = 0;
        for (int i = 16; i < 20; ++i) width = width << 8 | static_cast<unsigned char>(bytes[i]);
        return width;
    }
    static std::string alpha_at_corner(const fs::path& path) {
        const auto result =
            pdf_engine::testing::run_tool("convert '" + path.string() + "' -format '%[fx:p{1,1}.a]' info:");
        return result.output;
    }
};

TEST_F(PictureExport, OnePageWritesExactlyTheChosenFile) {
    const ExportOutcome outcome = run(square_pages(1), ExportKind::png);
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(outcome));
    EXPECT_EQ(std::get<ExportWritten>(outcome).paths, std::vector<fs::path>{folder.path() / "Page.png"});
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(PictureExport, TheResolutionIsClamped) {
    for (const auto& [resolution, width] :
         std::vector<std::pair<std::uint32_t, std::uint32_t>>{{10, 36}, {5000, 1200}}) {
        ASSERT_TRUE(
            std::holds_alternative<ExportWritten>(run(square_pages(1), ExportKind::png, {}, resolution)));
        EXPECT_EQ(png_width(folder.path() / "Page.png"), width) << resolution;
    }
}

TEST_F(PictureExport, OnlyPngKeepsTheBackgroundTransparent) {
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(run(square_pages(1), ExportKind::png, {}, 72, true)));
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(run(square_pages(1), ExportKind::jpeg, {}, 72, true)));
    EXPECT_TRUE(read(folder.path() / "Page.jpg").starts_with("\xFF\xD8\xFF"));
    if (!pdf_engine::testing::tool_available("convert")) GTEST_SKIP() << "no convert to read pixels";
    EXPECT_EQ(alpha_at_corner(folder.path() / "Page.png"), "0");
    EXPECT_EQ(alpha_at_corner(folder.path() / "Page.jpg"), "1");
}

TEST_F(PictureExport, PagesPastTheEndNeedNames) {
    const ExportOutcome outcome = run(square_pages(2), ExportKind::png, {2, 5});
    ASSERT_TRUE(std::holds_alternative<ExportFailed>(outcome));
    EXPECT_EQ(std::get<ExportFailed>(outcome).message, "one file name is needed for each page");
    // One valid index among them is exported under its label.
    const ExportOutcome some = run(square_pages(2), ExportKind::png, {5, 1, 1});
    ASSERT_TRUE(std::holds_alternative<ExportWritten>(some));
    EXPECT_EQ(std::get<ExportWritten>(some).paths,
              (std::vector<fs::path>{folder.path() / "Page-2.png", folder.path() / "Page-2.png"}));
}

TEST_F(PictureExport, AFolderLinkOnTheWayIsFollowedOnlyIfTheUsersOwn) {
    for (const bool theirs : {false, true}) {
        SCOPED_TRACE(theirs ? "their link" : "the user's link");
        if (theirs && ::getuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
        const fs::path own = folder.path() / (theirs ? "config" : "real");
        const fs::path link = folder.path() / (theirs ? "shared" : "out");
        fs::create_directory(own);
        fs::create_directory_symlink(own, link);
        if (theirs) {
            ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
        }
        ExportInput input;
        input.document = square_pages(2);
        input.request.kind = ExportKind::png;
        input.target = link / "Page.png";
        const ExportOutcome outcome = export_pictures(input);
        if (theirs) {
            ASSERT_TRUE(std::holds_alternative<ExportFailed>(outcome));
            EXPECT_EQ(std::get<ExportFailed>(outcome).message, "the file is a link another user made");
            EXPECT_TRUE(fs::is_empty(own));
        } else {
            ASSERT_TRUE(std::holds_alternative<ExportWritten>(outcome));
            EXPECT_EQ(std::get<ExportWritten>(outcome).paths,
                      (std::vector<fs::path>{link / "Page-1.png", link / "Page-2.png"}));
            EXPECT_TRUE(fs::is_regular_file(own / "Page-2.png"));
        }
    }
}

}  // namespace
}  // namespace quirel_app::editor
