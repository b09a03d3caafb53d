#include "shell/app_info.hpp"

#include <gtest/gtest.h>

#include "shell/app_identity_record.hpp"

namespace shell {
namespace {

TEST(AppInfo, ReadingBeforeSetAppStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, with nothing installed
    EXPECT_DEATH((void)app(), "shell::set_app runs before anything asks for the app");
    GTEST_FLAG_SET(death_test_style, "fast");
}

TEST(AppInfo, TheFirstInstalledDescriptorStaysAndNamesTheIdentity) {
    static const AppInfo other{.short_name = "other",
                               .display_name = "Other",
                               .bundle_id = "org.other.Other",
                               .website = "",
                               .product_tag = "",
                               .product_tag_2 = "",
                               .logo_svg = "",
                               .update_keys = nullptr,
                               .update_server = nullptr};
    set_app(folvane_app_info());
    set_app(other);
    EXPECT_EQ(&app(), &folvane_app_info());
    EXPECT_EQ(app().display_name, "Folvane");
    EXPECT_EQ(app().bundle_id, "org.folvane.Folvane");
    EXPECT_TRUE(app().logo_svg.starts_with("<svg"));
    EXPECT_NE(app().logo_svg.find("viewBox=\"0 0 1024 1024\""), std::string_view::npos);

    const ai_bridge::AppIdentity identity = app_identity_record();
    EXPECT_EQ(identity.product_tag, "Tavril-quirel");
    EXPECT_EQ(identity.display_name, "Folvane");
    EXPECT_EQ(identity.bundle_id, "org.folvane.Folvane");
    EXPECT_EQ(identity.version, "1.2.1");
}

}  // namespace
}  // namespace shell
