#include "pdf_engine/font_embed.hpp"

#include <gtest/gtest.h>
#include <hb-ot.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <tuple>

#include "pdf_engine/font_cff.hpp"
#include "pdf_engine/font_tables.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_page_types.hpp"
#include "pdf_engine/pdf_syntax.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "text_engine/font_bytes.hpp"

namespace pdf_engine {
namespace {

using namespace std::string_literals;
using testing::run_tool;
using testing::tool_available;
using testing::write_temp;

const char* const dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const nimbus = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

FontProgram program(const std::string& path, std::vector<int> coords = {}) {
    return FontProgram{text_engine::read_font_bytes(path), 0, std::move(coords)};
}

// A variable TrueType font of one glyph "A" (gid 1): a 500-unit box advancing 600 at the default weight
// 400, both 300 units wider at weight 900.
const std::string& variable_font() {
    static const std::string path = [] {
        const auto file = write_temp("pin_test.ttf", "");
        const auto script = write_temp("make_pin_test.py", R"(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables.TupleVariation import TupleVariation
def box(w):
    p = TTGlyphPen(None)
    p.moveTo((0, 0)); p.lineTo((0, 700)); p.lineTo((w, 700)); p.lineTo((w, 0)); p.closePath()
    return p.glyph()
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "A"])
fb.setupCharacterMap({0x41: "A"})
fb.setupGlyf({".notdef": box(400), "A": box(500)})
fb.setupHorizontalMetrics({".notdef": (500, 0), "A": (600, 0)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "PinTest", "styleName": "Regular"})
fb.setupOS2()
fb.setupPost()
fb.setupFvar([("wght", 100, 400, 900, "Weight")], [])
wide = [(0, 0), (0, 0), (300, 0), (300, 0), (0, 0), (300, 0), (0, 0), (0, 0)]
fb.setupGvar({".notdef": [], "A": [TupleVariation({"wght": (0, 1.0, 1.0)}, wide)]})
fb.save(sys.argv[1])
)");
        const auto made = run_tool("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'");
        if (made.status != 0) ADD_FAILURE() << made.output;
        return file.string();
    }();
    return path;
}

// A glyph of a run as a test writes it: the characters it stands for, its place and its id.
struct Glyph {
    std::string text;
    float x = 0;
    float y = 0;
    std::uint16_t glyph = 0;
};

// Glyphs of `text` shaped with the font's own advances, at the run's origin.
std::vector<Glyph> shaped(const FontProgram& font, const std::string& text, float size) {
    const HbFace face = open_face(font);
    hb_font_t* hb = hb_font_create(face.get());
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = size / static_cast<float>(hb_face_get_upem(face.get()));
    std::vector<Glyph> glyphs;
    float x = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t start = info[i].cluster;
        const std::size_t end = i + 1 < count ? info[i + 1].cluster : text.size();
        glyphs.push_back(
            {text.substr(start, end - start), x, 0, static_cast<std::uint16_t>(info[i].codepoint)});
        x += pos[i].x_advance * scale;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(hb);
    return glyphs;
}

struct Export {
    std::vector<FontProgram> fonts;
    PdfResources resources;
    std::string content;
    ResourceUsage usage;

    explicit Export(std::vector<FontProgram> list) : fonts(std::move(list)) { resources.fonts = &fonts; }
    void run(const GlyphRunNode& node) { write_glyph_run(resources, content, usage, node); }
    // How often `what` appears in the content.
    std::size_t count(const std::string& what) const {
        std::size_t n = 0;
        for (std::size_t at = content.find(what); at != std::string::npos; at = content.find(what, at + 1))
            ++n;
        return n;
    }
};

GlyphRunNode run_of(const std::vector<Glyph>& glyphs, float size = 12) {
    GlyphRunNode node;
    for (const Glyph& g : glyphs) node.add_glyph(g.glyph, g.x, g.y, g.text);
    node.color = GrayColor{0};
    node.size = size;
    return node;
}

TEST(FontMetrics, ReadsTheTablesOfAFont) {
    Export e({program(dejavu), FontProgram{text_engine::font_bytes_from_memory({1, 2, 3}), 0, {}},
              FontProgram{text_engine::read_font_bytes(dejavu), 3, {}}});
    const FontMetrics& m = font_metrics(e.resources, 0);
    ASSERT_TRUE(m.usable);
    EXPECT_EQ(m.postscript_name, "DejaVuSans");
    EXPECT_EQ(m.units_per_em, 2048);
    EXPECT_FALSE(m.is_cff);
    EXPECT_EQ(m.weight, 400);
    EXPECT_GT(m.glyph_count, 1000u);
    EXPECT_EQ(m.advances.size(), m.glyph_count);
    EXPECT_GT(m.ascent, 0);
    EXPECT_LT(m.descent, 0);
    EXPECT_FALSE(font_metrics(e.resources, 1).usable);  // no font
    EXPECT_FALSE(font_metrics(e.resources, 2).usable);  // no such face
    EXPECT_FALSE(font_metrics(e.resources, 7).usable);  // beyond the list
    EXPECT_EQ(e.resources.font_metrics.size(), 3u);
}

// A name table of format 0 holding (platform, encoding, language, name id, bytes) records.
std::vector<std::uint8_t> name_table(
    const std::vector<std::tuple<int, int, int, int, std::string>>& records) {
    std::vector<std::uint8_t> out, strings;
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    };
    u16(0);
    u16(static_cast<std::uint32_t>(records.size()));
    u16(static_cast<std::uint32_t>(6 + 12 * records.size()));
    for (const auto& [platform, encoding, language, id, text] : records) {
        u16(platform), u16(encoding), u16(language), u16(id);
        u16(static_cast<std::uint32_t>(text.size())), u16(static_cast<std::uint32_t>(strings.size()));
        strings.insert(strings.end(), text.begin(), text.end());
    }
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

std::string utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{'\0', c};
    return out;
}

TEST(FontMetrics, PostScriptNames) {
    EXPECT_EQ(postscript_name(name_table({{3, 1, 0x409, 6, utf16("Sans Serif-Bold 2")}})), "SansSerif-Bold2");
    EXPECT_EQ(postscript_name({}), "Font");
    EXPECT_EQ(postscript_name(name_table({{3, 1, 0x409, 4, utf16("Full")}})), "Font");
    // US English wins over an earlier English Mac record; plain English over an undetermined one.
    EXPECT_EQ(postscript_name(name_table({{1, 0, 0, 6, "MacName"}, {3, 1, 0x409, 6, utf16("WinName")}})),
              "WinName");
    EXPECT_EQ(postscript_name(name_table({{0, 3, 0, 6, utf16("Uni")}, {1, 0, 0, 6, "Mac"}})), "Mac");
    EXPECT_EQ(postscript_name(name_table({{0, 3, 0, 6, utf16("Uni")}, {3, 1, 0x0009, 6, utf16("En")}})),
              "En");
    EXPECT_EQ(postscript_name(name_table({{3, 1, 0x407, 6, utf16("German")}, {0, 3, 0, 6, utf16("Uni")}})),
              "Uni");
    EXPECT_EQ(postscript_name(name_table({{3, 1, 0x409, 6, utf16(std::string(70, 'x'))}})),
              std::string(60, 'x'));
    EXPECT_EQ(postscript_name(name_table({{3, 5, 0x409, 6, utf16("Odd")}})), "Font");  // unknown encoding
}

TEST(GlyphRun, InvalidRunsWriteNothing) {
    Export e({program(dejavu), FontProgram{}});
    const auto glyphs = shaped(e.fonts[0], "Hi", 12);
    for (float size : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) e.run(run_of(glyphs, size));
    e.run(run_of({}));
    GlyphRunNode unusable = run_of(glyphs);
    unusable.font = 1;
    e.run(unusable);
    EXPECT_EQ(e.content, "");
    EXPECT_TRUE(e.usage.fonts.empty());
    EXPECT_TRUE(e.resources.font_subsets.empty());
}

TEST(GlyphRun, GlyphsAtTheirAdvancesNeedNoAdjustment) {
    Export e({program(dejavu)});
    // "A" and "V" placed at the font's own advances, without the kerning a shaper would apply.
    const std::uint16_t a = 36, v = 57;
    const float advance = font_metrics(e.resources, 0).advances.at(a) / 2048.0f * 10;
    std::vector<Glyph> glyphs{{"A", 0, 0, a}, {"V", advance, 0, v}};
    e.run(run_of(glyphs, 10));
    // Both glyphs in one string of their two-byte codes.
    EXPECT_EQ(e.content, "BT\n0 g\n/F0 1 Tf\n10 0 0 -10 0 0 Tm\n[(\0$\09)]TJ\nET"s);
    EXPECT_EQ(e.usage.fonts, std::vector<std::size_t>{0});
    const FontSubset& subset = e.resources.font_subsets.at(0);
    EXPECT_EQ(subset.remapper.old_ids(), (std::vector<std::uint16_t>{0, a, v}));
    EXPECT_EQ(subset.texts.at(a), "A");

    // One point to the right at size 10 is a hundred thousandths of an em.
    glyphs[1].x += 1;
    Export moved({program(dejavu)});
    moved.run(run_of(glyphs, 10));
    EXPECT_NE(moved.content.find("[(\0$)-100(\09)]TJ"s), std::string::npos) << moved.content;
}

// Where a reader puts each glyph of the text objects of `content` (y down, as the runs give it), with a
// text matrix that only scales by `size`: its position and id in shown order.
std::vector<std::pair<std::uint16_t, std::array<double, 2>>> placed_glyphs(const std::string& content,
                                                                           const FontMetrics& metrics,
                                                                           double size) {
    std::vector<std::pair<std::uint16_t, std::array<double, 2>>> out;
    std::vector<double> numbers;
    double e = 0, f = 0, leading = 0, pen = 0;
    bool in_array = false;
    for (std::size_t at = 0; at < content.size();) {
        const char c = content[at];
        if (c == ' ' || c == '\n' || c == '[') {
            in_array = in_array || c == '[';
            ++at;
        } else if (c == '(') {
            std::string bytes;
            for (++at; content[at] != ')'; ++at) {
                if (content[at] == '\\')
                    bytes += content[++at] == 'r' ? '\r' : content[at];
                else
                    bytes += content[at];
            }
            ++at;
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const auto glyph = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                                              static_cast<unsigned char>(bytes[i + 1]));
                out.push_back({glyph, {e + size * pen, f}});
                pen += metrics.advances.at(glyph) * (1000.0f / metrics.units_per_em) / 1000.0;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
            std::size_t used = 0;
            const double value = std::stod(content.substr(at), &used);
            at += used;
            if (in_array)
                pen -= value / 1000.0;
            else
                numbers.push_back(value);
        } else {
            std::string op;
            while (at < content.size() && content[at] != ' ' && content[at] != '\n') op += content[at++];
            if (op == "Tm") e = numbers[4], f = numbers[5];
            if (op == "TL") leading = numbers.back();
            if (op == "T*") f += size * leading;  // the matrix flips y
            if (op == "Td") e += size * numbers[0], f -= size * numbers[1];
            if (op == "Tm" || op == "T*" || op == "Td") pen = 0;
            if (op == "]TJ") in_array = false;
            numbers.clear();
        }
    }
    return out;
}

TEST(GlyphRun, RunsInARowShareATextObjectAndEveryGlyphLandsWithinAThousandthOfAPoint) {
    Export e({program(dejavu)});
    const FontMetrics& metrics = font_metrics(e.resources, 0);
    // Justified lines: a little extra after every glyph, 12 pt apart, the third indented.
    std::vector<PdfNode> nodes;
    for (int line = 0; line < 3; ++line) {
        std::vector<Glyph> glyphs;
        float x = line == 2 ? 20.0f : 10.0f;
        for (std::uint16_t g = 36; g < 36 + 40; ++g) {
            glyphs.push_back({"", x, 50.0f + 12.0f * line, g});
            x += metrics.advances.at(g) / 2048.0f * 10 + 0.1234567f * (g % 3);
        }
        nodes.push_back({run_of(glyphs, 10)});
    }
    std::vector<LinkRecord> links;
    write_page_content(e.resources, e.content, e.usage, nodes, links);
    EXPECT_EQ(e.count("BT"), 1u);
    EXPECT_EQ(e.count(" Tf"), 1u);
    EXPECT_EQ(e.count(" g\n"), 1u);
    EXPECT_EQ(e.count(" Tm"), 1u);
    EXPECT_NE(e.content.find("\n1.2 TL T*\n"), std::string::npos) << e.content;
    EXPECT_NE(e.content.find("\n1 -1.2 Td\n"), std::string::npos) << e.content;

    const auto placed = placed_glyphs(e.content, metrics, 10);
    std::size_t i = 0;
    for (const PdfNode& node : nodes) {
        for (const GlyphRecord& glyph : std::get<GlyphRunNode>(node.kind).glyphs) {
            ASSERT_LT(i, placed.size());
            EXPECT_EQ(placed[i].first, glyph.glyph);
            EXPECT_NEAR(placed[i].second[0], glyph.x, 0.0005 + 1e-6) << i;
            EXPECT_NEAR(placed[i].second[1], glyph.y, 0.0005 + 1e-6) << i;
            ++i;
        }
    }
    EXPECT_EQ(i, placed.size());
}

TEST(GlyphRun, BaselinesSplitSegments) {
    Export e({program(dejavu)});
    auto glyphs = shaped(e.fonts[0], "abc", 12);
    glyphs[0].y = 10;
    glyphs[1].y = 10.0005f;
    glyphs[2].y = 10.002f;
    GlyphRunNode node = run_of(glyphs);
    node.synthetic_bold = true;
    node.skew = 45;
    node.horizontal_scale = -1;  // not usable: 100 %
    e.run(node);
    // The second baseline is a move from the first.
    EXPECT_EQ(e.count(" Tm"), 1u);
    EXPECT_EQ(e.count(" Td") + e.count("T*"), 1u);
    EXPECT_EQ(e.count("]TJ"), 2u);
    // A 45 degree slant puts the size into the third matrix value.
    EXPECT_EQ(e.content.substr(0, 37), "BT\n0 g\n0 G\n0.36 w\n2 Tr\n/F0 1 Tf\n12 0 ");
    EXPECT_NEAR(std::stod(e.content.substr(37)), 12.0, 1e-4);
}

// Invisible text switches to render mode 3 and back, and strokes nothing even in a synthetic bold font.
TEST(GlyphRun, InvisibleTextIsWrittenInRenderMode3) {
    Export e({program(dejavu)});
    GlyphRunNode hidden = run_of(shaped(e.fonts[0], "ab", 12));
    hidden.invisible = true;
    hidden.synthetic_bold = true;
    GlyphRunNode bold = run_of(shaped(e.fonts[0], "c", 12));
    bold.synthetic_bold = true;
    std::vector<LinkRecord> links;
    write_page_content(e.resources, e.content, e.usage,
                       {PdfNode{hidden}, PdfNode{bold}, PdfNode{run_of(shaped(e.fonts[0], "d", 12))}}, links);
    std::vector<std::string> modes;
    for (std::size_t at = e.content.find(" Tr"); at != std::string::npos; at = e.content.find(" Tr", at + 1))
        modes.push_back(e.content.substr(at - 1, 4));
    EXPECT_EQ(modes, (std::vector<std::string>{"3 Tr", "2 Tr", "0 Tr"})) << e.content;
    EXPECT_EQ(e.count(" w\n"), 1u);  // the stroke width only for the drawn bold run
}

TEST(GlyphRun, RunsInsideFormsNameTheirFontInTheFormsUsage) {
    Export e({program(dejavu)});
    GroupNode faded{
        {PdfNode{run_of({{"A", 0, 0, 36}})}}, std::nullopt, 0.5f, layout::model::BlendMode::Normal};
    std::vector<LinkRecord> links;
    write_page_content(e.resources, e.content, e.usage, {PdfNode{faded}}, links);
    EXPECT_TRUE(e.usage.fonts.empty());
    ASSERT_EQ(e.resources.forms.size(), 1u);
    EXPECT_EQ(e.resources.forms[0].usage.fonts, std::vector<std::size_t>{0});
    EXPECT_NE(e.resources.forms[0].content.find("/F0 1 Tf"), std::string::npos);
}

TEST(GlyphRun, TextsAreTakenFromTheFirstNonEmptyCluster) {
    Export e({program(dejavu)});
    e.run(run_of({{"", 0, 0, 36}, {"fi", 5, 0, 37}}));
    e.run(run_of({{"A", 0, 0, 36}, {"x", 5, 0, 37}}));
    const FontSubset& subset = e.resources.font_subsets.at(0);
    EXPECT_EQ(subset.texts.at(36), "A");
    EXPECT_EQ(subset.texts.at(37), "fi");
    EXPECT_NE(to_unicode_cmap(subset).find("<0025> <00660069>\n"), std::string::npos);
}

TEST(ToUnicode, BlocksOfAHundredAndSurrogates) {
    FontSubset subset;
    for (std::uint16_t g = 1; g <= 150; ++g) subset.texts[g] = "a";
    subset.texts[151] = "\xF0\x9F\x98\x80";  // U+1F600
    const std::string cmap = to_unicode_cmap(subset);
    EXPECT_NE(cmap.find("endcodespacerange\n100 beginbfchar\n<0001> <0061>\n"), std::string::npos);
    EXPECT_NE(cmap.find("<0064> <0061>\nendbfchar\n51 beginbfchar\n<0065> <0061>\n"), std::string::npos);
    EXPECT_NE(cmap.find("<0097> <D83DDE00>\nendbfchar\nendcmap\n"), std::string::npos);
    EXPECT_EQ(cmap.substr(cmap.size() - 19), "%%EndResource\n%%EOF");
}

TEST(SubsetTag, SixLettersFixedByTheGlyphsAndTheirOrder) {
    GlyphRemapper one, same, other;
    for (std::uint16_t g : {0, 5, 9}) one.map(g), same.map(g);
    for (std::uint16_t g : {0, 9, 5}) other.map(g);
    EXPECT_EQ(one.map(5), 1);
    EXPECT_EQ(subset_tag(one), subset_tag(same));
    EXPECT_NE(subset_tag(one), subset_tag(other));
    const std::string tag = subset_tag(one);
    ASSERT_EQ(tag.size(), 6u);
    for (char c : tag) EXPECT_TRUE(c >= 'A' && c <= 'Z');
}

// A one-page PDF showing `text` in each font, built around the embedded fonts.
std::string pdf_with_text(Export& e, const std::string& text) {
    for (std::size_t i = 0; i < e.fonts.size(); ++i) {
        GlyphRunNode node = run_of(shaped(e.fonts[i], text, 24), 24);
        node.font = i;
        node.transform = {1, 0, 0, 1, 50, 100.0 + 50.0 * static_cast<double>(i)};
        e.run(node);
    }
    PdfObjectWriter w;
    w.bytes() += "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    w.start_numbers(5);
    std::vector<std::int32_t> font_numbers;
    for (std::size_t i = 0; i < e.fonts.size(); ++i) font_numbers.push_back(w.allocate());
    w.begin_object(1)
        .begin_dict()
        .key("Type")
        .name("Catalog")
        .key("Pages")
        .reference(2)
        .end_dict()
        .end_object();
    w.begin_object(2)
        .begin_dict()
        .key("Type")
        .name("Pages")
        .key("Kids")
        .begin_array()
        .reference(3)
        .end_array();
    w.key("Count").integer(1).end_dict().end_object();
    w.begin_object(3).begin_dict().key("Type").name("Page").key("Parent").reference(2);
    w.key("MediaBox").begin_array().numbers({0, 0, 400, 300}).end_array().key("Contents").reference(4);
    w.key("Resources").begin_dict().key("Font").begin_dict();
    for (std::size_t i = 0; i < font_numbers.size(); ++i)
        w.key("F" + std::to_string(i)).reference(font_numbers[i]);
    w.end_dict().end_dict().end_dict().end_object();
    const std::string content = "1 0 0 -1 0 300 cm\n" + e.content;
    w.begin_object(4).begin_stream(content.size()).end_stream(content);
    w.end_object();
    EXPECT_TRUE(embed_fonts(e.resources, w, font_numbers));
    const std::size_t xref = w.bytes().size();
    const auto& offsets = w.offsets();
    std::string& out = w.bytes();
    out += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f\r\n";
    for (std::size_t n = 1; n < offsets.size(); ++n) {
        char line[32];
        std::snprintf(line, sizeof line, "%010llu 00000 n\r\n", static_cast<unsigned long long>(offsets[n]));
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// A damaged CFF is refused without reading outside it: here the top DICT INDEX lists its first object as
// running past the INDEX's own end.
TEST(CffCharset, ObjectsOutsideTheirIndexAreRefused) {
    const std::vector<std::uint8_t> cff = {
        1, 0, 4, 1,                 // header, offsets of one byte
        0, 1, 1, 1, 2,   'A',       // name INDEX: one name
        0, 2, 1, 1, 200, 2,   0x1E  // top DICT INDEX: two objects, the first ending at 200
    };
    EXPECT_FALSE(cff_glyph_cids(cff).has_value());
}

TEST(FontEmbedding, SubsetFontsPassTheTools) {
    if (!tool_available("qpdf") || !tool_available("pdffonts") || !tool_available("pdftotext"))
        GTEST_SKIP() << "qpdf and poppler-utils are needed";
    std::vector<FontProgram> fonts{program(dejavu)};
    const bool with_cff = std::filesystem::exists(nimbus);
    if (with_cff) fonts.push_back(program(nimbus));
    Export e(fonts);
    const auto path = write_temp("embedded.pdf", pdf_with_text(e, "Hello PDF"));

    const auto check = run_tool("qpdf --check '" + path.string() + "'");
    EXPECT_EQ(check.status, 0) << check.output;
    const auto listed = run_tool("pdffonts '" + path.string() + "'");
    EXPECT_EQ(listed.status, 0) << listed.output;
    const std::string tag = subset_tag(e.resources.font_subsets.at(0).remapper);
    EXPECT_NE(listed.output.find(tag + "+DejaVuSans"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos)
        << listed.output;
    if (with_cff) {
        EXPECT_NE(listed.output.find("+NimbusSans-Regular"), std::string::npos) << listed.output;
        EXPECT_NE(listed.output.find("CID Type 0C (OT)  Identity-H       yes yes yes"), std::string::npos)
            << listed.output;
    }
    const auto text = run_tool("pdftotext '" + path.string() + "' -");
    EXPECT_NE(text.output.find("Hello PDF"), std::string::npos) << text.output;
}

// A font of colour bitmaps goes in with empty outlines and without its bitmaps, and its glyphs still
// give their characters, a sequence of several for one glyph.
TEST(FontEmbedding, ABitmapFontIsEmbeddedForItsText) {
    const char* const emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    if (!std::filesystem::exists(emoji) || !tool_available("qpdf") || !tool_available("pdffonts") ||
        !tool_available("pdftotext"))
        GTEST_SKIP() << "needs Noto Color Emoji, qpdf and poppler-utils";
    Export e({program(emoji)});
    const std::string text =
        "\xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // grinning face, thumbs up + skin tone
    const auto path = write_temp("bitmap_font.pdf", pdf_with_text(e, text));
    const auto check = run_tool("qpdf --check '" + path.string() + "'");
    EXPECT_EQ(check.status, 0) << check.output;
    const auto listed = run_tool("pdffonts '" + path.string() + "'");
    EXPECT_NE(listed.output.find("+NotoColorEmoji"), std::string::npos) << listed.output;
    EXPECT_LT(std::filesystem::file_size(path), 64u * 1024u);  // the font's bitmaps take megabytes
    const auto read = run_tool("pdftotext '" + path.string() + "' -");
    EXPECT_NE(read.output.find(text), std::string::npos) << read.output;
}

TEST(FontEmbedding, CidKeyedCffFontKeepsItsGlyphs) {
    const char* const cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(cjk) || !tool_available("pdftotext")) GTEST_SKIP() << "needs Noto CJK";
    Export e({program(cjk)});
    const auto path = write_temp("cid_keyed.pdf", pdf_with_text(e, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"));
    const auto listed = run_tool("pdffonts '" + path.string() + "'");
    EXPECT_NE(listed.output.find("+NotoSansCJKjp-Regular"), std::string::npos) << listed.output;
    const auto text = run_tool("pdftotext '" + path.string() + "' -");
    EXPECT_NE(text.output.find("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"), std::string::npos) << text.output;
}

TEST(FontEmbedding, FontObjectsAndFailures) {
    Export e({program(dejavu)});
    e.run(run_of(shaped(e.fonts[0], "A", 12)));
    PdfObjectWriter w;
    w.start_numbers(10);
    const std::int32_t reserved = 3;
    ASSERT_TRUE(embed_fonts(e.resources, w, std::vector<std::int32_t>{reserved}));
    const std::string& out = w.bytes();
    EXPECT_EQ(out.find("3 0 obj\n<<\n  /Type /Font\n  /Subtype /Type0\n  /BaseFont /"), 0u);
    EXPECT_NE(out.find("/DescendantFonts [10 0 R]\n  /ToUnicode 13 0 R"), std::string::npos);
    EXPECT_NE(out.find("/CIDToGIDMap /Identity\n  /W [0 [600.09766] 36 [684.08203]]"), std::string::npos)
        << out;
    EXPECT_NE(out.find("/Flags 4\n"), std::string::npos);
    EXPECT_NE(out.find("/StemV 95.4\n  /FontFile2 12 0 R"), std::string::npos);
    EXPECT_NE(out.find("/Length1 "), std::string::npos);

    // A used font whose bytes are no font cannot be embedded.
    Export broken({FontProgram{text_engine::font_bytes_from_memory({1, 2, 3}), 0, {}}});
    broken.resources.font_subsets[0].remapper.map(0);
    PdfObjectWriter other;
    EXPECT_EQ(embed_fonts(broken.resources, other, std::vector<std::int32_t>{1}).error(),
              PdfExportError::FontNotEmbedded);
}

TEST(FontEmbedding, VariableInstanceIsPinned) {
    const HbFace plain = open_face(program(variable_font()));
    ASSERT_TRUE(plain);
    ASSERT_EQ(hb_ot_var_get_axis_count(plain.get()), 1u);
    struct Case {
        std::vector<int> coords;
        float advance;
        int width;
    };
    for (const Case& c : std::vector<Case>{{{}, 600, 500}, {{16384}, 900, 800}, {{8192}, 750, 650}}) {
        Export e({program(variable_font(), c.coords)});
        EXPECT_FLOAT_EQ(font_metrics(e.resources, 0).advances.at(1), c.advance);
        GlyphRemapper remapper;
        remapper.map(0);
        remapper.map(1);
        const auto bytes = subset_font(e.fonts[0], remapper);
        ASSERT_TRUE(bytes);
        hb_blob_t* blob = hb_blob_create(bytes->data(), static_cast<unsigned>(bytes->size()),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* face = hb_face_create(blob, 0);
        hb_font_t* font = hb_font_create(face);
        hb_glyph_extents_t extents{};
        ASSERT_TRUE(hb_font_get_glyph_extents(font, 1, &extents));
        EXPECT_EQ(extents.width, c.width);
        EXPECT_EQ(hb_font_get_glyph_h_advance(font, 1), static_cast<int>(c.advance));
        EXPECT_EQ(hb_ot_var_get_axis_count(face), 0u);  // an instance, not a variable font
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
}

// A CID-keyed CFF table of three glyphs whose charset is the given bytes (format byte first).
std::vector<std::uint8_t> cid_cff(const std::vector<std::uint8_t>& charset) {
    std::vector<std::uint8_t> out = {1, 0, 4, 1, 0, 1, 1, 1, 2, 'A'};  // header, name INDEX
    // Top DICT: ROS (three SIDs), charset and CharStrings offsets as 2-byte integers (op 28).
    std::vector<std::uint8_t> dict = {139, 139, 139, 12, 30, 28, 0, 0, 15, 28, 0, 0, 17};
    out.insert(out.end(), {0, 1, 1, 1, static_cast<std::uint8_t>(dict.size() + 1)});
    const std::size_t dict_at = out.size();
    out.insert(out.end(), dict.begin(), dict.end());
    const std::size_t charset_at = out.size();
    out.insert(out.end(), charset.begin(), charset.end());
    const std::size_t strings_at = out.size();
    out.insert(out.end(), {0, 3, 1, 1, 2, 3, 4, 14, 14, 14});
    out[dict_at + 6] = static_cast<std::uint8_t>(charset_at >> 8);
    out[dict_at + 7] = static_cast<std::uint8_t>(charset_at);
    out[dict_at + 10] = static_cast<std::uint8_t>(strings_at >> 8);
    out[dict_at + 11] = static_cast<std::uint8_t>(strings_at);
    return out;
}

TEST(CffCharset, CidsOfCidKeyedTables) {
    EXPECT_EQ(cff_glyph_cids(cid_cff({0, 0, 5, 0, 9})), (std::vector<std::uint16_t>{0, 5, 9}));
    EXPECT_EQ(cff_glyph_cids(cid_cff({2, 0, 1, 0, 1})), (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(cff_glyph_cids(cid_cff({1, 0, 7, 1})), (std::vector<std::uint16_t>{0, 7, 8}));
    EXPECT_FALSE(cff_glyph_cids(cid_cff({3})));
    auto cut = cid_cff({0, 0, 5, 0, 9});
    cut.resize(20);
    EXPECT_FALSE(cff_glyph_cids(cut));
    // A name-keyed table has no ROS.
    const HbFace nimbus_face = open_face(program(nimbus));
    if (nimbus_face) {
        EXPECT_FALSE(cff_glyph_cids(FontTable(nimbus_face.get(), HB_TAG('C', 'F', 'F', ' ')).bytes));
    }
}

}  // namespace
}  // namespace pdf_engine
