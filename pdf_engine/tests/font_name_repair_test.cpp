#include "pdf_engine/font_name_repair.hpp"

#include <gtest/gtest.h>

#include "pdf_engine/pdf_file.hpp"
#include "pdf_engine/tests/pdf_builder.hpp"
#include "pdf_engine/tests/tool_runner.hpp"

namespace pdf_engine {
namespace {

using testing::PdfBuilder;

// Font objects from number 10 on, each given as (subtype, base font, embedded, encoding or empty).
struct FontCase {
    std::string subtype;
    std::string base_font;
    bool embedded;
    std::string encoding;
};

std::string file_with_fonts(const std::vector<FontCase>& fonts, bool stream_xref = false) {
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.object(3, "<< /Type /FontDescriptor /FontFile3 4 0 R >>");
    b.object(4, "<< /Length 0 >>\nstream\n\nendstream");
    b.object(5, "<< /Type /FontDescriptor >>");
    std::uint32_t n = 10;
    for (const FontCase& font : fonts) {
        std::string body = "<< /Type /Font /Subtype /" + font.subtype + " /BaseFont /" + font.base_font;
        if (font.subtype == "Type0") {
            body += std::string(" /DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /FontDescriptor ") +
                    (font.embedded ? "3" : "5") + " 0 R >>]";
        } else {
            body += std::string(" /FontDescriptor ") + (font.embedded ? "3" : "5") + " 0 R";
        }
        if (!font.encoding.empty()) body += " /Encoding " + font.encoding;
        b.object(n++, body + " >>");
    }
    return stream_xref ? b.finish_stream(n, "/Root 1 0 R") : b.finish_classic("/Root 1 0 R");
}

// The BaseFont names of objects 10 on, after repair.
std::vector<std::string> names_after(const std::string& bytes, std::size_t count) {
    const auto repaired = repair_font_names(bytes);
    const std::string& result = repaired ? *repaired : bytes;
    const auto file = open_pdf(result);
    std::vector<std::string> names;
    for (std::uint32_t n = 10; n < 10 + count; ++n) {
        const auto object = load_object(*file, n, 0);
        const auto& dict = std::get<Dict>(object->parsed_item.value);
        names.push_back(std::get<Name>(dict_get(dict.entries, "BaseFont")->value).bytes);
    }
    return names;
}

TEST(FontNameRepair, EmbeddedDuplicatesGetNumberedNames) {
    struct Case {
        std::vector<FontCase> fonts;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{{"Type1", "ABCDEF+Minion", true, ""},
          {"Type1", "GHIJKL+Minion", true, ""},
          {"MMType1", "Minion", true, ""}},
         {"ABCDEF+Minion", "Minion,S2", "Minion,S3"}},
        {{{"Type1", "Minion", true, ""}, {"Type1", "Minion,S2", true, ""}, {"Type1", "Minion", true, ""}},
         {"Minion", "Minion,S2", "Minion,S3"}},
        {{{"TrueType", "Minion", true, ""}, {"Type1", "Minion", true, ""}}, {"Minion", "Minion"}},
        {{{"Type0", "Minion", true, ""}, {"Type0", "AAAAAA+Minion", true, ""}}, {"Minion", "Minion,S2"}},
        {{{"Type1", "Helvetica", false, "/WinAnsiEncoding"},
          {"Type1", "Helvetica", false, "/MacRomanEncoding"}},
         {"Helvetica", "Arial"}},
        {{{"Type1", "Helvetica", false, "/WinAnsiEncoding"},
          {"Type1", "Arial", false, ""},
          {"Type1", "Helvetica", false, "/MacRomanEncoding"}},
         {"Helvetica", "Arial", "ArialMT"}},
        {{{"Type1", "Helvetica", false, "/WinAnsiEncoding"},
          {"Type1", "Arial", false, ""},
          {"Type1", "ArialMT", false, ""},
          {"Type1", "Helvetica", false, "/MacRomanEncoding"}},
         {"Helvetica", "Arial", "ArialMT", "Helvetica"}},
        {{{"Type1", "Helvetica", false, "/WinAnsiEncoding"},
          {"Type1", "Helvetica", false, "/WinAnsiEncoding"}},
         {"Helvetica", "Helvetica"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names_after(file_with_fonts(c.fonts), c.fonts.size()), c.names) << c.names.back();
        EXPECT_EQ(names_after(file_with_fonts(c.fonts, true), c.fonts.size()), c.names) << c.names.back();
    }
}

TEST(FontNameRepair, LeavesSignedEncryptedAndFontlessFilesAlone) {
    const std::vector<FontCase> twins = {{"Type1", "Minion", true, ""}, {"Type1", "Minion", true, ""}};
    const std::string plain = file_with_fonts(twins);
    ASSERT_TRUE(repair_font_names(plain));
    std::string signed_file = plain;
    signed_file.insert(signed_file.find("<< /Type /Catalog"), "% /ByteRange\n");
    EXPECT_FALSE(repair_font_names(signed_file));
    PdfBuilder b;
    b.object(1, "<< /Type /Catalog >>");
    EXPECT_FALSE(repair_font_names(b.finish_classic("/Root 1 0 R")));
    std::string encrypted = plain;
    encrypted.replace(encrypted.find("/Root 1 0 R >>"), 14, "/Root 1 0 R /Encrypt 2 0 R >>");
    EXPECT_FALSE(repair_font_names(encrypted));
}

TEST(FontNameRepair, RepairsGhostscriptFiles) {
    for (const char* name : {"duplicate_fonts.pdf", "duplicate_fonts_objstm.pdf"}) {
        const std::string old =
            testing::read_file(std::string(FOLVANE_SOURCE_DIR) + "/pdf_engine/tests/data/" + name);
        ASSERT_FALSE(old.empty()) << name;
        const auto repaired = repair_font_names(old);
        ASSERT_TRUE(repaired) << name;
        EXPECT_TRUE(repaired->starts_with(old)) << name;
        EXPECT_NE(repaired->find("/BaseFont /NimbusSans-Regular,S2"), std::string::npos) << name;
        if (testing::tool_available("qpdf")) {
            const auto path = testing::write_temp(std::string("repaired_") + name, *repaired);
            const auto check = testing::run_tool("qpdf --check " + path.string());
            EXPECT_EQ(check.status, 0) << check.output;
            if (testing::tool_available("pdffonts")) {
                const auto fonts = testing::run_tool("pdffonts " + path.string());
                EXPECT_NE(fonts.output.find("NimbusSans-Regular,S2"), std::string::npos) << fonts.output;
            }
        }
    }
}

}  // namespace
}  // namespace pdf_engine
