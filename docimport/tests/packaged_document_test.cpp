#include <gtest/gtest.h>

#include "docimport/docx_import.hpp"
#include "docimport/odt_import.hpp"
#include "docimport/packaged_document.hpp"
#include "docimport/tests/helpers.hpp"
#include "docimport/tests/package_builder.hpp"

namespace docimport {
namespace {

using test::make_package;
using test::nested;

const std::string kOdtBody =
    "<office:document-content xmlns:office='o' xmlns:text='t'><office:body><office:text>"
    "<text:p>Hello</text:p></office:text></office:body></office:document-content>";

const std::string kDocxBody =
    "<w:document xmlns:w='w'><w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p></w:body></w:document>";

TEST(PackagedDocument, XmlParseRefusesDoctypesMalformedEntitiesAndTooManyNodes) {
    EXPECT_TRUE(parse_xml("<a x='&amp;&#x41;'>&lt;&#233;</a>", 10));
    EXPECT_FALSE(parse_xml("<!DOCTYPE a><a/>", 10));
    EXPECT_FALSE(parse_xml("<a>&bogus;</a>", 10));
    EXPECT_FALSE(parse_xml("<a>& b</a>", 10));
    EXPECT_FALSE(parse_xml("<a x='&#xD800;'/>", 10));
    EXPECT_FALSE(parse_xml("<a><b/>", 10));
    // The document, <a>, two <b> and the white space between them: five nodes.
    EXPECT_TRUE(parse_xml("<a><b/> <b/></a>", 5));
    EXPECT_FALSE(parse_xml("<a><b/> <b/></a>", 4));
    const auto tree = parse_xml("<a x='&amp;&#x41;'>&lt;&#233;<![CDATA[&x]]></a>", 10);
    ASSERT_TRUE(tree);
    const pugi::xml_node a = tree->root_element();
    EXPECT_EQ(xml_attribute(a, "x"), "&A");
    EXPECT_EQ(xml_text(a.first_child()), "<\u00e9");
    EXPECT_EQ(xml_text(a.last_child()), "&x");
}

TEST(PackagedDocument, DepthCheckCountsTheRootElementAsOne) {
    EXPECT_FALSE(xml_too_deep(*parse_xml(nested("<a>", "</a>", 256, ""), std::nullopt)));
    EXPECT_TRUE(xml_too_deep(*parse_xml(nested("<a>", "</a>", 257, ""), std::nullopt)));
}

TEST(PackagedDocument, EntryReadsStayWithinLimitsAndTheSharedBudget) {
    const std::string twenty(20, 'x');
    auto package = open_package(make_package({{"a", twenty}, {"b", twenty}, {"c", twenty}, {"m", "<<==="}}));
    ASSERT_TRUE(package);
    EXPECT_TRUE(std::holds_alternative<Missing>(read_zip_entry(*package, "nope", 100)));
    EXPECT_EQ(std::get<ImportError>(read_zip_entry(*package, "a", 19)), ImportError::TooLarge);
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(read_zip_entry(*package, "a", 20)).size(), 20u);

    PartBudget budget{.bytes_used = PartBudget::kByteLimit - 50};
    EXPECT_TRUE(std::holds_alternative<std::string>(read_zip_text(*package, "a", budget)));
    EXPECT_TRUE(std::holds_alternative<std::string>(read_zip_text(*package, "b", budget)));
    EXPECT_EQ(std::get<ImportError>(read_zip_text(*package, "c", budget)), ImportError::TooLarge);

    PartBudget markup{.markup_used = PartBudget::kMarkupLimit - 4};
    EXPECT_TRUE(std::holds_alternative<std::string>(read_zip_text(*package, "a", markup)));
    EXPECT_EQ(std::get<ImportError>(read_zip_text(*package, "m", markup)), ImportError::TooLarge);
}

TEST(PackagedDocument, InvalidUtf8InAPartIsReplaced) {
    auto package = open_package(make_package({{"p",
                                               "a\xff"
                                               "b"}}));
    ASSERT_TRUE(package);
    PartBudget budget;
    EXPECT_EQ(std::get<std::string>(read_zip_text(*package, "p", budget)), "a\uFFFDb");
}

struct DamagedCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    bool docx;
    std::optional<ImportError> error;  // none: the import succeeds
};

TEST(PackagedDocument, DamagedPackagesGiveTheirErrors) {
    const std::vector<DamagedCase> cases = {
        {"odt without content.xml", {{"styles.xml", "<a/>"}}, false, ImportError::Damaged},
        {"docx without document.xml", {{"word/styles.xml", "<a/>"}}, true, ImportError::Damaged},
        {"odt main part malformed", {{"content.xml", "<a>"}}, false, ImportError::Damaged},
        {"docx main part with a doctype",
         {{"word/document.xml", "<!DOCTYPE x>" + kDocxBody}},
         true,
         ImportError::Damaged},
        {"odt styles with a doctype count as absent",
         {{"content.xml", kOdtBody}, {"styles.xml", "<!DOCTYPE x><a/>"}},
         false,
         std::nullopt},
        {"docx optional parts missing", {{"word/document.xml", kDocxBody}}, true, std::nullopt},
        {"docx styles malformed",
         {{"word/document.xml", kDocxBody}, {"word/styles.xml", "<w:styles"}},
         true,
         std::nullopt},
        {"odt main part 257 deep",
         {{"content.xml", nested("<x>", "</x>", 257, "")}},
         false,
         ImportError::TooLarge},
        {"docx main part 257 deep",
         {{"word/document.xml",
           "<w:document><w:body>" + nested("<w:sdt>", "</w:sdt>", 255, "") + "</w:body></w:document>"}},
         true,
         ImportError::TooLarge},
        {"spreadsheet given as odt",
         {{"content.xml",
           "<office:document-content><office:body><office:spreadsheet/></office:body></"
           "office:document-content>"}},
         false,
         ImportError::Damaged},
        {"docx without body", {{"word/document.xml", "<w:document/>"}}, true, ImportError::Damaged},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = make_package(c.entries);
        const auto result = c.docx ? import_docx(bytes) : import_odt(bytes);
        if (c.error) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), *c.error);
        } else {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(test::outline(result->blocks), std::vector<std::string>{"Hello"});
        }
    }
}

TEST(PackagedDocument, NotAZipIsDamaged) {
    EXPECT_EQ(import_docx({'n', 'o', 'p', 'e'}).error(), ImportError::Damaged);
    EXPECT_EQ(import_odt({}).error(), ImportError::Damaged);
}

// An end record that declares more entries than a package may hold is refused before opening.
TEST(PackagedDocument, DeclaredEntryCountAboveTheLimitIsTooLarge) {
    for (const std::uint16_t count : {20000, 20001}) {
        std::vector<std::uint8_t> bytes = {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 0, 0};
        bytes.push_back(static_cast<std::uint8_t>(count & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(count >> 8));
        bytes.resize(22, 0);
        EXPECT_EQ(zip_entry_count(bytes), count);
        EXPECT_EQ(import_docx(bytes).error(), count > 20000 ? ImportError::TooLarge : ImportError::Damaged);
    }
}

}  // namespace
}  // namespace docimport
