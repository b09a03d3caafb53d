#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/log.hpp"
#include "gui/div.hpp"
#include "gui_kit/tests/kit_harness.hpp"
#include "ui/logo/brand_logo.hpp"

namespace ui::logo {
namespace {

const char* full_tile = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024">
<rect x="50" y="50" width="924" height="924" fill="#d70a0f"/></svg>)";
const char* small_mark = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024">
<circle cx="512" cy="512" r="300" fill="#d70a0f"/></svg>)";

TEST(BrandLogo, PixelSizesAndSharpening) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, std::uint32_t> sizes[] = {{0, 1},      {-3, 1},      {nan, 1},     {40, 40},
                                                     {40.5f, 41}, {1024, 1024}, {1025, 1024}, {100000, 1024}};
    for (const auto& [size, pixels] : sizes) EXPECT_EQ(logo_pixel_size(size, 1), pixels) << size;
    EXPECT_EQ(logo_pixel_size(40, 2), 80u);
    EXPECT_EQ(sharpen_amount(20), 0.6f);
    EXPECT_EQ(sharpen_amount(21), 0.4f);
    EXPECT_EQ(sharpen_amount(32), 0.4f);
    EXPECT_EQ(sharpen_amount(33), 0.0f);
}

// Logos in a window at a scale, from a given SVG document; warnings collected.
struct LogoFixture : ::testing::Test {
    std::vector<float> sizes{40};
    std::vector<std::string> warnings;
    gui_kit::testing::KitHarness h{[this](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
        auto row = gui::div().flex_row().items(gui::Align::Start);
        for (float size : sizes) std::move(row).child(BrandLogo{size});
        return std::move(row).into_element();
    }};
    LogoFixture() {
        base::set_log_sink([this](base::LogLevel level, std::string_view target, std::string_view message) {
            warnings.push_back(base::format_log_line(level, target, message));
        });
    }
    ~LogoFixture() override { base::set_log_sink({}); }
    void use(const char* svg) { h.app.set_global(BrandLogoCache(svg)); }
    const BrandLogoCache& cache() { return h.app.global<BrandLogoCache>(); }
    std::vector<std::uint32_t> cached() {
        std::vector<std::uint32_t> keys;
        for (const auto& [n, image] : cache().images) keys.push_back(n);
        return keys;
    }
    std::shared_ptr<const gui::Image> image(std::uint32_t n) { return cache().images.at(n); }
    static std::uint8_t alpha(const gui::Image& image, int x, int y) {
        return static_cast<std::uint8_t>(image.pixels[static_cast<std::size_t>(y * image.width + x)] >> 24);
    }
};

TEST_F(LogoFixture, EachPixelSizeIsMadeOnceAndLargeOnesUseTheLargestImage) {
    use(small_mark);
    h.redraw();
    h.window().set_scale_factor(2);
    h.redraw();
    EXPECT_EQ(cached(), (std::vector<std::uint32_t>{40, 80}));
    const auto first = image(40);
    gui::WindowId other = gui_kit::open_window(
        h.app,
        [] {
            gui::WindowOptions options;
            options.size = {300, 200};
            return options;
        }(),
        [this](gui::Window&, gui::App&) { return gui::AnyView(h.view); });
    h.app.run_until_idle();
    EXPECT_EQ(cached(), (std::vector<std::uint32_t>{40, 80}));
    EXPECT_EQ(image(40), first);
    h.app.close_window(other);

    h.window().set_scale_factor(1);
    sizes = {1025, 100000, 0, -3, std::numeric_limits<float>::quiet_NaN()};
    h.redraw();
    EXPECT_EQ(cached(), (std::vector<std::uint32_t>{1, 40, 80, 1024}));
    EXPECT_EQ(image(1024)->width, 1024);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LogoFixture, TheMasterGoesOnceASizeIsMadeAndALaterSizeComesOutTheSame) {
    use(small_mark);
    sizes = {80};
    h.redraw();
    const auto alone = image(80);
    use(small_mark);
    sizes = {40};
    h.redraw();
    ASSERT_TRUE(cache().document);
    EXPECT_FALSE(cache().document->raster);
    sizes = {40, 80};
    h.redraw();
    EXPECT_FALSE(cache().document->raster);
    ASSERT_TRUE(image(80) && alone);
    EXPECT_EQ(image(80)->pixels, alone->pixels);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LogoFixture, AFullTileFillsTheSquareAndASmallMarkKeepsItsMargins) {
    use(full_tile);
    h.redraw();
    // Its 2 px margin is stretched away: the filter only softens the very edge.
    EXPECT_GT(alpha(*image(40), 1, 1), 200);
    EXPECT_GT(alpha(*image(40), 38, 38), 200);
    EXPECT_EQ(alpha(*image(40), 20, 20), 255);
    use(small_mark);
    h.redraw();
    EXPECT_EQ(alpha(*image(40), 0, 0), 0);
    EXPECT_EQ(alpha(*image(40), 20, 20), 255);
    // Sharpening keeps the picture valid: colour never above alpha.
    sizes = {20};
    h.redraw();
    for (const std::uint32_t argb : image(20)->pixels) {
        const std::uint32_t a = argb >> 24;
        EXPECT_LE((argb >> 16) & 0xff, a);
        EXPECT_LE(argb & 0xff, a);
    }
}

TEST_F(LogoFixture, ALogoThatDoesNotParseWarnsOncePerNewSizeAndLeavesAnEmptySquare) {
    use("<svg this is not");
    sizes = {40, 56};
    h.redraw();
    h.redraw();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].rfind("[WARN ui::logo] brand logo: logo.svg: ", 0), 0u) << warnings[0];
    EXPECT_EQ(cached(), (std::vector<std::uint32_t>{40, 56}));
    EXPECT_EQ(image(40), nullptr);
    // The empty squares keep their room.
    const std::string dump = gui::headless::dump_tree(h.window());
    bool painted = false;
    for (const auto& p : h.window().scene().primitives)
        painted = painted || std::holds_alternative<gui::ImagePrimitive>(p);
    EXPECT_FALSE(painted);
    sizes = {40, 56, 64};
    h.redraw();
    EXPECT_EQ(warnings.size(), 3u);
}

}  // namespace
}  // namespace ui::logo
