#include "quirel_app/editor/look/screen_colours.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "color_management/screen_colors.hpp"
#include "doc_format/color_json.hpp"

namespace quirel_app::editor {
namespace {

namespace model = layout::model;
using color_management::display_rgb;
using color_management::Rgb8;

model::Color rgb(float r, float g, float b) {
    return model::Process{model::Rgb{r, g, b}};
}
model::Color cmyk(float c, float m, float y, float k) {
    return model::Process{model::Cmyk{c, m, y, k}};
}
model::Color spot(const char* name, float tint, model::Process alternate) {
    return model::Spot{name, tint, alternate};
}

TEST(ScreenColours, DisplayRgbTintsPerModelAndClamps) {
    const model::Process cmyk_alternate = model::Cmyk{0.1f, 0.7f, 0.2f, 0.3f};
    struct Case {
        model::Color color;
        std::variant<Rgb8, model::Color> expected;  // bytes, or the colour it shows as
    };
    const Case cases[] = {
        {rgb(1.0f, 0.5f, 0.0f), Rgb8{255, 128, 0}},
        {rgb(-0.2f, 1.3f, 0.5f), Rgb8{0, 255, 128}},
        {spot("Gold", 0.0f, model::Rgb{0.2f, 0.4f, 0.6f}), Rgb8{255, 255, 255}},
        {spot("Gold", 0.5f, model::Rgb{0.0f, 0.0f, 0.0f}), Rgb8{128, 128, 128}},
        {spot("Gold", 0.0f, cmyk_alternate), cmyk(0, 0, 0, 0)},
        {spot("Gold", 2.5f, cmyk_alternate), model::Color{cmyk_alternate}},
        {spot("Gold", 0.5f, model::Gray{0.0f}), model::Color{model::Process{model::Gray{0.5f}}}},
        {spot("Gold", 0.0f, model::Lab{20.0f, 40.0f, -30.0f}),
         model::Color{model::Process{model::Lab{100.0f, 0, 0}}}},
    };
    for (const Case& c : cases) {
        const auto* bytes = std::get_if<Rgb8>(&c.expected);
        const Rgb8 expected = bytes ? *bytes : display_rgb(std::get<model::Color>(c.expected));
        EXPECT_EQ(display_rgb(c.color), expected) << &c - cases;
    }
    EXPECT_NE(display_rgb(cmyk(0, 0, 0, 1)), (Rgb8{255, 255, 255}));
}

TEST(ScreenColours, SpotsOfOneAlternateAndTintShareAnEntryAndTheCacheStopsGrowing) {
    const model::Process alternate = model::Cmyk{0.31f, 0.17f, 0.9f, 0.05f};
    (void)display_rgb(spot("Gold", 0.4f, alternate));
    const std::size_t before = color_management::remembered_screen_colors();
    EXPECT_EQ(display_rgb(spot("Silver", 0.4f, alternate)), display_rgb(spot("Gold", 0.4f, alternate)));
    EXPECT_EQ(color_management::remembered_screen_colors(), before);

    for (std::uint32_t i = 0;
         color_management::remembered_screen_colors() < color_management::kMostScreenColors; ++i) {
        (void)display_rgb(rgb(static_cast<float>(i) * 1e-6f, 0.25f, 0.75f));
    }
    EXPECT_EQ(display_rgb(rgb(0.5f, 0.5f, 2.0f)), (Rgb8{128, 128, 255}));
    EXPECT_EQ(color_management::remembered_screen_colors(), color_management::kMostScreenColors);
}

TEST(ScreenColours, HexToHsla) {
    struct Case {
        const char* text;
        Hsla hsla;
    };
    const Hsla fallback{0.6241f, 1.0f, 0.6549f, 1.0f};
    const Case cases[] = {
        {"#ff0000", {0.0f, 1.0f, 0.5f, 1.0f}},
        {"##00ff00", {1.0f / 3.0f, 1.0f, 0.5f, 1.0f}},
        {"+0000ff", {2.0f / 3.0f, 1.0f, 0.5f, 1.0f}},
        {"fff", {(0.0f - 15.0f / 255.0f) / 1.0f / 6.0f + 4.0f / 6.0f, 1.0f, 0.5f, 1.0f}},
        {"ff4f7cff", fallback},
        {"#ffffff", {0.0f, 0.0f, 1.0f, 1.0f}},
        {"#000000", {0.0f, 0.0f, 0.0f, 1.0f}},
        {"", fallback},
        {"#", fallback},
        {"+", fallback},
        {"-1", fallback},
        {"+-1", fallback},
        {"zz", fallback},
        {"1ff4f7cff", fallback},
    };
    for (const Case& c : cases) {
        const Hsla got = hex_to_hsla(c.text);
        EXPECT_NEAR(got.h, c.hsla.h, 1e-4) << c.text;
        EXPECT_NEAR(got.s, c.hsla.s, 1e-4) << c.text;
        EXPECT_NEAR(got.l, c.hsla.l, 1e-4) << c.text;
        EXPECT_EQ(got.a, 1.0f) << c.text;
    }
}

TEST(ScreenColours, InkNamesFollowTheBookDuplicatesIncluded) {
    model::Document document;
    EXPECT_FALSE(collect_ink_names(document).next());
    const model::Process alternate = model::Cmyk{0, 0, 0, 1};
    document.swatches.swatches = {{.id = 1, .name = "Black", .color = cmyk(0, 0, 0, 1)},
                                  {.id = 2, .name = "Swatch A", .color = spot("Gold", 1, alternate)}};
    document.swatches.groups = {
        {.name = "Empty", .swatches = {}},
        {.name = "Metals",
         .swatches = {{.id = 3, .name = "B", .color = spot("Gold", 0.5f, alternate)},
                      {.id = 4, .name = "C", .color = spot("Silver", 1, alternate)}}}};
    InkNames names = collect_ink_names(document);
    std::vector<std::string> got;
    while (auto name = names.next()) got.push_back(*name);
    EXPECT_EQ(got, (std::vector<std::string>{"Gold", "Gold", "Silver"}));
}

base::json::Value gradient_entry(const char* name) {
    base::json::Value entry = base::json::Value::object();
    entry.insert("name", name);
    entry.insert("paint",
                 *doc_format::paint_to_json(model::Gradient{.stops = {{0.0f, model::SwatchRef{1}}}}));
    return entry;
}

TEST(ScreenColours, SavedGradientsReadTheFirst200Entries) {
    model::Document document;
    EXPECT_TRUE(saved_gradients(document).empty());
    for (base::json::Value wrong :
         {base::json::Value::object(), base::json::Value("a"), base::json::Value(3)}) {
        document.extra.insert("gradientSwatches", wrong);
        EXPECT_TRUE(saved_gradients(document).empty());
    }
    base::json::Value list = base::json::Value::array();
    for (int i = 0; i < 250; ++i) list.push_back(gradient_entry("g"));
    document.extra.insert("gradientSwatches", list);
    const auto all = saved_gradients(document);
    ASSERT_EQ(all.size(), 200u);
    EXPECT_EQ(all[0].name, "g");
    EXPECT_TRUE(std::holds_alternative<model::Gradient>(all[0].paint));

    base::json::Value late = base::json::Value::array();
    for (int i = 0; i < 200; ++i) late.push_back(base::json::Value(i));
    late.push_back(gradient_entry("late"));
    document.extra.insert("gradientSwatches", late);
    EXPECT_TRUE(saved_gradients(document).empty());
}

}  // namespace
}  // namespace quirel_app::editor
