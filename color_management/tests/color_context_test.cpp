#include "color_management/color_context.hpp"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <filesystem>
#include <fstream>

namespace color_management {
namespace {

namespace fs = std::filesystem;

class ProfileFiles : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("folvane-color-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    fs::path save(cmsHPROFILE profile, const char* name) {
        const fs::path path = dir / name;
        EXPECT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
        cmsCloseProfile(profile);
        return path;
    }
};

TEST_F(ProfileFiles, SizeLimitIsEightMebibytesLessOneByte) {
    const fs::path big = dir / "big.icc";
    {
        std::ofstream out(big, std::ios::binary);
        out.seekp(8388608 - 1);
        out.put('\0');
    }
    auto refused = load_profile_context(big);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), ColorError::Kind::ProfileTooLarge);
    fs::resize_file(big, 8388607);
    auto read = load_profile_context(big);
    ASSERT_FALSE(read);  // read, but zeros are no profile
    EXPECT_EQ(read.error().kind(), ColorError::Kind::ProfileUnparsable);
    EXPECT_EQ(load_profile_context(dir / "missing.icc").error().kind(), ColorError::Kind::ProfileMissing);
}

TEST_F(ProfileFiles, AcceptsUsableProfilesAndRefusesOtherClasses) {
    auto srgb = load_profile_context(save(cmsCreate_sRGBProfile(), "srgb.icc"));
    ASSERT_TRUE(srgb);
    EXPECT_EQ((*srgb)->channels, ChannelKind::Rgb);
    EXPECT_EQ((*srgb)->kind, ContextKind::IccProfile);
    EXPECT_FALSE((*srgb)->name.empty());
    ASSERT_TRUE((*srgb)->icc_data);
    EXPECT_EQ((*srgb)->icc_data->size(), fs::file_size(dir / "srgb.icc"));

    auto abstract = load_profile_context(save(cmsCreateLab4Profile(nullptr), "lab.icc"));
    ASSERT_FALSE(abstract);
    EXPECT_EQ(abstract.error().kind(), ColorError::Kind::ProfileUnsupported);
}

TEST_F(ProfileFiles, WhitePointOutsideItsRangeFallsBackToD50) {
    struct Case {
        cmsCIEXYZ white;
        bool kept;
    };
    int n = 0;
    for (const Case& c :
         {Case{{0.95, 1.0, 1.08}, true}, Case{{0.95, 0.05, 1.0}, false}, Case{{0.95, 2.0, 1.0}, false},
          Case{{0.0, 1.0, 1.0}, false}, Case{{0.9, 1.0, 0.0}, false}}) {
        cmsHPROFILE p = cmsCreate_sRGBProfile();
        cmsWriteTag(p, cmsSigMediaWhitePointTag, &c.white);
        auto context = load_profile_context(save(p, ("w" + std::to_string(n++) + ".icc").c_str()));
        ASSERT_TRUE(context);
        if (c.kept) {
            EXPECT_NEAR((*context)->white_point.y, c.white.Y, 1e-4);  // ICC stores s15.16 fixed point
            EXPECT_NEAR((*context)->white_point.z, c.white.Z, 1e-4);
        } else {
            EXPECT_FLOAT_EQ((*context)->white_point.x, kD50.x);
            EXPECT_FLOAT_EQ((*context)->white_point.z, kD50.z);
        }
    }
}

TEST(ProfileName, StripsNulsThenSpacesAndCutsAt256) {
    EXPECT_EQ(clean_profile_name(std::u32string(U"Coated  ") + U'\0' + U'\0'), U"Coated");
    const std::u32string inner = std::u32string(U"  ") + U'\0' + U'\0' + U"  ";
    EXPECT_EQ(clean_profile_name(inner), std::u32string(1, U'\0') + U'\0');
    EXPECT_EQ(clean_profile_name(std::u32string(3, U'\0')), U"");
    EXPECT_EQ(clean_profile_name(std::u32string(300, U'x')).size(), 256u);
}

TEST(ProcessContexts, AreBuiltOnceWithTheirNamesAndWhites) {
    EXPECT_EQ(gray_context()->id, gray_context()->id);
    EXPECT_EQ(gray_context()->name, "Gray Gamma 2.2");
    EXPECT_EQ(gray_context()->channels, ChannelKind::Gray);
    EXPECT_EQ(srgb_context()->name, "sRGB");
    EXPECT_EQ(lab_context()->channels, ChannelKind::Lab);
    EXPECT_FALSE(lab_context()->icc_data);
    const ContextPtr generic = generic_cmyk_context();
    EXPECT_EQ(generic->name, "Generic CMYK");
    EXPECT_FLOAT_EQ(generic->white_point.x, 0.8448159f);
    EXPECT_FLOAT_EQ(generic->white_point.y, 0.8761833f);
    EXPECT_FLOAT_EQ(generic->white_point.z, 0.7456608f);

    auto a = context_from_profile(std::make_shared<const Profile>(cmsCreate_sRGBProfile()), "a");
    auto b = context_from_profile(std::make_shared<const Profile>(cmsCreate_sRGBProfile()), "a");
    EXPECT_NE(a->id, b->id);
}

TEST(ProcessContexts, DefaultCmykComesFromTheSystemProfileWhenPresent) {
    if (!fs::exists(kDefaultCmykProfilePath)) GTEST_SKIP() << "no CMYK profile installed";
    auto context = default_cmyk_context();
    ASSERT_TRUE(context);
    EXPECT_EQ((*context)->channels, ChannelKind::Cmyk);
    EXPECT_EQ((*context)->id, (*default_cmyk_context())->id);
}

}  // namespace
}  // namespace color_management
