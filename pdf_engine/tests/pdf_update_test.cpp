#include "pdf_engine/pdf_update.hpp"

#include <gtest/gtest.h>

#include "pdf_engine/tests/pdf_builder.hpp"
#include "pdf_engine/tests/tool_runner.hpp"

namespace pdf_engine {
namespace {

using testing::PdfBuilder;

Dict dict_of(std::string_view text) {
    Lexer lexer{text, 0};
    return std::get<Dict>(parse_object(lexer, 0)->value);
}

TEST(RewriteDictEntry, SplicesTheSourceText) {
    struct Case {
        std::string dict;
        std::optional<std::string> value;
        std::string out;
    };
    const Case cases[] = {
        {"<< /Type /Font  /Subtype/Type1 /K 1 >>", "2", "<< /Type /Font  /Subtype/Type1 /K 2 >>"},
        {"<</K 1/A 2 /K 3>>", "9", "<</A 2 /K 9 >>"},
        {"<< /A 1 /K 1 >>", std::nullopt, "<< /A 1 >>"},
        {"<< /A 1 \n>>", "5", "<< /A 1 /K 5 >>"},
    };
    for (const Case& c : cases) {
        const auto value = c.value ? std::optional<std::string_view>(*c.value) : std::nullopt;
        EXPECT_EQ(rewrite_dict_entry(c.dict, dict_of(c.dict), "K", value), c.out) << c.dict;
    }
    EXPECT_EQ(write_name("A B"), "/A#20B");
    EXPECT_EQ(write_name(""), "/");
    EXPECT_EQ(write_name("a#(b)\x80"), "/a#23#28b#29#80");
}

std::string base_classic(const std::string& trailer_extra = "") {
    PdfBuilder b;
    for (std::uint32_t n = 1; n < 20; ++n)
        b.object(n, n == 1   ? "<< /Type /Catalog /Pages 2 0 R >>"
                    : n == 2 ? "<< /Type /Pages /Kids [] /Count 0 >>"
                             : "<< /N " + std::to_string(n) + " >>");
    return b.finish_classic("/Root 1 0 R " + trailer_extra);
}

std::string base_stream() {
    PdfBuilder b;
    for (std::uint32_t n = 1; n < 19; ++n)
        b.object(n, n == 1   ? "<< /Type /Catalog /Pages 2 0 R >>"
                    : n == 2 ? "<< /Type /Pages /Kids [] /Count 0 >>"
                             : "<< /N " + std::to_string(n) + " >>");
    return b.finish_stream(19, "/Root 1 0 R /ID [<00> <01>]");
}

TEST(WriteUpdate, AppendsATableAfterATable) {
    const std::string id_bytes = "(\x80\x81\xFF)";
    const std::string old = base_classic("/Info 3 0 R /ID [" + id_bytes + id_bytes + "]");
    const auto file = open_pdf(old);
    ASSERT_TRUE(file);
    PdfUpdate update(*file);
    for (std::uint32_t n : {5u, 6u, 9u}) set_object(update, n, 0, "<< /Changed true >>");
    const auto written = write_update(update);
    ASSERT_TRUE(written);
    const std::string& out = written->bytes;
    ASSERT_TRUE(out.starts_with(old));
    const std::string tail = out.substr(old.size());
    EXPECT_NE(tail.find("xref\n5 2\n"), std::string::npos);
    EXPECT_NE(tail.find("\n9 1\n"), std::string::npos);
    EXPECT_NE(tail.find("<< /Size 20 /Root 1 0 R /Prev " + std::to_string(file->startxref) +
                        " /Info 3 0 R /ID [" + id_bytes + id_bytes + "] >>"),
              std::string::npos);
    const std::uint64_t five = written->offsets.at({5, 0});
    char line[21];
    std::snprintf(line, sizeof line, "%010llu 00000 n\r\n", static_cast<unsigned long long>(five));
    EXPECT_NE(tail.find(line), std::string::npos);

    const auto reopened = open_pdf(out);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(std::get<InFile>(reopened->xref.at(5)).offset, five);
    EXPECT_EQ(std::get<InFile>(reopened->xref.at(7)), std::get<InFile>(file->xref.at(7)));

    if (testing::tool_available("qpdf")) {
        const auto path = testing::write_temp("update_table.pdf", out);
        const auto check = testing::run_tool("qpdf --check " + path.string());
        EXPECT_EQ(check.status, 0) << check.output;
    }
}

TEST(WriteUpdate, AppendsAStreamAfterAStream) {
    const std::string old = base_stream();
    const auto file = open_pdf(old);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->newest_is_stream);
    PdfUpdate update(*file);
    for (std::uint32_t n : {5u, 6u, 9u}) set_object(update, n, 0, "<< /Changed true >>");
    const auto written = write_update(update);
    ASSERT_TRUE(written);
    const std::string tail = written->bytes.substr(old.size());
    EXPECT_NE(
        tail.find("20 0 obj\n<< /Type /XRef /Size 21 /W [1 4 2] /Index [5 2 9 1 20 1] /Root 1 0 R /Prev " +
                  std::to_string(file->startxref) + " /ID [<00> <01>] /Length 28 >>"),
        std::string::npos)
        << tail;
    const auto reopened = open_pdf(written->bytes);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(std::get<InFile>(reopened->xref.at(9)).offset, written->offsets.at({9, 0}));
    if (testing::tool_available("qpdf")) {
        const auto path = testing::write_temp("update_stream.pdf", written->bytes);
        const auto check = testing::run_tool("qpdf --check " + path.string());
        EXPECT_EQ(check.status, 0) << check.output;
    }
}

TEST(WriteUpdate, SizesLineBreaksAndRoot) {
    std::string old = base_classic();
    old.pop_back();  // no final line break
    const auto file = open_pdf(old);
    ASSERT_TRUE(file);
    PdfUpdate update(*file);
    set_object(update, 25, 0, "null");
    EXPECT_EQ(update.next_number, 26u);
    auto written = write_update(update);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->bytes.substr(old.size(), 9), "\n25 0 obj");
    EXPECT_NE(written->bytes.find("<< /Size 26 "), std::string::npos);

    PdfUpdate empty(*file);
    written = write_update(empty);
    ASSERT_TRUE(written);
    EXPECT_NE(written->bytes.find("xref\ntrailer\n<< /Size 20 /Root 1 0 R /Prev"), std::string::npos);

    std::string cr = base_classic();
    cr.back() = '\r';
    const auto cr_file = open_pdf(cr);
    ASSERT_TRUE(cr_file);
    EXPECT_EQ(write_update(PdfUpdate(*cr_file))->bytes.substr(cr.size(), 4), "xref");

    PdfBuilder b;
    b.object(1, "<< >>");
    const std::string no_ref = b.finish_classic("/Root << >>");
    EXPECT_FALSE(write_update(PdfUpdate(*open_pdf(no_ref))));
}

}  // namespace
}  // namespace pdf_engine
