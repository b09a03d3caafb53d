#include "pdf_engine/pdf_content.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace pdf_engine {
namespace {

using K = PathSegment::Kind;

PdfPath square() {
    return {{K::MoveTo, {{{0, 0}}}}, {K::LineTo, {{{10, 0}}}}, {K::LineTo, {{{10, 10}}}}, {K::Close, {}}};
}

struct Written {
    PdfResources resources;
    std::string content;
    ResourceUsage usage;
    std::vector<LinkRecord> links;
};

Written write(const std::vector<PdfNode>& nodes, std::size_t pictures = 0) {
    Written w;
    w.resources.picture_count = pictures;
    write_page_content(w.resources, w.content, w.usage, nodes, w.links);
    return w;
}

TEST(PageContent, FillsStrokesAndPaths) {
    const auto fill = write({PdfNode{FillNode{square(), PdfColor{RgbColor{1, 0.5f, 0}}}}});
    EXPECT_EQ(fill.content, "q\n1 0.5 0 rg\n0 0 m\n10 0 l\n10 10 l\nh\nf\nQ");

    StrokeNode stroke{{{K::MoveTo, {{{0, 0}}}}, {K::QuadTo, {{{3, 3}, {6, 0}}}}},
                      std::vector<double>(20, 2),
                      PdfColor{GrayColor{0}},
                      -3,
                      true};
    const auto stroked = write({PdfNode{stroke}});
    EXPECT_EQ(stroked.content,
              "q\n0 G\n0 w\n1 J\n[2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2] 0 d\n0 0 m\n2 2 4 2 6 0 c\nS\nQ");
    stroke.width = std::numeric_limits<double>::quiet_NaN();
    stroke.dash.clear();
    EXPECT_NE(write({PdfNode{stroke}}).content.find("\n0 w\n"), std::string::npos);
    EXPECT_EQ(write({}).content, "");
}

TEST(PageContent, GroupsBecomeFormsWithSharedStates) {
    GroupNode plain{{PdfNode{FillNode{square(), PdfColor{GrayColor{0.5f}}}}},
                    std::nullopt,
                    1,
                    layout::model::BlendMode::Normal};
    EXPECT_EQ(write({PdfNode{plain}}).content, "q\nq\n0.5 g\n0 0 m\n10 0 l\n10 10 l\nh\nf\nQ\nQ");

    GroupNode faded = plain;
    faded.opacity = 0.5f;
    const auto w =
        write({PdfNode{faded},
               PdfNode{GroupNode{{PdfNode{faded}}, square(), 0.5f, layout::model::BlendMode::Normal}}});
    EXPECT_EQ(w.content.substr(0, 21), "q\n/GS0 gs\n/Fm0 Do\nQ\nq");
    ASSERT_EQ(w.resources.graphics_states.size(), 1u);
    EXPECT_EQ(w.resources.graphics_states[0], (GraphicsStateKey{500, 500, layout::model::BlendMode::Normal}));
    ASSERT_EQ(w.resources.forms.size(), 3u);
    EXPECT_EQ(w.resources.forms[0].content, "q\n0.5 g\n0 0 m\n10 0 l\n10 10 l\nh\nf\nQ");

    struct Case {
        float opacity;
        std::uint32_t alpha;
    };
    for (const Case c : {Case{0.3333f, 333}, Case{0.25f, 250}, Case{1.7f, 1000}}) {
        GroupNode g = plain;
        g.opacity = c.opacity;
        g.blend = layout::model::BlendMode::Multiply;
        EXPECT_EQ(write({PdfNode{g}}).resources.graphics_states.at(0).fill_alpha, c.alpha) << c.opacity;
    }
}

TEST(PageContent, PaintsImagesSpotsAndLinks) {
    const PdfPaint one_stop = LinearPaint{{{0, PdfColor{CmykColor{0, 0, 0, 1}}}}, 0, 0, 1, 1};
    EXPECT_EQ(write({PdfNode{FillNode{{}, one_stop}}}).content, "q\n0 0 0 1 k\nf\nQ");
    EXPECT_EQ(write({PdfNode{FillNode{{}, LinearPaint{}}}}).content, "q\nf\nQ");
    const PdfPaint two_stops =
        RadialPaint{{{0, PdfColor{GrayColor{0}}}, {1, PdfColor{GrayColor{1}}}}, 5, 6, 7};
    const auto gradient = write({PdfNode{FillNode{{}, two_stops}}});
    EXPECT_EQ(gradient.content, "q\n/Pattern cs\n/P0 scn\nf\nQ");
    EXPECT_EQ(gradient.resources.shadings.at(0).coords, (std::array<float, 6>{5, 6, 0, 5, 6, 7}));

    std::vector<PdfNode> spot_nodes;
    spot_nodes.push_back(PdfNode{FillNode{{}, PdfColor{SpotColor{"Gold", {0, 0.2f, 1, 0}, 0.5f}}}});
    spot_nodes.push_back(PdfNode{FillNode{{}, PdfColor{SpotColor{"Gold", {1, 1, 1, 1}, 1}}}});
    spot_nodes.push_back(PdfNode{StrokeNode{{}, {}, PdfColor{RegistrationColor{}}, 1, false}});
    const auto spots = write(spot_nodes);
    EXPECT_EQ(spots.resources.separations.size(), 2u);
    EXPECT_EQ(spots.usage.separations, (std::vector<std::size_t>{0, 1}));
    EXPECT_NE(spots.content.find("/CS0 cs\n0.5 scn"), std::string::npos);
    EXPECT_NE(spots.content.find("/CS1 CS\n1 SCN"), std::string::npos);

    const ImageNode image{{100, 0, 0, 50, 10, 20}, 0};
    EXPECT_EQ(write({PdfNode{image}}, 1).content, "q\n100 0 0 -50 10 70 cm\n/Im0 Do\nQ");
    EXPECT_EQ(write({PdfNode{image}}, 0).content, "");

    const auto linked = write({PdfNode{LinkNode{std::string("https://folvane.example"), {1, 2, 3, 4}}}});
    EXPECT_EQ(linked.content, "");
    ASSERT_EQ(linked.links.size(), 1u);
    EXPECT_EQ(std::get<std::string>(linked.links[0].target), "https://folvane.example");
}

}  // namespace
}  // namespace pdf_engine
