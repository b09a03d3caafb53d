#include "layout/model/sample_paragraph.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace layout::model {
namespace {

TEST(SampleBodyParagraph, SetsOnlySizeColourAndSpaceAfter) {
    const Para para = sample_body_paragraph("Three quiet days", 9);
    EXPECT_EQ(para.style, "body");
    ASSERT_EQ(para.runs.size(), 1u);
    EXPECT_EQ(para.runs[0].text, "Three quiet days");

    CharProps expected_run;
    expected_run.size = 13.0f;
    expected_run.paint = 10;
    EXPECT_EQ(para.runs[0].props, expected_run);

    ParaProps expected_para;
    expected_para.space_after = 10.0f;
    EXPECT_EQ(para.props, expected_para);
}

TEST(SampleBodyParagraph, SwatchIdThatDoesNotFitGivesDefaultColour) {
    const std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(sample_body_paragraph("x", largest - 1).runs[0].props->paint, largest);
    EXPECT_EQ(sample_body_paragraph("x", largest).runs[0].props->paint, 0u);
    EXPECT_EQ(sample_body_paragraph("x", std::numeric_limits<std::uint64_t>::max()).runs[0].props->paint, 0u);
}

TEST(SampleBodyParagraph, EmptyTextHasNoRun) {
    const Para para = sample_body_paragraph("", 3);
    EXPECT_TRUE(para.runs.empty());
    EXPECT_EQ(para.props->space_after, 10.0f);
}

}  // namespace
}  // namespace layout::model
