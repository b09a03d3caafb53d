#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/model/default_document.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/ink_plates/ink_sheet.hpp"
#include "quirel_app/editor/sheets/views/tests/export_sheets_fixture.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

constexpr const char* all_inks_note =
    "Places in red carry more than 300 % ink in total and may smear or dry slowly in print.";
constexpr const char* plate_note =
    "The darker a place, the more of this ink the printer puts there. Pro term: Separations Preview.";

struct InkSheetView : ExportSheets {
    // One page covered in cyan.
    void open_sheet(std::vector<model::Swatch> swatches = {}) {
        model::Document document = model::default_styles(model::Setup{});
        document.pages.resize(1);
        model::Item cover = shape(10);
        cover.bounds = {0, 0, 2000, 2000};
        cover.appearance.fill = model::Solid{model::Color{model::Process{model::Cmyk{1, 0, 0, 0}}}};
        document.pages.make_mut(0).items = model::ItemList(std::vector{cover});
        document.swatches.swatches = std::move(swatches);
        open(doc_format::document_from_layout(std::move(document)));
        watch<ink_plates::InkSheet>();
        act<quirel::InkPlates>(on_ink_plates);
    }
    const ink_plates::InkSheet& sheet() { return drawn<ink_plates::InkSheet>(); }
    // Whether the preview's middle is white, as the black plate of a cyan page is.
    bool shows_no_ink() {
        const auto& picture = sheet().preview.picture;
        if (!picture || !*picture || (*picture)->pixels.empty()) return false;
        const gui::Image& image = **picture;
        const auto middle = static_cast<std::size_t>(image.height / 2 * image.width + image.width / 2);
        return (image.pixels[middle] & 0xffffff) == 0xffffff;
    }
    bool shows(std::string_view text) {
        for (const auto& n : h.window().frame_record().nodes)
            if (n.text == text) return true;
        return false;
    }
};

model::Swatch spot(std::string name) {
    model::Swatch swatch;
    model::Spot ink;
    ink.name = std::move(name);
    swatch.color = ink;
    return swatch;
}

TEST_F(InkSheetView, WithoutSpotColoursFivePlates) {
    open_sheet();
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(dialog_width(), 560);
    EXPECT_EQ(texts("ink-plates"), "All inks|Cyan|Magenta|Yellow|Black");
    EXPECT_TRUE(selected("ink-plate-0"));
    EXPECT_FALSE(has("ink-plate-5"));
    EXPECT_TRUE(shows(all_inks_note));
    // The first preview was asked for before the sheet showed.
    ASSERT_TRUE(settle([&] { return sheet().preview.picture.has_value(); }));
    EXPECT_EQ(sheet().preview.generation, 1u);
    EXPECT_FALSE(shows_no_ink());
    ASSERT_TRUE(click("ink-done"));
    EXPECT_EQ(dialogs(), 0u);
    EXPECT_EQ(tab().history().steps.size(), 1u);
}

TEST_F(InkSheetView, FortySpotNamesGiveTheFirstThirtyTwoInByteOrder) {
    std::vector<model::Swatch> swatches;
    for (int i = 139; i >= 100; --i) swatches.push_back(spot("Spot " + std::to_string(i)));
    swatches.push_back(spot("Spot 100"));
    open_sheet(std::move(swatches));
    EXPECT_TRUE(has("ink-plate-36"));
    EXPECT_FALSE(has("ink-plate-37"));
    EXPECT_EQ(texts("ink-plate-5"), "Spot 100");
    EXPECT_EQ(texts("ink-plate-36"), "Spot 131");
}

TEST_F(InkSheetView, AnOlderPreviewArrivingLastLeavesTheLatestShown) {
    open_sheet();
    ASSERT_TRUE(click("ink-plate-1"));
    EXPECT_TRUE(shows(plate_note));
    ASSERT_TRUE(click("ink-plate-4"));
    EXPECT_TRUE(selected("ink-plate-4"));
    ASSERT_TRUE(settle([&] { return shows_no_ink(); }));
    EXPECT_EQ(sheet().preview.generation, 3u);
    const ink_plates::PlatePicture black = *sheet().preview.picture;
    // Cyan's result, asked for before Black's, comes in after it.
    auto late = std::make_shared<gui::Image>();
    bool taken = true;
    Drawn<ink_plates::InkSheet>::sheet.update(h.app, [&](ink_plates::InkSheet& s, auto&) {
        taken = ink_plates::set_plate_preview(s.preview, late, 2);
    });
    h.redraw();
    EXPECT_FALSE(taken);
    EXPECT_EQ(*sheet().preview.picture, black);
    EXPECT_TRUE(selected("ink-plate-4"));
    EXPECT_TRUE(shows(plate_note));
}

}  // namespace
}  // namespace quirel_app::editor::testing
