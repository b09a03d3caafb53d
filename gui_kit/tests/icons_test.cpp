#include <gtest/gtest.h>

#include "gui_kit/icons.hpp"

namespace gui_kit {
namespace {

// Every icon path the application's views name.
constexpr const char* named_paths[] = {
    "icons/align-center-horizontal.svg",
    "icons/align-center-vertical.svg",
    "icons/align-end-horizontal.svg",
    "icons/align-end-vertical.svg",
    "icons/align-start-horizontal.svg",
    "icons/align-start-vertical.svg",
    "icons/arrow-down.svg",
    "icons/arrow-up.svg",
    "icons/blend.svg",
    "icons/book-open.svg",
    "icons/bot.svg",
    "icons/check.svg",
    "icons/chevron-down.svg",
    "icons/chevron-left.svg",
    "icons/chevron-right.svg",
    "icons/chevron-up.svg",
    "icons/chevrons-left.svg",
    "icons/chevrons-right.svg",
    "icons/circle-alert.svg",
    "icons/circle-check.svg",
    "icons/circle-question-mark.svg",
    "icons/circle.svg",
    "icons/clock.svg",
    "icons/close.svg",
    "icons/columns-3.svg",
    "icons/compass.svg",
    "icons/copy.svg",
    "icons/download.svg",
    "icons/ellipsis.svg",
    "icons/external-link.svg",
    "icons/eye-off.svg",
    "icons/eye.svg",
    "icons/file-plus.svg",
    "icons/file-text.svg",
    "icons/folder-open.svg",
    "icons/graduation-cap.svg",
    "icons/hand.svg",
    "icons/hexagon.svg",
    "icons/house.svg",
    "icons/id-card.svg",
    "icons/image.svg",
    "icons/inbox.svg",
    "icons/layout-template.svg",
    "icons/lightbulb.svg",
    "icons/list-ordered.svg",
    "icons/lock-open.svg",
    "icons/lock.svg",
    "icons/mail.svg",
    "icons/menu.svg",
    "icons/minus.svg",
    "icons/mouse-pointer-2.svg",
    "icons/newspaper.svg",
    "icons/package.svg",
    "icons/pen-tool.svg",
    "icons/pipette.svg",
    "icons/play.svg",
    "icons/plus.svg",
    "icons/redo-2.svg",
    "icons/rotate-ccw.svg",
    "icons/scale-3d.svg",
    "icons/search.svg",
    "icons/settings.svg",
    "icons/shapes.svg",
    "icons/slash.svg",
    "icons/sliders-horizontal.svg",
    "icons/spline.svg",
    "icons/square.svg",
    "icons/table.svg",
    "icons/trash.svg",
    "icons/triangle-alert.svg",
    "icons/type.svg",
    "icons/undo-2.svg",
    "icons/utensils-crossed.svg",
    "icons/x.svg",
    "icons/zoom-in.svg",
};

TEST(Icons, EveryNamedPathResolvesToAnSvgOfTheSet) {
    KitAssets assets;
    for (const char* path : named_paths) {
        auto index = icon_index(path);
        ASSERT_TRUE(index.has_value()) << path;
        auto bytes = assets.load(path);
        ASSERT_TRUE(bytes.has_value()) << path;
        EXPECT_NE(bytes->find("<svg"), std::string::npos) << path;
    }
}

TEST(Icons, IndicesAreSixteenBitsAndRoundTrip) {
    const auto names = icon_names();
    ASSERT_GT(names.size(), 1000u);
    ASSERT_LE(names.size(), 0x10000u);
    for (std::size_t i = 0; i < names.size(); i += 97) {
        const auto index = static_cast<IconIndex>(i);
        auto path = icon_path(index);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(icon_index(*path), index) << *path;
    }
    EXPECT_FALSE(icon_path(static_cast<IconIndex>(names.size())).has_value());
}

TEST(Icons, AliasesNameTheIconTheySpellOtherwise) {
    EXPECT_EQ(icon_index("icons/close.svg"), icon_index("icons/x.svg"));
    EXPECT_EQ(canonical_asset_path("icons/close.svg"), "icons/x.svg");
    EXPECT_EQ(canonical_asset_path("images/logo.png"), "images/logo.png");
    KitAssets assets;
    EXPECT_EQ(assets.load("icons/close.svg"), assets.load("icons/x.svg"));
}

TEST(Icons, PathsOutsideTheSetResolveToNothing) {
    for (const char* path :
         {"icons/no-such-icon.svg", "icons/.svg", "x.svg", "icons/x.png", "icons/../x.svg", ""}) {
        EXPECT_FALSE(icon_index(path).has_value()) << path;
    }
    KitAssets assets;
    EXPECT_FALSE(assets.load("../CMakeCache.txt").has_value());
}

}  // namespace
}  // namespace gui_kit
