#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "doc_format/document_state.hpp"
#include "layout/compose/composition_cache.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/model/threading.hpp"
#include "layout/scene/export_job_context.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "quirel_app/document/open_dispatch.hpp"
#include "quirel_app/editor/export/package_fonts.hpp"
#include "quirel_app/editor/export/package_job.hpp"
#include "quirel_app/editor/export/tests/file_limit.hpp"
#include "shell/tests/temp_folder.hpp"
#include "text_engine/font_collection.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::extras {
namespace {

namespace fs = std::filesystem;
using layout::model::PictureAsset;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

PictureAsset picture(layout::model::Id id, std::vector<std::uint8_t> bytes, std::string name = "",
                     std::optional<std::string> source = std::nullopt) {
    PictureAsset asset;
    asset.id = id;
    asset.name = std::move(name);
    asset.source = std::move(source);
    asset.data = layout::model::PictureBytes(std::move(bytes));
    return asset;
}

layout::model::Para run_in(std::string family, std::uint16_t weight, bool italic) {
    layout::model::Para para = layout::model::new_paragraph(std::string("body"), "Text");
    layout::model::CharProps props;
    props.font = layout::model::FontRequest{std::move(family), weight, italic, 100};
    para.runs.front().props = props;
    return para;
}

TEST(PackageNames, ExtensionsAndNumbers) {
    const std::vector<std::pair<PictureAsset, std::string>> cases{
        {picture(1, {0x89, 'P', 'N', 'G'}), "png"},
        {picture(1, {0xFF, 0xD8, 0xFF}, "x.png"), "jpg"},
        {picture(1, {'G', 'I', 'F', '8'}), "gif"},
        {picture(1, {'I', 'I', '*', 0}), "tif"},
        {picture(1, {'M', 'M', 0, '*'}), "tif"},
        {picture(1, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 0}), "webp"},
        {picture(1, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, "short.gif"), "gif"},
        {picture(1, {'B', 'M'}), "bmp"},
        {picture(1, {0xFF, 0xD8}, "cut"), "bin"},
        {picture(1, {1, 2, 3}, "scan", "/in/scan.TIFF"), "tiff"},
        {picture(1, {1, 2, 3}, "scan", "/in/scan.jpeg2000"), "bin"},
        {picture(1, {1, 2, 3}, "scan.Png", "/in/scan.jpeg2000"), "png"},
        {picture(1, {1, 2, 3}, ".hidden"), "bin"},
        {picture(1, {1, 2, 3}, "a.j-g"), "bin"},
    };
    for (const auto& [asset, extension] : cases) EXPECT_EQ(picture_extension(asset), extension) << asset.name;
    EXPECT_EQ(package_picture_name("Picture", 1, "jpg"), "Picture-001.jpg");
    EXPECT_EQ(package_picture_name("Picture", 1000, "png"), "Picture-1000.png");
}

TEST(PackageNames, FontNamesByWeightAndSlant) {
    layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
    std::set<std::string> names;
    for (const auto& para : {run_in("Serif", 700, true), run_in("Serif", 600, false),
                             run_in("Serif", 599, false), run_in("Serif", 700, true)})
        collect_font_names(document, names, para);
    EXPECT_EQ(names, (std::set<std::string>{"Serif", "Serif Bold", "Serif Bold Italic"}));
}

struct Packaging : ::testing::Test {
    shell::testing::TempFolder temp;
    fs::path folder = temp.path() / "Report package";

    ~Packaging() override { texts::set_ui_language(texts::Language::English); }

    static layout::model::Document with_text(layout::model::Document document) {
        if (document.pages.size() == 0) document.pages.resize(1);
        layout::model::BlockList paras{run_in("DejaVu Sans", 700, false), run_in("DejaVu Serif", 400, true)};
        (void)layout::model::add_page_text_frame(document, 0, {36, 36, 300, 300}, std::move(paras));
        return document;
    }

    PackageOutcome package(layout::model::Document document) {
        const doc_format::DocumentState state = doc_format::document_from_layout(document);
        layout::compose::LayoutContext context(text_engine::scan_system_fonts());
        PackageInput input;
        input.frames = layout::scene::export_job_context(context, "Report", state.layout);
        auto content = doc_format::write_content(state, {});
        EXPECT_TRUE(content.has_value());
        input.content = std::move(*content);
        input.document = state.layout;
        input.stem = "Report";
        input.title = "Report.pdf";
        input.folder = folder;
        return package_job(std::move(input));
    }
};

TEST_F(Packaging, TheFolderHoldsTheDocumentAPdfThePicturesAndTheFonts) {
    layout::model::Document document = with_text(layout::model::default_styles(layout::model::Setup{}));
    document.assets = {picture(9, {0xFF, 0xD8, 0xFF, 2}), picture(4, {0xFF, 0xD8, 0xFF, 1}), picture(6, {})};
    const PackageOutcome outcome = package(std::move(document));
    ASSERT_TRUE(std::holds_alternative<PackageDone>(outcome)) << std::get<PackageFailed>(outcome).message;
    const auto& done = std::get<PackageDone>(outcome);
    EXPECT_EQ(done.pictures, 2u);
    EXPECT_EQ(done.fonts, (std::vector<std::string>{"DejaVu Sans Bold", "DejaVu Serif Italic"}));

    EXPECT_EQ(read(folder / "Pictures" / "Picture-001.jpg"), std::string("\xFF\xD8\xFF\x01"));
    EXPECT_EQ(read(folder / "Pictures" / "Picture-002.jpg"), std::string("\xFF\xD8\xFF\x02"));
    EXPECT_EQ(
        read(folder / "Fonts.txt"),
        "Fonts used in the document. They are not copied, because most font licences do not allow it.\n\n"
        "DejaVu Sans Bold\nDejaVu Serif Italic\n");
    EXPECT_TRUE(document::open_file_dispatch(folder / "Report.qrld").has_value());
    if (pdf_engine::testing::tool_available("qpdf")) {
        const auto check =
            pdf_engine::testing::run_tool("qpdf --check '" + (folder / "Report.pdf").string() + "'");
        EXPECT_EQ(check.status, 0) << check.output;
    }
}

TEST_F(Packaging, NoPicturesStillMakesTheFolder) {
    const PackageOutcome outcome = package(layout::model::default_styles(layout::model::Setup{}));
    ASSERT_TRUE(std::holds_alternative<PackageDone>(outcome));
    EXPECT_EQ(std::get<PackageDone>(outcome).pictures, 0u);
    EXPECT_TRUE(fs::is_directory(folder / "Pictures"));
    EXPECT_TRUE(fs::is_empty(folder / "Pictures"));
}

TEST_F(Packaging, GermanNames) {
    texts::set_ui_language(texts::Language::German);
    layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
    document.assets = {picture(1, {0x89, 'P', 'N', 'G'})};
    ASSERT_TRUE(std::holds_alternative<PackageDone>(package(std::move(document))));
    EXPECT_TRUE(fs::is_regular_file(folder / "Schriften.txt"));
    EXPECT_TRUE(fs::is_regular_file(folder / "Bilder" / "Bild-001.png"));
}

TEST_F(Packaging, AFailedPdfWriteKeepsTheEarlierOne) {
    const layout::model::Document document = with_text(layout::model::default_styles(layout::model::Setup{}));
    ASSERT_TRUE(std::holds_alternative<PackageDone>(package(document)));
    const std::string earlier = read(folder / "Report.pdf");
    const auto document_size = fs::file_size(folder / "Report.qrld");
    ASSERT_GT(earlier.size(), document_size + 1024) << "the PDF must be the larger file";

    PackageOutcome outcome;
    {
        quirel_app::editor::testing::FileSizeLimit limit(document_size + 512);
        outcome = package(document);
    }
    ASSERT_TRUE(std::holds_alternative<PackageFailed>(outcome));
    EXPECT_EQ(read(folder / "Report.pdf"), earlier);
}

TEST_F(Packaging, AFolderThatCannotBeMadeFails) {
    std::ofstream(temp.path() / "file") << "x";
    folder = temp.path() / "file" / "package";
    const PackageOutcome outcome = package(layout::model::default_styles(layout::model::Setup{}));
    ASSERT_TRUE(std::holds_alternative<PackageFailed>(outcome));
    EXPECT_FALSE(std::get<PackageFailed>(outcome).message.empty());
}

TEST_F(Packaging, ALinkInPlaceOfAFileItWritesIsNotFollowed) {
    // What another user sharing the folder could plant, each leading to a file of the user's.
    const std::vector<fs::path> planted{"Pictures", "Pictures/Picture-001.png", "Fonts.txt"};
    for (const fs::path& link : planted) {
        SCOPED_TRACE(link.string());
        fs::remove_all(folder);
        fs::create_directories(folder / link.parent_path());
        const fs::path own = temp.path() / "own";
        fs::create_directories(own);
        std::ofstream(own / "Picture-001.png") << "mine";
        std::ofstream(own / "Fonts.txt") << "mine";
        fs::create_symlink(link == "Pictures" ? own : own / link.filename(), folder / link);

        layout::model::Document document = layout::model::default_styles(layout::model::Setup{});
        document.assets = {picture(1, {0x89, 'P', 'N', 'G'})};
        const PackageOutcome outcome = package(std::move(document));
        EXPECT_TRUE(std::holds_alternative<PackageFailed>(outcome));
        EXPECT_EQ(read(own / "Picture-001.png"), "mine");
        EXPECT_EQ(read(own / "Fonts.txt"), "mine");
    }
}

TEST_F(Packaging, APipeInPlaceOfAFileItWritesIsNeitherWaitedOnNorFed) {
    // What another user who may write in a shared package folder could leave: a pipe nobody reads
    // holds the package for good, and one they read takes its bytes.
    const std::pair<fs::path, bool> planted[] = {{"Pictures/Picture-001.png", false},
                                                 {"Fonts.txt", false},
                                                 {"Pictures/Picture-001.png", true},
                                                 {"Fonts.txt", true}};
    for (const auto& [name, read_by_them] : planted) {
        SCOPED_TRACE(name.string() + (read_by_them ? ", read by them" : ", read by nobody"));
        fs::remove_all(folder);
        fs::create_directories(folder / "Pictures");
        const fs::path pipe = folder / name;
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
        const int theirs = read_by_them ? ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;

        layout::model::Document document = with_text(layout::model::default_styles(layout::model::Setup{}));
        document.assets = {picture(1, {0x89, 'P', 'N', 'G'})};
        auto done = std::async(std::launch::async, [&] { return package(document); });
        const bool ended = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!ended) {
            // Let the stuck write through, so that the test itself ends.
            std::thread([path = pipe] {
                const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                char sink[4096];
                while (reader >= 0 && ::read(reader, sink, sizeof sink) > 0) {
                }
                if (reader >= 0) ::close(reader);
            }).detach();
        }
        const PackageOutcome outcome = done.get();
        EXPECT_TRUE(ended);
        const auto* failed = std::get_if<PackageFailed>(&outcome);
        EXPECT_EQ(failed ? failed->message : "packaged", "not a regular file");
        if (theirs >= 0) {
            char got[64];
            EXPECT_LE(::read(theirs, got, sizeof got), 0) << "the pipe was fed";
            ::close(theirs);
        }
        struct stat left {};
        EXPECT_TRUE(::lstat(pipe.c_str(), &left) == 0 && S_ISFIFO(left.st_mode));
    }
}

TEST_F(Packaging, AFolderLinkOnTheWayIsFollowedOnlyIfTheUsersOwn) {
    struct Case {
        std::string name;
        uid_t owner;      // of the link "out", which leads to the user's folder "own"
        fs::path chosen;  // the package folder, under the temporary folder
        bool packaged;
    };
    const std::vector<Case> cases{
        {"the user's link as the package folder", ::getuid(), "out", true},
        {"another user's link as the package folder", 65534, "out", false},
        {"another user's link above it", 65534, "out/Package", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner != ::getuid() && ::getuid() != 0) continue;  // another user's link needs root to make
        const fs::path own = temp.path() / "own";
        fs::remove_all(own);
        fs::remove(temp.path() / "out");
        fs::create_directories(own);
        fs::create_directory_symlink(own, temp.path() / "out");
        ASSERT_EQ(::lchown((temp.path() / "out").c_str(), c.owner, c.owner), 0);
        folder = temp.path() / c.chosen;
        const PackageOutcome outcome = package(layout::model::default_styles(layout::model::Setup{}));
        if (c.packaged) {
            ASSERT_TRUE(std::holds_alternative<PackageDone>(outcome))
                << std::get<PackageFailed>(outcome).message;
            EXPECT_TRUE(fs::is_regular_file(own / "Report.pdf"));
            EXPECT_TRUE(fs::is_symlink(temp.path() / "out"));
        } else {
            ASSERT_TRUE(std::holds_alternative<PackageFailed>(outcome));
            EXPECT_EQ(std::get<PackageFailed>(outcome).message, "the file is a link another user made");
            EXPECT_TRUE(fs::is_empty(own));
        }
    }
}

}  // namespace
}  // namespace quirel_app::editor::extras
