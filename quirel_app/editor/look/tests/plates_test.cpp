#include "quirel_app/editor/look/plates.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "image_import/png_encode.hpp"
#include "layout/scene/picture_pixels.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;
namespace scene = layout::scene;

float grey(const model::Color& color) {
    const auto& rgb = std::get<model::Rgb>(std::get<model::Process>(color));
    EXPECT_FLOAT_EQ(rgb.r, rgb.g);
    EXPECT_FLOAT_EQ(rgb.r, rgb.b);
    return rgb.r;
}

model::Color spot(const char* name, float tint) {
    return model::Spot{name, tint, model::Process{model::Cmyk{0.0f, 0.5f, 1.0f, 0.0f}}};
}

TEST(PlateColor, GivesWhatThePlatePrintsAsGrey) {
    struct Case {
        model::Color color;
        InkPlate plate;
        float grey;
    };
    const Case cases[] = {
        {model::Process{model::Cmyk{0.2f, 0.4f, 0.6f, 0.8f}}, ProcessPlate{1}, 0.6f},
        {model::Process{model::Cmyk{0.2f, 0.4f, 0.6f, 0.8f}}, ProcessPlate{9}, 0.2f},  // acts as black
        {spot("Gold", 1.0f), ProcessPlate{0}, 1.0f},
        {spot("Gold", 0.3f), SpotPlate{"Gold"}, 0.7f},
        {spot("Gold", 0.3f), SpotPlate{"gold"}, 1.0f},
        {model::Process{model::Cmyk{1, 1, 1, 1}}, SpotPlate{"Gold"}, 1.0f},
        {model::Process{model::Gray{0.25f}}, ProcessPlate{3}, 0.25f},
        {model::Process{model::Rgb{1.0f, 0.0f, 0.0f}}, ProcessPlate{3}, 1.0f},
        {model::Process{model::Rgb{1.0f, 0.0f, 0.0f}}, ProcessPlate{1}, 0.0f},
        {model::Process{model::Rgb{-1.0f, -1.0f, -1.0f}}, ProcessPlate{3}, 0.0f},
        {spot("Gold", 2.0f), SpotPlate{"Gold"}, 0.0f},  // ink clamped to 1
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(grey(plate_color(c.color, c.plate)), c.grey, 1e-6) << &c - cases;
    }
}

// A red opaque pixel and a half-transparent black one.
scene::PictureData two_pixel_png() {
    image_import::PicturePixels pixels{.samples = std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 128},
                                       .width = 2,
                                       .height = 1,
                                       .extra_channels = 1,
                                       .colour_model = image_import::ColourModel::Rgb};
    auto png = image_import::convert_samples(pixels, {});
    EXPECT_TRUE(png.has_value());
    return std::make_shared<const std::vector<std::uint8_t>>(png.value_or(image_import::Bytes{}));
}

scene::PageScene picture_scene() {
    scene::PageScene page;
    page.width = 100;
    scene::PictureNode picture;
    picture.bytes = two_pixel_png();
    picture.length = picture.bytes->size();
    scene::PathNode path;
    path.fill = scene::SolidPaint{model::Process{model::Cmyk{0.2f, 0.4f, 0.6f, 0.8f}}};
    scene::GroupNode group;
    group.children = {picture, path};
    page.nodes = {group};
    return page;
}

std::vector<std::uint8_t> picture_pixels(const scene::PageScene& page) {
    const auto& group = std::get<scene::GroupNode>(page.nodes[0]);
    const auto& picture = std::get<scene::PictureNode>(group.children[0]);
    EXPECT_EQ(picture.length, picture.bytes->size());
    auto decoded = scene::decode_picture_pixels(*picture.bytes, 1024);
    return decoded ? decoded->pixels : std::vector<std::uint8_t>{};
}

TEST(PlateScene, SeparatesPicturesAndPaintsInsideGroupsOfACopy) {
    const scene::PageScene page = picture_scene();
    const scene::PageScene before = page;
    const scene::PageScene black = plate_scene_items(page, ProcessPlate{3});
    EXPECT_EQ(picture_pixels(black), (std::vector<std::uint8_t>{255, 255, 255, 255, 0, 0, 0, 128}));
    const auto& path = std::get<scene::PathNode>(std::get<scene::GroupNode>(black.nodes[0]).children[1]);
    EXPECT_NEAR(grey(std::get<scene::SolidPaint>(*path.fill).color), 0.2f, 1e-6);

    const scene::PageScene gold = plate_scene_items(page, SpotPlate{"Gold"});
    EXPECT_EQ(picture_pixels(gold), (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255, 255, 128}));

    EXPECT_EQ(page, before);
    EXPECT_EQ(plate_scene_items(page, AllInks{}), page);
}

TEST(PlateScene, UnreadablePictureBecomesEmpty) {
    scene::PictureNode unreadable;
    unreadable.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    unreadable.length = 3;
    std::vector<scene::SceneNode> nodes{unreadable};
    separate_scene_for_plate(nodes, ProcessPlate{0});
    const auto& picture = std::get<scene::PictureNode>(nodes[0]);
    EXPECT_TRUE(picture.bytes->empty());
    EXPECT_EQ(picture.length, 0u);
}

}  // namespace
}  // namespace quirel_app::editor
