#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "quirel_app/editor/commands/picture_file.hpp"
#include "quirel_app/editor/commands/tests/picture_samples.hpp"
#include "shell/tests/temp_folder.hpp"

namespace quirel_app::editor::commands {
namespace {

using namespace testing;

const std::string unreadable = "This picture can’t be read.";

struct PictureFileTest : ::testing::Test {
    shell::testing::TempFolder folder;
    std::filesystem::path at(const char* name) { return folder.path() / name; }
};

TEST_F(PictureFileTest, PngAndJpegAreStoredAsTheyAre) {
    write_jpeg(at("photo.PNG"), 30, 20);
    auto jpeg = load_picture_file(at("photo.PNG"));
    ASSERT_TRUE(jpeg) << jpeg.error();
    EXPECT_EQ(jpeg->bytes.get(), read_file(at("photo.PNG")));
    EXPECT_EQ(jpeg->width, 30u);
    EXPECT_EQ(jpeg->height, 20u);

    write_file(at("wide.png"), png_claiming_width(300001));
    EXPECT_EQ(load_picture_file(at("wide.png")).error(), unreadable);
}

TEST_F(PictureFileTest, OtherFormatsBecomePngsOfTheirDepth) {
    for (int bits : {8, 16}) {
        write_tiff(at("scan.dat"), 5, 3, bits);
        auto loaded = load_picture_file(at("scan.dat"));
        ASSERT_TRUE(loaded) << loaded.error();
        const std::vector<std::uint8_t>& png = loaded->bytes.get();
        ASSERT_GT(png.size(), 25u);
        EXPECT_EQ(png[1], 'P');
        EXPECT_EQ(png[24], bits);  // the IHDR bit depth
        EXPECT_EQ(loaded->width, 5u);
        EXPECT_EQ(loaded->height, 3u);
    }
}

TEST_F(PictureFileTest, Refusals) {
    write_file(at("x.png"), {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(load_picture_file(at("x.png")).error(), unreadable);
    write_file(at("notes.txt"), {'h', 'i'});
    EXPECT_EQ(load_picture_file(at("notes.txt")).error(), unreadable);

    ASSERT_EQ(mkfifo(at("pipe.png").c_str(), 0600), 0);
    EXPECT_EQ(load_picture_file(at("pipe.png")).error(), "not a regular file");

    // Sparse: the size is judged before anything is read.
    { std::ofstream(at("huge.png")); }
    std::filesystem::resize_file(at("huge.png"), kMostPictureFileBytes + 1);
    EXPECT_EQ(load_picture_file(at("huge.png")).error(), "The file is too large.");

    EXPECT_FALSE(load_picture_file(at("missing.png")).error().empty());
}

TEST(PictureFormatFromName, Extensions) {
    using image_import::SniffedFormat;
    const std::pair<const char*, SniffedFormat> cases[] = {
        {"a.b.PNG", SniffedFormat::Png}, {".png", SniffedFormat::Unknown}, {"x.Tga", SniffedFormat::Tga},
        {"x.JFIF", SniffedFormat::Jpeg}, {"..", SniffedFormat::Unknown},   {"x", SniffedFormat::Unknown},
        {"x.", SniffedFormat::Unknown},  {"x.psb", SniffedFormat::Psd},    {"x.zip", SniffedFormat::Unknown},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(picture_format_from_name(name), format) << name;
}

}  // namespace
}  // namespace quirel_app::editor::commands
