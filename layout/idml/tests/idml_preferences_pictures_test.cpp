#include <gtest/gtest.h>

#include <zlib.h>

#include "base/base64.hpp"
#include "layout/idml/idml_page_items.hpp"
#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_resources.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/idml_xml.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/default_document.hpp"

namespace layout::idml {
namespace {

using namespace layout::model;

layout::model::Setup preferences_of(const std::string& xml) {
    IdmlReadState state;
    state.document.setup.width = 1234;  // replaced entirely by whatever the part gives
    auto tree = parse_idml_xml(testing::wrapped("Preferences", xml));
    EXPECT_TRUE(tree);
    if (tree) read_idml_preferences(state, tree->document->root());
    return state.document.setup;
}

TEST(IdmlPreferences, PageSizeFacingBleedAndColumnsAreClamped) {
    struct Case {
        const char* name;
        std::string xml;
        double width, height;
        bool facing;
        double bleed_top, bleed_right;
        std::uint16_t columns;
    };
    const double w = 595.276, h = 841.89, b = 8.504;
    const Case cases[] = {
        {"width alone", "<DocumentPreference PageWidth=\"300\"/>", w, h, false, 0, 0, 1},
        {"zero width", "<DocumentPreference PageWidth=\"0\" PageHeight=\"500\"/>", 1, 500, false, 0, 0, 1},
        {"huge width", "<DocumentPreference PageWidth=\"250000\" PageHeight=\"500\"/>", 100000, 500, false, 0,
         0, 1},
        {"width too large to be a number", "<DocumentPreference PageWidth=\"20000000\" PageHeight=\"500\"/>",
         w, h, false, 0, 0, 1},
        {"facing", "<DocumentPreference FacingPages=\"true\"/>", w, h, true, 0, 0, 1},
        {"facing capitalised", "<DocumentPreference FacingPages=\"True\"/>", w, h, false, 0, 0, 1},
        {"facing as 1", "<DocumentPreference FacingPages=\"1\"/>", w, h, false, 0, 0, 1},
        {"bleeds",
         "<DocumentPreference DocumentBleedTopOffset=\"-3\" DocumentBleedOutsideOrRightOffset=\"5000\"/>", w,
         h, false, 0, 1000, 1},
        {"margins alone keep the default bleed", "<MarginPreference ColumnCount=\"2.9\"/>", w, h, false, b, b,
         2},
        {"no columns", "<MarginPreference ColumnCount=\"0\"/>", w, h, false, b, b, 1},
        {"many columns", "<MarginPreference ColumnCount=\"100\"/>", w, h, false, b, b, 50},
        {"columns not a number", "<MarginPreference ColumnCount=\"two\"/>", w, h, false, b, b, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const layout::model::Setup setup = preferences_of(c.xml);
        EXPECT_DOUBLE_EQ(setup.width, c.width);
        EXPECT_DOUBLE_EQ(setup.height, c.height);
        EXPECT_EQ(setup.facing, c.facing);
        EXPECT_DOUBLE_EQ(setup.bleed.top, c.bleed_top);
        EXPECT_DOUBLE_EQ(setup.bleed.right, c.bleed_right);
        EXPECT_EQ(setup.columns, c.columns);
    }
}

TEST(IdmlPreferences, TheLastPartGivesTheWholeSetup) {
    const std::string first =
        testing::wrapped("Preferences",
                         "<DocumentPreference PageWidth=\"400\" PageHeight=\"600\" FacingPages=\"true\"/>"
                         "<MarginPreference Top=\"10\" ColumnGutter=\"30\"/>");
    const std::string second =
        testing::wrapped("Preferences", "<MarginPreference Top=\"20\" Bottom=\"-5\" ColumnCount=\"3\"/>");
    auto document = read_idml(testing::zip_of(
        {{"designmap.xml",
          testing::designmap("<idPkg:Preferences src=\"a.xml\"/><idPkg:Preferences src=\"b.xml\"/>")},
         {"a.xml", first},
         {"b.xml", second}}));
    ASSERT_TRUE(document);
    const layout::model::Setup& setup = document->setup;
    EXPECT_DOUBLE_EQ(setup.width, 595.276);
    EXPECT_FALSE(setup.facing);
    EXPECT_DOUBLE_EQ(setup.bleed.left, 8.504);
    EXPECT_DOUBLE_EQ(setup.margins.top, 20);
    EXPECT_DOUBLE_EQ(setup.margins.bottom, 0);
    EXPECT_DOUBLE_EQ(setup.margins.inside, 36);
    EXPECT_DOUBLE_EQ(setup.gutter, 12);
    EXPECT_EQ(setup.columns, 3);
}

// A PNG of the given size with an all-black picture, small however large it is.
std::vector<std::uint8_t> png_of(std::uint32_t width, std::uint32_t height) {
    auto be = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    auto chunk = [&](std::vector<std::uint8_t>& out, const char* kind,
                     const std::vector<std::uint8_t>& data) {
        be(out, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> body(kind, kind + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<std::uint8_t> header;
    be(header, width);
    be(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width + 1) * height, 0);
    std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packed_size = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(packed_size);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

struct PictureRead {
    std::optional<ImageFrame> frame;
    PictureAsset asset;
};

PictureRead picture_of(const std::string& rectangle_body, const geometry::Rect& frame_bounds = {}) {
    IdmlReadState state;
    state.document.next_id = 7;
    PictureRead out;
    auto tree = parse_idml_xml("<Rectangle>" + rectangle_body + "</Rectangle>");
    EXPECT_TRUE(tree);
    if (!tree) return out;
    out.frame = read_idml_picture(state, tree->root_element(), frame_bounds);
    if (!state.document.assets.empty()) out.asset = state.document.assets.back();
    return out;
}

std::string image(const std::string& attributes, const std::string& contents, const std::string& extra = {}) {
    return "<Image" + attributes + "><Properties>" + contents + extra + "</Properties></Image>";
}

std::string contents_of(const std::vector<std::uint8_t>& bytes) {
    return "<Contents>" + base::base64::encode(bytes) + "</Contents>";
}

TEST(IdmlPictures, PlacementNamesAndBytes) {
    const std::vector<std::uint8_t> wide = png_of(1000, 500);
    const std::string bounds = "<GraphicBounds Left=\"0\" Top=\"0\" Right=\"500\" Bottom=\"250\"/>";
    std::string split = base::base64::encode(wide);
    for (std::size_t at = 60; at < split.size(); at += 61) split.insert(at, "\n ");

    struct Case {
        const char* name;
        std::string body;
        geometry::Rect frame_bounds;
        std::string asset_name;
        std::optional<std::string> source;
        std::uint32_t width;
        ImageFit fit;
        geometry::Point offset;
        double scale;
    };
    const Case cases[] = {
        {"neither contents nor link",
         "<Image/>",
         {},
         "Picture",
         std::nullopt,
         0,
         ImageFit::FillProportionally,
         {0, 0},
         1},
        {"placed at half a point a pixel",
         image("", contents_of(wide), bounds),
         {},
         "Picture",
         std::nullopt,
         1000,
         ImageFit::Manual,
         {0, 0},
         0.5},
        {"moved by its own transform",
         image(" ItemTransform=\"1 0 0 1 20 10\"", contents_of(wide), bounds),
         {},
         "Picture",
         std::nullopt,
         1000,
         ImageFit::Manual,
         {20, 10},
         0.5},
        {"offset from the frame's corner",
         image(" ItemTransform=\"1 0 0 1 20 10\"", contents_of(wide), bounds),
         {5, 5, 100, 100},
         "Picture",
         std::nullopt,
         1000,
         ImageFit::Manual,
         {15, 5},
         0.5},
        {"contents over many lines",
         image("", "<Contents>" + split + "</Contents>", bounds),
         {},
         "Picture",
         std::nullopt,
         1000,
         ImageFit::Manual,
         {0, 0},
         0.5},
        {"link ending in a slash",
         "<Image><Link LinkResourceURI=\"file:/pictures/\"/></Image>",
         {},
         "",
         "file:/pictures/",
         0,
         ImageFit::FillProportionally,
         {0, 0},
         1},
        {"link without a slash",
         "<Image><Link LinkResourceURI=\"photo.jpg\"/></Image>",
         {},
         "photo.jpg",
         "photo.jpg",
         0,
         ImageFit::FillProportionally,
         {0, 0},
         1},
        {"link with a scheme and no folders, as our own files write a picture without a source",
         "<Image><Link LinkResourceURI=\"file:photo.jpg\"/></Image>",
         {},
         "photo.jpg",
         "file:photo.jpg",
         0,
         ImageFit::FillProportionally,
         {0, 0},
         1},
        {"link with folders",
         "<Image><Link LinkResourceURI=\"file:/a/b/photo.jpg\"/></Image>",
         {},
         "photo.jpg",
         "file:/a/b/photo.jpg",
         0,
         ImageFit::FillProportionally,
         {0, 0},
         1},
        {"a PDF that cannot be measured",
         "<PDF><Properties>" + contents_of({'%', 'P', 'D', 'F'}) + bounds + "</Properties></PDF>",
         {},
         "Picture",
         std::nullopt,
         0,
         ImageFit::FillProportionally,
         {0, 0},
         1},
        {"an Image before a PDF",
         "<PDF><Link LinkResourceURI=\"a.pdf\"/></PDF><Image><Link LinkResourceURI=\"b.png\"/></Image>",
         {},
         "b.png",
         "b.png",
         0,
         ImageFit::FillProportionally,
         {0, 0},
         1},
        {"contents that are no base64",
         image("", "<Contents>**</Contents>", bounds),
         {},
         "Picture",
         std::nullopt,
         0,
         ImageFit::FillProportionally,
         {0, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRead read = picture_of(c.body, c.frame_bounds);
        ASSERT_TRUE(read.frame);
        EXPECT_EQ(read.frame->asset, read.asset.id);
        EXPECT_EQ(read.asset.id, 7u);
        EXPECT_EQ(read.asset.name, c.asset_name);
        EXPECT_EQ(read.asset.source, c.source);
        EXPECT_EQ(read.asset.width, c.width);
        EXPECT_EQ(read.frame->fit, c.fit);
        EXPECT_DOUBLE_EQ(read.frame->offset.x, c.offset.x);
        EXPECT_DOUBLE_EQ(read.frame->offset.y, c.offset.y);
        EXPECT_DOUBLE_EQ(read.frame->scale, c.scale);
    }
    EXPECT_FALSE(picture_of("<EPSText/>").frame);
}

TEST(IdmlPictures, EmbeddedBytesUpTo64MiB) {
    constexpr std::size_t kLimit = 64u << 20;
    // Zero bytes in base64: "AAAA" for each three, the last one or two padded.
    for (const std::size_t size : {kLimit, kLimit + 1}) {
        SCOPED_TRACE(size);
        std::string text(size / 3 * 4, 'A');
        text += size % 3 == 1 ? "AA==" : "AAA=";
        const PictureRead read = picture_of(image("", "<Contents>" + text + "</Contents>"));
        EXPECT_EQ(read.asset.data->size(), size == kLimit ? kLimit : 0u);
    }
}

// The frame takes its id before its picture does.
TEST(IdmlPictures, AFrameDrawsItsIdBeforeItsPicture) {
    const std::string spread =
        "<Page GeometricBounds=\"0 0 100 100\"/><Rectangle><Image/></Rectangle><Oval/>";
    auto document = read_idml(testing::one_spread_package(spread, ""));
    ASSERT_TRUE(document);
    const auto& items = *document->pages.at(0).items;
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(document->assets.size(), 1u);
    EXPECT_EQ(document->assets[0].id, items[0].id + 1);
    EXPECT_EQ(items[1].id, items[0].id + 2);
}

// A picture frame of any outline, with its picture or waiting for one, comes back a picture frame of that
// outline in its place: an oval or polygon frame is no shape on the way back.
TEST(IdmlPictures, FramesOfEveryOutlineComeBackAsPictureFrames) {
    const layout::model::Path triangle{{geometry::MoveTo{{0, 0}}, geometry::LineTo{{40, 0}},
                                        geometry::LineTo{{20, 30}}, geometry::ClosePath{}}};
    const std::optional<Shape> outlines[] = {std::nullopt, Shape{Ellipse{}}, Shape{triangle}};
    for (const bool with_picture : {false, true}) {
        for (const auto& outline : outlines) {
            SCOPED_TRACE(::testing::Message() << with_picture << " " << (outline ? outline->index() : 9));
            Document document = default_styles(layout::model::Setup{});
            Item frame;
            frame.id = 10;
            frame.bounds = {0, 0, 40, 30};
            frame.transform = geometry::Affine::translate(50, 60);
            frame.frame_shape = outline;
            ImageFrame image;
            if (with_picture) {
                PictureAsset asset;
                asset.id = 11;
                asset.name = "dot.png";
                asset.width = asset.height = 2;
                asset.data = PictureBytes(png_of(2, 2));
                document.assets.push_back(asset);
                image.asset = asset.id;
            }
            frame.kind = image;
            document.next_id = 12;
            document.pages = layout::model::PageList(std::vector<Page>(1));
            document.pages.make_mut(0).items = ItemList(std::vector<Item>{frame});
            auto bytes = write_idml(document);
            ASSERT_TRUE(bytes);
            auto back = read_idml(std::move(*bytes));
            ASSERT_TRUE(back);
            const Item& item = back->pages.at(0).items->at(0);
            const auto* read = as_image_frame(item);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->asset.has_value(), with_picture);
            EXPECT_EQ(item.frame_shape.has_value(), outline.has_value());
            if (outline && item.frame_shape) {
                // A polygon comes back as the path of its outline.
                EXPECT_EQ(item.frame_shape->index(), std::holds_alternative<Ellipse>(*outline)
                                                         ? outline->index()
                                                         : Shape{layout::model::Path{}}.index());
            }
            EXPECT_TRUE(testing::same_page_boxes({{0, item.transform.apply(item.bounds)}},
                                                 {{0, frame.transform.apply(frame.bounds)}}));
        }
    }
}

// A frame's fit comes back with it, placed picture or empty frame, so it holds when the frame is
// resized; a picture placed by hand comes back placed by hand where it was.
TEST(IdmlPictures, FitsComeBack) {
    const ImageFit fits[] = {ImageFit::Manual, ImageFit::FillProportionally, ImageFit::FitProportionally,
                             ImageFit::Center, ImageFit::Stretch};
    for (const bool with_picture : {false, true}) {
        for (const ImageFit fit : fits) {
            SCOPED_TRACE(::testing::Message() << with_picture << " " << static_cast<int>(fit));
            Document document = default_styles(layout::model::Setup{});
            Item frame;
            frame.id = 10;
            frame.bounds = {0, 0, 40, 30};
            ImageFrame image{std::nullopt, fit, {3.0, 4.0}, 5.0};
            if (with_picture) {
                PictureAsset asset;
                asset.id = 11;
                asset.name = "dot.png";
                asset.width = asset.height = 2;
                asset.data = PictureBytes(png_of(2, 2));
                document.assets.push_back(asset);
                image.asset = asset.id;
            }
            frame.kind = image;
            document.next_id = 12;
            document.pages = layout::model::PageList(std::vector<Page>(1));
            document.pages.make_mut(0).items = ItemList(std::vector<Item>{frame});
            auto bytes = write_idml(document);
            ASSERT_TRUE(bytes);
            auto back = read_idml(std::move(*bytes));
            ASSERT_TRUE(back);
            const auto* read = as_image_frame(back->pages.at(0).items->at(0));
            ASSERT_TRUE(read);
            // An empty frame placed by hand has no placement to keep: it fills, as read frames do.
            EXPECT_EQ(read->fit,
                      !with_picture && fit == ImageFit::Manual ? ImageFit::FillProportionally : fit);
            if (with_picture && fit == ImageFit::Manual) {
                EXPECT_NEAR(read->offset.x, 3.0, 1e-9);
                EXPECT_NEAR(read->offset.y, 4.0, 1e-9);
                EXPECT_NEAR(read->scale, 5.0, 1e-9);
            }
        }
    }
}

}  // namespace
}  // namespace layout::idml
