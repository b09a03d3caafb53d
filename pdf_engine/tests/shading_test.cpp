#include "pdf_engine/shading.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_syntax.hpp"

namespace pdf_engine {
namespace {

// The written objects of one shading whose pattern is number 1; functions take 2 onwards.
std::string write(const ShadingRecord& shading) {
    PdfObjectWriter writer;
    writer.start_numbers(2);
    write_shading(writer, shading, 1);
    return writer.bytes();
}

ShadingRecord linear(std::vector<GradientStop> stops) {
    return ShadingRecord{std::move(stops), {0, 0, 100, 0, 0, 0}, ShadingKind::Linear};
}

TEST(Shading, TwoStopsMixingGrayAndRgb) {
    const std::string out = write(linear({{0, PdfColor{GrayColor{0}}}, {1, PdfColor{RgbColor{1, 0, 0}}}}));
    EXPECT_EQ(out,
              "2 0 obj\n<<\n  /FunctionType 2\n  /Domain [0 1]\n  /C0 [0 0 0]\n  /C1 [1 0 0]\n  /N 1\n>>\n"
              "endobj\n\n"
              "3 0 obj\n<<\n  /FunctionType 3\n  /Domain [0 1]\n  /Functions [2 0 R]\n  /Bounds []\n"
              "  /Encode [0 1]\n>>\nendobj\n\n"
              "1 0 obj\n<<\n  /Type /Pattern\n  /PatternType 2\n  /Shading <<\n    /ShadingType 2\n"
              "    /ColorSpace /DeviceRGB\n    /Function 3 0 R\n    /Coords [0 0 100 0]\n"
              "    /Extend [true true]\n  >>\n>>\nendobj\n\n");
}

TEST(Shading, StopsAreOrderedStablyAndClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string out = write(linear({{1, PdfColor{GrayColor{1}}},
                                          {0, PdfColor{GrayColor{0}}},
                                          {0.5f, PdfColor{GrayColor{0.2f}}},
                                          {0.5f, PdfColor{GrayColor{0.7f}}},
                                          {1.5f, PdfColor{GrayColor{0.9f}}},
                                          {nan, PdfColor{GrayColor{0.4f}}}}));
    // NaN counts as 0 and comes after the stop at 0; 1.5 becomes 1 and stays after the first 1.
    EXPECT_NE(out.find("/C0 [0]\n  /C1 [0.4]"), std::string::npos);
    EXPECT_NE(out.find("/C0 [0.2]\n  /C1 [0.7]"), std::string::npos);
    EXPECT_NE(out.find("/C0 [1]\n  /C1 [0.9]"), std::string::npos);
    EXPECT_NE(out.find("/Bounds [0 0.5 0.5 1]"), std::string::npos);
    EXPECT_NE(out.find("/Encode [0 1 0 1 0 1 0 1 0 1]"), std::string::npos);
    EXPECT_NE(out.find("/ColorSpace /DeviceGray"), std::string::npos);
}

TEST(Shading, StopsAreBroughtToCmyk) {
    struct Case {
        PdfColor color;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {GrayColor{0.25f}, {0, 0, 0, 0.75f}},
        {RgbColor{0, 0, 0}, {0, 0, 0, 1}},
        {RgbColor{1, 1, 1}, {0, 0, 0, 0}},
        {SpotColor{"Deep", {0.2f, 0.4f, 0, 0}, 0.5f}, {0.1f, 0.2f, 0, 0}},
        {RegistrationColor{}, {1, 1, 1, 1}},
        {CmykColor{2, -1, 0.5f, 0}, {1, 0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        const std::string out = write(linear({{0, c.color}, {1, PdfColor{CmykColor{0, 0, 0, 1}}}}));
        std::string c0 = "/C0 [";
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            if (i) c0 += ' ';
            write_number(c0, c.expected[i]);
        }
        c0 += ']';
        EXPECT_NE(out.find(c0), std::string::npos) << c0 << "\n" << out;
        EXPECT_NE(out.find("/DeviceCMYK"), std::string::npos);
    }
}

TEST(Shading, RadialCoordinatesAndManyStops) {
    std::vector<GradientStop> stops;
    for (int i = 0; i < 25; ++i) stops.push_back({i / 24.0f, PdfColor{GrayColor{i / 24.0f}}});
    ShadingRecord radial{stops, {5, 6, 0, 5, 6, 20}, ShadingKind::Radial};
    PdfObjectWriter writer;
    writer.start_numbers(2);
    write_shading(writer, radial, 1);
    EXPECT_EQ(writer.next_number(), 2 + 24 + 1);
    const std::string& out = writer.bytes();
    EXPECT_NE(out.find("/ShadingType 3"), std::string::npos);
    EXPECT_NE(out.find("/Coords [5 6 0 5 6 20]"), std::string::npos);
    // Elements in an array written "/Key [a b ...]": one blank after the key, one between elements.
    auto elements = [&](const std::string& key) {
        const auto text = out.substr(out.find(key + " ["));
        return std::count(text.begin(), text.begin() + static_cast<long>(text.find(']')), ' ');
    };
    EXPECT_EQ(elements("/Bounds"), 23);
    EXPECT_EQ(elements("/Encode"), 48);
}

}  // namespace
}  // namespace pdf_engine
