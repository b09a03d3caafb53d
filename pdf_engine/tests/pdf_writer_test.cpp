#include "pdf_engine/pdf_writer.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <zlib.h>

#include <regex>

#include "pdf_engine/font_embed.hpp"
#include "pdf_engine/tests/tool_runner.hpp"

namespace pdf_engine {
namespace {

std::string inflate(std::string_view packed) {
    std::string out(packed.size() * 20 + 1024, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   packed.size()) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// The body of object `number` (between "N 0 obj\n" and "\nendobj").
std::string object_text(const std::string& file, int number) {
    const std::string head = "\n" + std::to_string(number) + " 0 obj\n";
    const std::size_t start = file.find(head);
    if (start == std::string::npos) return {};
    const std::size_t body = start + head.size();
    return file.substr(body, file.find("\nendobj", body) - body);
}

// The decompressed data of the stream object `number`.
std::string stream_of(const std::string& file, int number) {
    const std::string body = object_text(file, number);
    const std::size_t start = body.find("\nstream\n") + 8;
    const std::string data = body.substr(start, body.rfind("\nendstream") - start);
    return body.find("/FlateDecode") != std::string::npos ? inflate(data) : data;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

PdfPage blank_page(double w, double h) {
    PdfPage page;
    page.width = w;
    page.height = h;
    page.bleed = {0, 0, w, h};
    page.extent = page.bleed;
    return page;
}

PdfPath rectangle(double x0, double y0, double x1, double y1) {
    using K = PathSegment::Kind;
    return {{K::MoveTo, {PdfPoint{x0, y0}}},
            {K::LineTo, {PdfPoint{x1, y0}}},
            {K::LineTo, {PdfPoint{x1, y1}}},
            {K::LineTo, {PdfPoint{x0, y1}}},
            {K::Close, {}}};
}

std::shared_ptr<const std::vector<std::uint8_t>> cmyk_profile(const char* space = "CMYK") {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(128, 0);
    std::copy_n(space, 4, bytes->begin() + 16);
    return bytes;
}

TEST(WritePdf, ChecksTheInputBeforeWriting) {
    struct Case {
        std::size_t pages;
        bool pdfx, date;
        std::shared_ptr<const std::vector<std::uint8_t>> profile;
        std::optional<PdfExportError> expected;
    };
    auto short_profile = std::make_shared<std::vector<std::uint8_t>>(100, 0);
    const Case cases[] = {
        {0, true, false, short_profile, PdfExportError::NoPages},
        {20001, false, false, nullptr, PdfExportError::TooManyPages},
        {20000, false, false, nullptr, std::nullopt},
        {1, true, false, short_profile, PdfExportError::NeedsDate},
        {1, true, true, short_profile, PdfExportError::NeedsCmykProfile},
        {1, true, true, cmyk_profile("RGB "), PdfExportError::NeedsCmykProfile},
        {1, true, true, cmyk_profile(), std::nullopt},
    };
    for (const Case& c : cases) {
        PdfWriteInput input;
        input.pages.assign(c.pages, blank_page(100, 100));
        if (c.date) input.date = PdfDate{2024, 3, 5, 7, 8, 9};
        if (c.pdfx) input.pdfx = PdfXSettings{"", c.profile};
        const auto written = write_pdf(input);
        if (c.expected) {
            ASSERT_FALSE(written.has_value()) << c.pages;
            EXPECT_EQ(written.error(), *c.expected) << c.pages;
        } else {
            EXPECT_TRUE(written.has_value()) << c.pages;
        }
    }
}

TEST(WritePdf, APlainPageHasItsTrimAsMediaAndFlipsTheContent) {
    PdfWriteInput input;
    input.pages.push_back(blank_page(200, 300));
    input.pages[0].nodes.push_back({FillNode{rectangle(10, 10, 50, 50), PdfColor{RgbColor{1, 0, 0}}}});
    const std::string file = write_pdf(input).value();
    EXPECT_TRUE(file.starts_with("%PDF-1.7\n%\x80\x80\x80\x80\n\n"));
    EXPECT_TRUE(file.ends_with("\n%%EOF"));
    // The content stream and the page come first, then the document objects.
    const std::string page = object_text(file, 4);
    EXPECT_NE(page.find("/MediaBox [0 0 200 300]"), std::string::npos) << page;
    EXPECT_NE(page.find("/TrimBox [0 0 200 300]"), std::string::npos);
    EXPECT_NE(page.find("/BleedBox [0 0 200 300]"), std::string::npos);
    EXPECT_NE(page.find("/Contents 5 0 R"), std::string::npos);
    EXPECT_LT(file.find("\n5 0 obj\n"), file.find("\n4 0 obj\n"));
    EXPECT_LT(file.find("\n4 0 obj\n"), file.find("\n2 0 obj\n"));
    EXPECT_LT(file.find("\n2 0 obj\n"), file.find("\n1 0 obj\n"));
    EXPECT_LT(file.find("\n1 0 obj\n"), file.find("\n3 0 obj\n"));
    const std::string content = stream_of(file, 5);
    EXPECT_TRUE(content.starts_with("1 0 0 -1 0 300 cm\nq\n1 0 0 rg\n10 10 m")) << content;
    EXPECT_EQ(object_text(file, 2), "<<\n  /Type /Pages\n  /Kids [4 0 R]\n  /Count 1\n>>");
}

TEST(WritePdf, BleedAndCropMarksWidenTheMediaBox) {
    PdfWriteInput input;
    PdfPage page = blank_page(100, 200);
    page.bleed = {-9, -9, 109, 209};
    page.extent = page.bleed;
    page.crop_marks = true;
    input.pages.push_back(page);
    const std::string file = write_pdf(input).value();
    // The crop marks' registration colour is a separation (4), so the page is 5 and its content 6.
    const std::string object = object_text(file, 5);
    EXPECT_NE(object.find("/MediaBox [0 0 160 260]"), std::string::npos) << object;
    EXPECT_NE(object.find("/TrimBox [30 30 130 230]"), std::string::npos);
    EXPECT_NE(object.find("/BleedBox [21 21 139 239]"), std::string::npos);
    const std::string content = stream_of(file, 6);
    EXPECT_TRUE(content.starts_with("1 0 0 -1 30 230 cm")) << content;
    // Eight registration lines of 18 points starting 12 points outside the trim edges.
    const std::string first =
        "q\n/CS0 CS\n1 SCN\n0.25 w\n-12 0 m\n-30 0 l\nS\nQ\nq\n/CS0 CS\n1 SCN\n0.25 w\n0 -12 m\n0 -30 l";
    EXPECT_NE(content.find(first), std::string::npos) << content;
    EXPECT_NE(content.find("112 200 m\n130 200 l"), std::string::npos);
    EXPECT_NE(content.find("100 212 m\n100 230 l"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = content.find("\nS\n", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 8u);
    EXPECT_NE(file.find("[/Separation /All /DeviceCMYK"), std::string::npos);
}

TEST(WritePdf, AnUnusedFontKeepsItsNumberAsAFreeEntry) {
    PdfWriteInput input;
    input.pages.push_back(blank_page(100, 100));
    input.fonts.resize(1);
    const std::string file = write_pdf(input).value();
    EXPECT_EQ(object_text(file, 4), "");  // reserved for the font, never written
    const std::size_t xref = file.find("\nxref\n0 ");
    ASSERT_NE(xref, std::string::npos);
    EXPECT_NE(file.find("\n0 8\n0000000004 65535 f\r\n", xref), std::string::npos) << file.substr(xref, 200);
    EXPECT_EQ(file.substr(xref + 10 + 4 * 20, 20), "0000000000 00000 f\r\n") << file.substr(xref, 200);
}

TEST(WritePdf, TextStringsOutsidePrintableAsciiAreUtf16) {
    PdfWriteInput input;
    input.pages.push_back(blank_page(100, 100));
    input.title = "Caf\xC3\xA9";
    input.language = "en-GB";
    const std::string file = write_pdf(input).value();
    EXPECT_NE(object_text(file, 3).find("/Title <FEFF00430061006600E9>"), std::string::npos);
    EXPECT_NE(object_text(file, 1).find("/Lang (en-GB)"), std::string::npos);
}

TEST(WritePdf, PdfxMarksTheFileAndLeavesOutLinks) {
    PdfWriteInput input;
    input.pages.push_back(blank_page(100, 100));
    input.pages[0].nodes.push_back({LinkNode{std::string("https://example.com"), {0, 0, 10, 10}}});
    input.date = PdfDate{2024, 3, 5, 7, 8, 9};
    input.pdfx = PdfXSettings{"", cmyk_profile()};
    input.title = "   ";
    const std::string file = write_pdf(input).value();
    EXPECT_TRUE(file.starts_with("%PDF-1.6\n"));
    EXPECT_EQ(file.find("/Annots"), std::string::npos);
    // Page 4, content 5, metadata 6, profile 7: no number went to the link.
    const std::string catalog = object_text(file, 1);
    EXPECT_TRUE(catalog.ends_with(
        "/OutputIntents [<<\n    /Type /OutputIntent\n    /S /GTS_PDFX\n    /OutputCondition ()\n"
        "    /OutputConditionIdentifier (Custom)\n    /Info ()\n    /DestOutputProfile 7 0 R\n  >>]\n>>"))
        << catalog;
    const std::string info = object_text(file, 3);
    EXPECT_NE(info.find("/Title (Untitled)"), std::string::npos);
    EXPECT_NE(info.find("/CreationDate (D:20240305070809Z)"), std::string::npos);
    EXPECT_TRUE(info.ends_with("/GTS_PDFXVersion (PDF/X-4)\n>>"));
    EXPECT_NE(
        stream_of(file, 6).find("<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion></rdf:Description>"),
        std::string::npos);
}

TEST(WritePdf, LinksKeepOnlyWebAndMailAddresses) {
    PdfWriteInput input;
    input.pages.push_back(blank_page(100, 100));
    for (const char* uri :
         {"https://example.com", "javascript:alert(1)", "MAILTO:a@b.example", "file:///etc"})
        input.pages[0].nodes.push_back({LinkNode{std::string(uri), {0, 0, 10, 10}}});
    input.pages[0].nodes.push_back({LinkNode{InternalTarget{0, 50}, {0, 0, 10, 10}}});
    input.pages[0].nodes.push_back({LinkNode{InternalTarget{3, 50}, {0, 0, 10, 10}}});
    const std::string file = write_pdf(input).value();
    EXPECT_NE(object_text(file, 4).find("/Annots [6 0 R 7 0 R 8 0 R 9 0 R]"), std::string::npos);
    EXPECT_NE(object_text(file, 6).find("/URI (https://example.com)"), std::string::npos);
    EXPECT_NE(object_text(file, 7).find("/URI (MAILTO:a@b.example)"), std::string::npos);
    EXPECT_NE(object_text(file, 8).find("/D [4 0 R /XYZ 0 50 0]"), std::string::npos);
    EXPECT_EQ(object_text(file, 9),
              "<<\n  /Type /Annot\n  /Subtype /Link\n  /Rect [0 90 10 100]\n  /Border [0 0 0]\n>>");
    EXPECT_EQ(file.find("javascript"), std::string::npos);
}

// Every kind of node and resource in one file, which qpdf must accept.
// A pattern ignores the content's "cm": a page's gradient carries the page's flip, one inside a form none,
// since the form is drawn under the flip already.
TEST(WritePdf, ShadingsOfAPageCarryItsFlip) {
    PdfWriteInput input;
    PdfPage page = blank_page(100, 200);
    page.bleed = {-9, -9, 109, 209};
    page.crop_marks = true;
    const std::vector<GradientStop> stops{{0, PdfColor{RgbColor{0, 0, 1}}},
                                          {1, PdfColor{RgbColor{1, 0.5f, 0}}}};
    page.nodes.push_back({FillNode{rectangle(0, 0, 100, 100), LinearPaint{stops, 0, 100, 0, 0}}});
    GroupNode group;
    group.opacity = 0.5f;
    group.children.push_back(
        {StrokeNode{rectangle(0, 100, 100, 200), {}, RadialPaint{stops, 50, 150, 50}, 4}});
    page.nodes.push_back({std::move(group)});
    input.pages.push_back(std::move(page));
    const std::string file = write_pdf(input).value();
    EXPECT_EQ(count_of(file, "/PatternType 2"), 2u);
    EXPECT_EQ(count_of(file, "/Matrix"), 1u) << file;
    EXPECT_NE(file.find("/Extend [true true]\n  >>\n  /Matrix [1 0 0 -1 30 230]\n>>"), std::string::npos)
        << file;
}

PdfWriteInput rich_input() {
    PdfWriteInput input;
    PdfPage page = blank_page(300, 200);
    page.bleed = {-5, -5, 305, 205};
    page.crop_marks = true;
    auto& nodes = page.nodes;
    nodes.push_back({FillNode{rectangle(0, 0, 100, 100), PdfColor{CmykColor{0, 1, 1, 0}}}});
    nodes.push_back({FillNode{
        rectangle(100, 0, 200, 100),
        LinearPaint{{{0, PdfColor{GrayColor{0}}}, {1, PdfColor{RgbColor{1, 0, 0}}}}, 100, 0, 200, 0}}});
    nodes.push_back({StrokeNode{rectangle(10, 110, 90, 190),
                                {4, 2},
                                PdfColor{SpotColor{"Deep Blue", {1, 0.5f, 0, 0}, 0.5f}},
                                2,
                                true}});
    GroupNode group;
    group.opacity = 0.5f;
    group.blend = layout::model::BlendMode::Multiply;
    group.clip = rectangle(200, 100, 300, 200);
    group.children.push_back({ImageNode{{100, 0, 0, 100, 200, 100}, 0}});
    nodes.push_back({std::move(group)});
    nodes.push_back({LinkNode{std::string("https://example.com/a b"), {0, 0, 50, 50}}});
    input.pages.push_back(std::move(page));
    input.pages.push_back(blank_page(300, 200));
    PdfImage image;
    image.kind = PdfImage::Kind::Rgb;
    image.width = 2;
    image.height = 2;
    image.data = std::make_shared<std::vector<std::uint8_t>>(12, 128);
    image.alpha = std::vector<std::uint8_t>{255, 0, 128, 255};
    input.images.push_back(image);
    input.title = "Fish & Chips";
    input.author = "A. Writer";
    input.creator = "Folvane";
    input.date = PdfDate{2024, 3, 5, 7, 8, 9};
    input.outline = {{"One", 0, 10, 1}, {"Two", 1, 20, 2}, {"Three", 1, 30, 1}};
    return input;
}

TEST(WritePdf, QpdfAcceptsAFileWithEveryResourceKind) {
    if (!testing::tool_available("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    PdfWriteInput input = rich_input();
    for (bool pdfx : {false, true}) {
        if (pdfx) input.pdfx = PdfXSettings{"Coated", cmyk_profile()};
        const auto file = write_pdf(input);
        ASSERT_TRUE(file.has_value());
        const auto path = testing::write_temp(pdfx ? "rich_x.pdf" : "rich.pdf", *file);
        const auto checked = testing::run_tool("qpdf --check '" + path.string() + "'");
        EXPECT_EQ(checked.status, 0) << checked.output;
        EXPECT_NE(checked.output.find("No syntax or stream encoding errors"), std::string::npos)
            << checked.output;
    }
}

// Forty pages sharing a font, graphics states, separations, shadings and forms in differing orders: the
// file is the same on one thread and on all, and each page's content is what writing the pages one
// after the other against one set of resources gives.
TEST(WritePdf, PagesWrittenOnThePoolAreNumberedInPageOrder) {
    PdfWriteInput input = rich_input();
    input.fonts.push_back(
        {text_engine::read_font_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 0, {}});
    const PdfPage rich = input.pages[0];
    input.pages.clear();
    for (int p = 0; p < 40; ++p) {
        PdfPage page = p % 3 == 0 ? blank_page(300, 200) : rich;
        GlyphRunNode run;
        run.size = 10;
        run.color = RgbColor{0, 0, 0};
        for (int g = 0; g < 5; ++g)
            run.add_glyph(static_cast<std::uint16_t>(68 + (p * 7 + g) % 26), g * 6.0f, 20,
                          std::string(1, static_cast<char>('a' + (p + g) % 26)));
        page.nodes.push_back({run});
        if (p % 4 == 1)
            page.nodes.push_back(
                {FillNode{rectangle(0, 0, 5, 5),
                          PdfColor{SpotColor{"Orange " + std::to_string(p % 3), {0, 0.5f, 1, 0}, 1}}}});
        if (p % 5 == 2)
            page.nodes.push_back({GroupNode{
                {PdfNode{run}}, std::nullopt, p % 2 ? 0.25f : 0.75f, layout::model::BlendMode::Normal}});
        input.pages.push_back(std::move(page));
    }
    const auto all = write_pdf(input);
    std::expected<std::string, PdfExportError> one;
    {
        const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        one = write_pdf(input);
    }
    ASSERT_TRUE(all.has_value() && one.has_value());
    EXPECT_TRUE(*all == *one);

    PdfResources serial;
    serial.fonts = &input.fonts;
    serial.picture_count = input.images.size();
    std::size_t at = 0;
    for (const PdfPage& page : input.pages) {
        std::string expected;
        ResourceUsage usage;
        std::vector<LinkRecord> links;
        write_page_content(serial, expected, usage, page.nodes, links);
        std::string marks;
        if (page.crop_marks) write_page_content(serial, marks, usage, crop_mark_nodes(page), links);
        at = all->find("/Contents ", at) + 10;
        const std::string content = stream_of(*all, std::stoi(all->substr(at)));
        EXPECT_NE(content.find(expected), std::string::npos) << content << "\n---\n" << expected;
    }
    EXPECT_NE(all->find("/BaseFont /" + subset_tag(serial.font_subsets.at(0).remapper) + "+"),
              std::string::npos);
    EXPECT_EQ(count_of(*all, "/Type /XObject\n  /Subtype /Form"), serial.forms.size());
    EXPECT_EQ(count_of(*all, "/ShadingType"), serial.shadings.size());
}

}  // namespace
}  // namespace pdf_engine
