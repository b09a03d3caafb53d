#include <gtest/gtest.h>
#include <sodium.h>

#include "pdf_engine/pdf_metadata.hpp"
#include "pdf_engine/pdf_outline.hpp"
#include "pdf_engine/pdf_resources.hpp"

namespace pdf_engine {
namespace {

TEST(Outline, LevelsNeverJumpMoreThanOneDeeper) {
    using Levels = std::vector<std::uint8_t>;
    const std::pair<Levels, Levels> cases[] = {
        {{1, 5}, {1, 2}}, {{3, 3}, {1, 2}}, {{2, 2, 3, 1}, {1, 2, 3, 1}}, {{0, 0, 2}, {1, 1, 2}}, {{}, {}},
    };
    for (const auto& [given, expected] : cases) EXPECT_EQ(normalise_levels(given), expected);
}

TEST(Outline, ChildrenFollowTheNearestShallowerEntry) {
    const std::vector<std::uint8_t> levels{1, 1, 2, 1};
    EXPECT_EQ(outline_children(levels, std::nullopt), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(outline_children(levels, 1), (std::vector<std::size_t>{2}));
    EXPECT_TRUE(outline_children(levels, 0).empty());
}

TEST(Outline, ItemsLinkTheirSiblingsAndStartClosed) {
    PdfObjectWriter writer;
    writer.start_numbers(10);
    const PageTargets targets{{4}, {842}};
    const std::vector<OutlineEntry> entries{
        {"A", 0, 100, 1}, {"B", 0, 0, 1}, {"C", 0, 0, 2}, {"D", 0, 0, 1}, {"gone", 1, 0, 1}};
    ASSERT_EQ(write_outline(writer, entries, targets), 10);
    const std::string& out = writer.bytes();
    EXPECT_NE(out.find("10 0 obj\n<<\n  /Type /Outlines\n  /First 11 0 R\n  /Last 14 0 R\n  /Count 3\n>>"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find(
            "11 0 obj\n<<\n  /Title (A)\n  /Parent 10 0 R\n  /Next 12 0 R\n  /Dest [4 0 R /XYZ 0 742 0]"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find(
            "/Title (B)\n  /Parent 10 0 R\n  /Prev 11 0 R\n  /Next 14 0 R\n  /First 13 0 R\n  /Last 13 0 R\n"
            "  /Count -1\n"),
        std::string::npos);
    EXPECT_EQ(out.find("gone"), std::string::npos);

    PdfObjectWriter none;
    EXPECT_EQ(write_outline(none, {{"x", 1, 0, 1}}, targets), std::nullopt);
    EXPECT_TRUE(none.bytes().empty());
}

TEST(Metadata, TheIdentifierHashesTheFirst4096BytesOfEachPage) {
    const std::string a = std::string(4096, 'a') + "tail one", b = std::string(4096, 'a') + "tail two";
    EXPECT_EQ(document_identifier({a, "x"}), document_identifier({b, "x"}));
    std::array<unsigned char, 32> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>("q\nQ"), 3);
    const DocumentId id = document_identifier({"q\nQ", ""});
    EXPECT_TRUE(std::equal(id.begin(), id.end(), digest.begin()));
    const std::string text = identifier_text(id);
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[8], '-');
    EXPECT_EQ(text[23], '-');
}

TEST(Metadata, DatesAndEscapes) {
    EXPECT_EQ(pdf_date_string({2024, 3, 5, 7, 8, 9}), "D:20240305070809Z");
    EXPECT_EQ(pdf_date_string({2024, 0, 40, 30, 61, 75}), "D:20240131235959Z");
    EXPECT_EQ(xmp_date_string({2024, 3, 5, 7, 8, 9}), "2024-03-05T07:08:09Z");
    EXPECT_EQ(xmp_escape("Fish & Chips <2>\t\"it's\"\r\n\xC2\x85\xC3\xA9"),
              "Fish &amp; Chips &lt;2&gt;&quot;it's&quot;\n\xC3\xA9");
    EXPECT_EQ(effective_title("   ", true), "Untitled");
    EXPECT_EQ(effective_title("   ", false), "   ");
    EXPECT_EQ(effective_title(" a ", true), " a ");
}

TEST(Metadata, ThePacketAndTheDictionaryLeaveOutWhatIsEmpty) {
    const DocumentId id{};
    const std::string packet = xmp_packet({"", "", "", std::nullopt, false}, id);
    EXPECT_TRUE(packet.starts_with("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"));
    EXPECT_TRUE(packet.ends_with("</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>"));
    EXPECT_EQ(packet.find("dc:title"), std::string::npos);
    EXPECT_NE(packet.find("<dc:creator><rdf:Seq><rdf:li></rdf:li></rdf:Seq></dc:creator>"),
              std::string::npos);
    EXPECT_NE(packet.find("<xmp:CreatorTool></xmp:CreatorTool><pdf:Producer></pdf:Producer>"),
              std::string::npos);
    EXPECT_NE(packet.find("<xmpMM:DocumentID>uuid:00000000-0000-0000-0000-000000000000</xmpMM:DocumentID>"),
              std::string::npos);
    EXPECT_EQ(packet.find("CreateDate"), std::string::npos);

    PdfObjectWriter writer;
    write_info_dict(writer, {"", "", "", std::nullopt, false});
    EXPECT_EQ(writer.bytes(), "<<\n  /Trapped /False\n>>");
}

TEST(Resources, NamesAndOrder) {
    EXPECT_EQ(colorant_name("Deep Blue 2", 0), "DeepBlue2");
    EXPECT_EQ(colorant_name(std::string(70, 'a'), 0), std::string(60, 'a'));
    EXPECT_EQ(colorant_name("\xC3\xA9\xC3\xA9", 3), "Spot3");
    EXPECT_EQ(colorant_name("a#b/c", 0), "abc");
    EXPECT_EQ(blend_mode_name(layout::model::BlendMode::SoftLight), "SoftLight");
    EXPECT_EQ(blend_mode_name(layout::model::BlendMode::HardLight), "HardLight");

    ResourceNumbers numbers;
    numbers.fonts = {10, 11, 12};
    numbers.images = {{20, 21}};
    numbers.forms = {30};
    ResourceUsage usage;
    usage.fonts = {2, 0, 7};  // 7 has no number
    usage.images = {0};
    usage.forms = {0};
    PdfObjectWriter writer;
    write_resource_dict(writer, usage, numbers);
    EXPECT_EQ(writer.bytes(),
              "<<\n  /Font <<\n    /F2 12 0 R\n    /F0 10 0 R\n  >>\n  /XObject <<\n    /Im0 20 0 R\n"
              "    /Fm0 30 0 R\n  >>\n>>");
    PdfObjectWriter empty;
    write_resource_dict(empty, {}, numbers);
    EXPECT_EQ(empty.bytes(), "<<\n>>");
}

TEST(ObjectWriter, NamesEscapeDelimitersAndTextStringsUseUtf16) {
    std::string name;
    write_name(name, "A b#(/)\x80");
    EXPECT_EQ(name, "A#20b#23#28#2F#29#80");
    PdfObjectWriter writer;
    writer.begin_array().text_string("\xF0\x9F\x98\x80").name("N").number(0.5).integer(-3).end_array();
    EXPECT_EQ(writer.bytes(), "[<FEFFD83DDE00> /N 0.5 -3]");
}

}  // namespace
}  // namespace pdf_engine
