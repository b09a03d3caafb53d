#include "pdf_engine/pdf_file.hpp"

#include <gtest/gtest.h>

#include "pdf_engine/tests/pdf_builder.hpp"

namespace pdf_engine {
namespace {

using testing::PdfBuilder;

std::string classic_with(const std::string& trailer) {
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog >>");
    return b.finish_classic(trailer);
}

TEST(OpenPdf, ClassicTableAndStartxrefSearch) {
    const std::string file = classic_with("/Root 1 0 R");
    const auto pdf = open_pdf(file);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->size, 2u);
    EXPECT_FALSE(pdf->newest_is_stream);
    EXPECT_TRUE(std::holds_alternative<Free>(pdf->xref.at(0)));
    EXPECT_EQ(std::get<InFile>(pdf->xref.at(1)).offset, file.find("1 0 obj"));

    EXPECT_FALSE(open_pdf(file + std::string(2048, ' ')));  // the keyword starts too far from the end
    EXPECT_TRUE(open_pdf(file + std::string(2000, ' ')));
    // The later keyword wins: here it names a bad offset.
    EXPECT_FALSE(open_pdf(file + "startxref\n999999\n%%EOF\n"));
}

TEST(OpenPdf, PrevChainRules) {
    const std::string base = classic_with("/Root 1 0 R");
    const std::uint64_t first_xref = base.find("xref");
    auto with_section = [&](const std::string& body, const std::string& trailer) {
        std::string file = base;
        const std::uint64_t at = file.size();
        file += body + "trailer\n<< " + trailer + " >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
        return std::pair{file, at};
    };
    // A newer table marking 1 free hides the older definition.
    auto [freed, freed_at] = with_section("xref\n1 1\n0000000000 00001 f \n",
                                          "/Size 2 /Root 1 0 R /Prev " + std::to_string(first_xref));
    const auto pdf = open_pdf(freed);
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(std::holds_alternative<Free>(pdf->xref.at(1)));
    EXPECT_EQ(pdf->startxref, freed_at);

    const std::string bad_prevs[] = {"/Prev 1 0 R", "/Prev 3.0", "/Prev 99999999", "/Prev -1"};
    for (const std::string& prev : bad_prevs) {
        EXPECT_FALSE(open_pdf(with_section("xref\n", "/Size 2 " + prev).first)) << prev;
    }
    // A section pointing at itself.
    std::string loop = base;
    const std::uint64_t at = loop.size();
    loop += "xref\ntrailer\n<< /Size 2 /Prev " + std::to_string(at) + " >>\nstartxref\n" +
            std::to_string(at) + "\n%%EOF\n";
    EXPECT_FALSE(open_pdf(loop));
    // An /XRefStm given as a reference is ignored; the newest trailer must carry /Size.
    EXPECT_TRUE(
        open_pdf(with_section("xref\n", "/Size 2 /XRefStm 4 0 R /Prev " + std::to_string(first_xref)).first));
    EXPECT_FALSE(open_pdf(with_section("xref\n", "/Prev " + std::to_string(first_xref)).first));
    // Entries may be separated by any blanks; a bad kind letter fails.
    EXPECT_FALSE(open_pdf(with_section("xref\n1 1\n0 0 x\n", "/Size 2").first));
    EXPECT_FALSE(open_pdf(with_section("xref\n4294967295 2\n0 0 n\n0 0 n\n", "/Size 2").first));
    EXPECT_TRUE(open_pdf(with_section("xref\n4294967295 1\n0 0 n\n", "/Size 2").first));
}

TEST(OpenPdf, ChainLengthIsBounded) {
    auto chain = [](int sections) {
        std::string file = "%PDF-1.4\n";
        std::uint64_t previous = 0;
        for (int i = 0; i < sections; ++i) {
            const std::uint64_t at = file.size();
            file += "xref\ntrailer\n<< /Size 1";
            if (i > 0) file += " /Prev " + std::to_string(previous);
            file += " >>\n";
            previous = at;
        }
        return file + "startxref\n" + std::to_string(previous) + "\n%%EOF\n";
    };
    EXPECT_TRUE(open_pdf(chain(1024)));
    EXPECT_FALSE(open_pdf(chain(1025)));
}

std::string xref_stream_file(const std::string& w, const std::string& index, const std::string& data,
                             int size) {
    std::string file = "%PDF-1.5\n";
    const std::uint64_t at = file.size();
    file += "7 0 obj\n<< /Type /XRef /Size " + std::to_string(size) + " /W " + w + index + " /Length " +
            std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n";
    return file + "startxref\n" + std::to_string(at) + "\n%%EOF\n";
}

TEST(OpenPdf, CrossReferenceStreams) {
    const std::string two(
        "\x01\x00\x09\x00"
        "\x02\x00\x05\x03",
        8);
    auto pdf = open_pdf(xref_stream_file("[1 2 1]", "", two, 2));
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->newest_is_stream);
    EXPECT_EQ(pdf->xref.at(0), XrefEntry(InFile{9, 0}));
    EXPECT_EQ(pdf->xref.at(1), XrefEntry(InStream{5, 3}));

    pdf = open_pdf(xref_stream_file("[0 2 1]", "", std::string("\x00\x09\x00", 3), 1));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->xref.at(0), XrefEntry(InFile{9, 0}));

    // Surplus whole entries and a partial one are ignored; type 3 is skipped.
    pdf = open_pdf(xref_stream_file("[1 2 1]", " /Index [4 1]",
                                    std::string("\x03\x00\x00\x00"
                                                "\x01\x00\x01\x00"
                                                "\x01",
                                                9),
                                    5));
    ASSERT_TRUE(pdf);
    EXPECT_FALSE(pdf->xref.contains(4));

    const std::string bad[][2] = {
        {"[1 2 9]", ""},
        {"[1 2]", ""},
        {"[0 0 0]", ""},
        {"[1 2 1]", " /Index [0 1 2]"},
        {"[1 2 1]", " /Index [0 3]"},
    };
    for (const auto& b : bad) EXPECT_FALSE(open_pdf(xref_stream_file(b[0], b[1], two, 2))) << b[0] << b[1];
    const std::string big_index("\x02\x00\x01\x01\x00\x00\x00\x00", 8);
    EXPECT_FALSE(open_pdf(xref_stream_file("[1 1 6]", "", big_index, 1)));
}

TEST(LoadObject, FromFileAndObjectStreams) {
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 3 0 R >>");
    b.object(2,
             testing::object_stream_body({{3, "<< /Type /Pages /Count 0 >>"}, {4, "[1 2 3]"}, {5, "5 0 R"}}));
    const std::string file =
        b.finish_stream(6, "/Root 1 0 R", {{3, {2, 0}}, {4, {2, 1}}, {5, {2, 2}}, {9, {2, 7}}});
    const auto pdf = open_pdf(file);
    ASSERT_TRUE(pdf);

    const auto catalog = load_object(*pdf, 1, 0);
    ASSERT_TRUE(catalog);
    EXPECT_TRUE(std::holds_alternative<std::string_view>(catalog->source));
    EXPECT_FALSE(load_object(*pdf, 1, 1));
    EXPECT_FALSE(load_object(*pdf, 3, 1));
    EXPECT_FALSE(load_object(*pdf, 9, 0));  // listed in the table but not in the stream's header

    const auto pages = load_object(*pdf, 3, 0);
    ASSERT_TRUE(pages);
    const auto array = load_object(*pdf, 4, 0);
    ASSERT_TRUE(array);
    EXPECT_EQ(pdf->object_streams.size(), 1u);
    EXPECT_EQ(std::get<std::shared_ptr<const std::string>>(pages->source),
              std::get<std::shared_ptr<const std::string>>(array->source));

    EXPECT_TRUE(resolve_dict(*pdf, Ref{3, 0}));
    EXPECT_FALSE(resolve_dict(*pdf, Ref{4, 0}));
    EXPECT_FALSE(resolve_dict(*pdf, Ref{5, 0}));  // a reference to a reference
    EXPECT_TRUE(resolve_dict(*pdf, std::get<Dict>(catalog->parsed_item.value)));
}

TEST(LoadObject, HeaderMustNameTheObject) {
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog >>");
    std::string file = b.finish_classic("/Root 1 0 R");
    file.replace(file.find("1 0 obj"), 7, "2 0 obj");
    const auto pdf = open_pdf(file);
    ASSERT_TRUE(pdf);
    EXPECT_FALSE(load_object(*pdf, 1, 0));
}

TEST(LoadObject, ObjectStreamHeaderRules) {
    auto stream_file = [](const std::string& header_and_data, const std::string& n) {
        const std::string packed = testing::deflate_bytes(header_and_data);
        PdfBuilder b;
        b.object(1, "<< /Type /Catalog >>");
        b.object(2, "<< /Type /ObjStm /N " + n + " /First 8 /Filter /FlateDecode /Length " +
                        std::to_string(packed.size()) + " >>\nstream\n" + packed + "\nendstream");
        return b.finish_stream(3, "/Root 1 0 R", {{9, {2, 0}}});
    };
    // Object 9 twice: the later offset wins.
    std::string file = stream_file("9 0 9 4 (a) (b)", "2");
    auto pdf = open_pdf(file);
    auto nine = load_object(*pdf, 9, 0);
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->parsed_item.value, Object(Str{"b"}));

    pdf = open_pdf(file = stream_file("9 0 9 4 (a) (b)", "-5"));
    EXPECT_FALSE(load_object(*pdf, 9, 0));
    EXPECT_TRUE(pdf->object_streams.contains(2));
}

}  // namespace
}  // namespace pdf_engine
