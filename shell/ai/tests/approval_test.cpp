#include "shell/ai/approval.hpp"

#include <gtest/gtest.h>

namespace shell::ai::approval {
namespace {

TEST(ClipPreviewText, KeepsTwoHundredCharactersAndMarksTheCut) {
    std::string two_hundred;
    for (int i = 0; i < 200; ++i) two_hundred += "é";
    EXPECT_EQ(clip_preview_text(two_hundred), two_hundred);
    EXPECT_EQ(clip_preview_text(two_hundred + "é"), two_hundred + "…");
}

}  // namespace
}  // namespace shell::ai::approval
