#include <gtest/gtest.h>

#include "docimport/odt_import.hpp"
#include "docimport/odt_styles.hpp"
#include "docimport/tests/helpers.hpp"
#include "docimport/tests/package_builder.hpp"
#include "docimport/tests/word_describe.hpp"

namespace docimport {
namespace {

std::string content(const std::string& automatic_styles, const std::string& body) {
    return "<office:document-content xmlns:office='o' xmlns:text='t' xmlns:style='s' xmlns:fo='f' "
           "xmlns:table='b' xmlns:draw='d' xmlns:xlink='x'><office:automatic-styles>" +
           automatic_styles + "</office:automatic-styles><office:body><office:text>" + body +
           "</office:text></office:body></office:document-content>";
}

std::expected<ImportParagraphs, ImportError> import_parts(
    std::vector<std::pair<std::string, std::string>> parts) {
    return import_odt(test::make_package(parts));
}

std::vector<std::string> describe_odt(const std::string& styles, const std::string& body,
                                      std::vector<std::pair<std::string, std::string>> extra = {}) {
    extra.emplace_back("content.xml", content(styles, body));
    const auto result = import_parts(extra);
    if (!result) return {"error " + std::string(to_string(result.error()))};
    std::vector<std::string> lines = test::describe_word_result(*result);
    lines.erase(lines.begin());
    return lines;
}

// A list element with the given attributes, one item for each content.
std::string list(const std::string& attributes, const std::vector<std::string>& items) {
    std::string out = "<text:list" + attributes + ">";
    for (const std::string& item : items) out += "<text:list-item>" + item + "</text:list-item>";
    return out + "</text:list>";
}

struct OdtCase {
    const char* name;
    std::string styles;
    std::string body;
    std::vector<std::string> expected;
};

TEST(OdtImport, ParagraphsHeadingsAndRuns) {
    const std::string bold_style =
        "<style:style style:name='B'><style:text-properties fo:font-weight='bold'/></style:style>"
        "<style:style style:name='N'><style:text-properties fo:font-weight='normal'/></style:style>"
        "<style:style style:name='W6'><style:text-properties fo:font-weight='600'/></style:style>"
        "<style:style style:name='W5'><style:text-properties fo:font-weight='550'/></style:style>"
        "<style:style style:name='M'><style:text-properties style:font-name='Liberation Mono'/></style:style>"
        "<style:style style:name='P1' style:parent-style-name='Heading_20_2'/>"
        "<style:style style:name='Q' style:display-name='Body'/>"
        "<style:style style:name='C'><style:paragraph-properties fo:text-align='center'/></style:style>"
        "<style:style style:name='L1' style:parent-style-name='L2'/><style:style style:name='L2' "
        "style:parent-style-name='L1'/>"
        "<style:style style:name='Internet_20_link'><style:text-properties "
        "style:text-underline-style='solid'/></style:style>"
        "<style:style style:name='Up'><style:text-properties style:text-position='33% 58%'/></style:style>"
        "<style:style style:name='Down'><style:text-properties style:text-position='-33% 58%'/></style:style>"
        "<style:style style:name='Base'><style:text-properties style:text-position='0% 100%'/></style:style>"
        "<style:style style:name='SC'><style:text-properties fo:font-variant='small-caps'/></style:style>"
        "<style:style style:name='NoSC'><style:text-properties fo:font-variant='normal'/></style:style>"
        "<style:style style:name='Upper' style:parent-style-name='Up'><style:text-properties "
        "fo:text-transform='uppercase'/></style:style>";
    const std::vector<OdtCase> cases = {
        {"h without level", "", "<text:h>T</text:h>", {"h1 T"}},
        {"h level 0 and 5",
         "",
         "<text:h text:outline-level='0'>a</text:h><text:h text:outline-level='5'>b</text:h>",
         {"h1 a", "h3 b"}},
        {"style name with encoded space", "", "<text:p text:style-name='Heading_20_2'>T</text:p>", {"h2 T"}},
        {"parent style", bold_style, "<text:p text:style-name='P1'>T</text:p>", {"h2 T"}},
        {"display name wins", bold_style, "<text:p text:style-name='Q'>T</text:p>", {"p T"}},
        {"parent loop", bold_style, "<text:p text:style-name='L1'>T</text:p>", {"p T"}},
        {"spaces", "", "<text:p>a<text:s text:c='3'/> <text:s text:c='3'/>b</text:p>", {"p a       b"}},
        {"tabs and line feeds in text become spaces",
         "",
         "<text:p>a\tb\nc<text:tab/>d<text:line-break/>e</text:p>",
         {"p a b c\td\ne"}},
        {"normal span inside a bold paragraph",
         bold_style,
         "<text:p text:style-name='B'>a<text:span "
         "text:style-name='N'>b</text:span>c<text:span>d</text:span></text:p>",
         {"p [b:a]b[b:cd]"}},
        {"weights",
         bold_style,
         "<text:p><text:span text:style-name='W6'>a</text:span><text:span text:style-name='W5'>b</text:span>"
         "<text:span text:style-name='M'>c</text:span></text:p>",
         {"p [b:a]b[c:c]"}},
        {"links",
         "",
         "<text:p><text:a xlink:href='https://x.org'>web</text:a> <text:a "
         "xlink:href='#mark'>local</text:a></text:p>",
         {"p [:web->https://x.org] local"}},
        {"a link in LibreOffice's link style",
         bold_style,
         "<text:p><text:a xlink:href='https://x.org' "
         "text:style-name='Internet_20_link'>web</text:a></text:p>",
         {"p [u:web->https://x.org]"}},
        {"a note at its place, bookmarks skipped",
         "",
         "<text:p>a<text:note><text:note-citation>1</text:note-citation><text:note-body><text:p>n<text:s/>"
         "1</text:p><text:p>two</text:p></text:note-body></text:note><text:bookmark/>b</text:p>",
         {"p a[note:n 1\ntwo]b"}},
        {"raised and lowered in percent, capitals from the paragraph down",
         bold_style,
         "<text:p text:style-name='SC'>a<text:span text:style-name='Up'>b<text:span text:style-name='Base'>c"
         "</text:span></text:span><text:span text:style-name='Down'>d</text:span><text:span "
         "text:style-name='NoSC'>e</text:span><text:span text:style-name='Upper'>f</text:span></text:p>",
         {"p [k:a][^k:b][k:c][_k:d]e[^C:f]"}},
        {"alignment", bold_style, "<text:p text:style-name='C'>a</text:p>", {"p a"}},
        {"hidden text",
         "<style:style style:name='Hide'><style:text-properties text:display='none'/></style:style>"
         "<style:style style:name='HideToo' style:parent-style-name='Hide'/>"
         "<style:style style:name='Show'><style:text-properties text:display='true'/></style:style>",
         "<text:p>a<text:span text:style-name='Hide'>b</text:span><text:span text:style-name='HideToo'>c"
         "</text:span><text:span text:style-name='Show'>d</text:span><text:hidden-text text:is-hidden='true' "
         "text:string-value='e'>e</text:hidden-text><text:hidden-text text:is-hidden='false'>f"
         "</text:hidden-text></text:p><text:p><text:hidden-paragraph text:is-hidden='true'/>gone</text:p>",
         {"p adf"}},
        {"ruby text after its base",
         "",
         "<text:p>a "
         "<text:ruby><text:ruby-base>\u6f22\u5b57</text:ruby-base><text:ruby-text>kanji</text:ruby-text>"
         "</text:ruby> <text:ruby><text:ruby-base>bare</text:ruby-base></text:ruby></text:p>",
         {"p a \u6f22\u5b57(kanji) bare"}},
        {"the titles and entries of indexes",
         "",
         "<text:table-of-content><text:table-of-content-source/><text:index-body><text:index-title>"
         "<text:p>Contents</text:p></text:index-title><text:p>Intro<text:tab/>1</text:p></text:index-body>"
         "</text:table-of-content><text:illustration-index><text:index-body><text:p>Figure 1</text:p>"
         "</text:index-body></text:illustration-index><text:alphabetical-index><text:index-body><text:p>"
         "word, 2</text:p></text:index-body></text:alphabetical-index>",
         {"p Contents", "p Intro\t1", "p Figure 1", "p word, 2"}},
        {"sections and tracked changes",
         "",
         "<text:tracked-changes><text:changed-region><text:deletion><text:p>gone</text:p></text:deletion>"
         "</text:changed-region></text:tracked-changes><text:section><text:p>kept</text:p></text:section>"
         "<text:section text:display='none'><text:p>hidden</text:p></text:section><text:section "
         "text:display='condition' text:condition='ooow:1' text:is-hidden='true'><text:p>also</text:p>"
         "</text:section><text:section text:display='true'><text:p>shown</text:p></text:section>",
         {"p kept", "p shown"}},
    };
    for (const OdtCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_odt(c.styles, c.body), c.expected);
    }
}

// A page break typed before a paragraph, which LibreOffice writes in the paragraph's style, starts a page
// before it; not in a table's cell.
// A paragraph's left margin, its own or its style's, as a block quote's from pandoc, is its indent.
// LibreOffice sets the letters of complex scripts in the weight and style of their own attributes.
TEST(OdtImport, ComplexScriptLettersTakeTheirOwnBoldAndItalic) {
    const std::string styles =
        "<style:style style:name='B'><style:text-properties fo:font-weight='bold' "
        "style:font-weight-asian='bold' style:font-weight-complex='bold'/></style:style>"
        "<style:style style:name='W'><style:text-properties fo:font-weight='bold'/></style:style>"
        "<style:style style:name='C'><style:text-properties style:font-weight-complex='700' "
        "style:font-style-complex='italic'/></style:style>"
        "<style:style style:name='N' style:parent-style-name='C'><style:text-properties "
        "style:font-style-complex='normal'/></style:style>";
    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
    const std::vector<OdtCase> cases = {
        {"bold as LibreOffice writes it",
         styles,
         "<text:p><text:span text:style-name='B'>Bold " + hebrew + "</text:span></text:p>",
         {"p [b:Bold " + hebrew + "]"}},
        {"bold of Latin letters only",
         styles,
         "<text:p><text:span text:style-name='W'>Bold " + hebrew + "</text:span></text:p>",
         {"p [b:Bold ]" + hebrew}},
        {"complex only, and a span inside that sets its style again",
         styles,
         "<text:p><text:span text:style-name='C'>x " + hebrew + "<text:span text:style-name='N'>" + hebrew +
             "</text:span></text:span></text:p>",
         {"p x [bi:" + hebrew + "][b:" + hebrew + "]"}},
    };
    for (const OdtCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_odt(c.styles, c.body), c.expected);
    }
}

TEST(OdtImport, LeftMarginsIndentParagraphs) {
    const std::string styles =
        "<style:style style:name='Quotations'><style:paragraph-properties fo:margin-left='0.3937in' "
        "fo:margin-right='0.3937in'/></style:style>"
        "<style:style style:name='P6' style:parent-style-name='Quotations'/>"
        "<style:style style:name='Flush' style:parent-style-name='Quotations'><style:paragraph-properties "
        "fo:margin-left='0cm'/></style:style>"
        "<style:style style:name='Deep'><style:paragraph-properties fo:margin-left='2.5cm'/></style:style>"
        "<style:style style:name='Odd'><style:paragraph-properties fo:margin-left='wide'/></style:style>";
    const auto result = import_parts({{"content.xml", content(styles,
                                                              "<text:p text:style-name='P6'>q</text:p>"
                                                              "<text:p text:style-name='Flush'>f</text:p>"
                                                              "<text:p text:style-name='Deep'>d</text:p>"
                                                              "<text:p text:style-name='Odd'>o</text:p>"
                                                              "<text:p>plain</text:p>")}});
    ASSERT_TRUE(result.has_value());
    const std::vector<int> indents = {2, 0, 4, 0, 0};
    for (std::size_t i = 0; i < indents.size(); ++i)
        EXPECT_EQ(test::paragraph_at(result->blocks, i).indent, indents[i]) << i;
}

TEST(OdtImport, APageBreakInTheStyleStartsAPage) {
    const std::string styles =
        "<style:style style:name='PB'><style:paragraph-properties fo:break-before='page'/></style:style>"
        "<style:style style:name='Chapter' style:parent-style-name='PB'/>"
        "<style:style style:name='Back' style:parent-style-name='PB'><style:paragraph-properties "
        "fo:break-before='auto'/></style:style>";
    EXPECT_EQ(
        describe_odt(styles,
                     "<text:p>a</text:p><text:p text:style-name='Chapter'>b</text:p>"
                     "<text:p text:style-name='Back'>c</text:p><table:table><table:table-row><table:table-"
                     "cell><text:p text:style-name='PB'>d</text:p></table:table-cell></table:table-row>"
                     "</table:table>"),
        (std::vector<std::string>{"p a", "page break", "p b", "p c", "table", " row", "  cell*1", "   p d"}));
}

TEST(OdtImport, ListsNumberOrBulletByDepth) {
    const std::string roman =
        "<text:list-style style:name='R'><text:list-level-style-number text:level='1' style:num-format='i'/>"
        "</text:list-style><text:list-style style:name='Bul'><text:list-level-style-bullet text:level='1'/>"
        "</text:list-style>";
    const auto item = [](const std::string& inner) {
        return "<text:list-item>" + inner + "</text:list-item>";
    };
    const std::string nested =
        "<text:list>" +
        item("<text:p>a</text:p><text:list>" +
             item("<text:p>b</text:p><text:list>" +
                  item("<text:p>c</text:p><text:list>" + item("<text:p>d</text:p>") + "</text:list>") +
                  "</text:list>") +
             "</text:list>") +
        "</text:list>";
    EXPECT_EQ(describe_odt("", nested),
              (std::vector<std::string>{"p \u2022@0 a", "p \u25e6@1 b", "p \u25aa@2 c", "p \u2022@3 d"}));
    EXPECT_EQ(describe_odt(roman,
                           "<text:list text:style-name='R'><text:list-header><text:p>h</text:p>"
                           "</text:list-header>" +
                               item("<text:p>x</text:p>") + item("<text:p>y</text:p>") + "</text:list>"),
              (std::vector<std::string>{"p @0 h", "p i.@0 x", "p ii.@0 y"}));
    // A header between items neither shows a label nor counts.
    EXPECT_EQ(describe_odt(roman, "<text:list text:style-name='R'>" + item("<text:p>x</text:p>") +
                                      "<text:list-header><text:p>h</text:p></text:list-header>" +
                                      item("<text:p>y</text:p>") + "</text:list>"),
              (std::vector<std::string>{"p i.@0 x", "p @0 h", "p ii.@0 y"}));
    EXPECT_EQ(describe_odt(roman,
                           "<text:list text:style-name='Bul'>" + item("<text:p>x</text:p>") + "</text:list>"),
              (std::vector<std::string>{"p \u2022@0 x"}));
    // A cell inside a list item starts afresh: no marker.
    EXPECT_EQ(describe_odt("", "<text:list>" +
                                   item("<table:table><table:table-row><table:table-cell><text:p>c</text:p>"
                                        "</table:table-cell></table:table-row></table:table>") +
                                   "</text:list>"),
              (std::vector<std::string>{"table", " row", "  cell*1", "   p c"}));
}

// Each level of a list style gives its own marker, and nested lists without a style of their own take
// the enclosing list's at their level, as LibreOffice writes them.
TEST(OdtImport, ListStylesMarkEachLevelTheirOwnWay) {
    const std::string styles =
        "<text:list-style style:name='L1'>"
        "<text:list-level-style-bullet text:level='1' text:bullet-char='\u2022'/>"
        "<text:list-level-style-bullet text:level='2' text:bullet-char='\u2022'/>"
        "<text:list-level-style-number text:level='3' style:num-format='1'/>"
        "<text:list-level-style-bullet text:level='4' text:bullet-char='\u2013'/></text:list-style>"
        "<text:list-style style:name='Odd'>"
        "<text:list-level-style-bullet text:level='1' text:bullet-char='\uF0B7'/>"
        "<text:list-level-style-number text:level='2' style:num-format=''/>"
        "<text:list-level-style-number text:level='3' style:num-format='a'/></text:list-style>";
    const std::vector<OdtCase> cases = {
        {"bullets of the file, then numbers at the third level",
         styles,
         list(" text:style-name='L1'",
              {"<text:p>a</text:p>" +
               list("", {"<text:p>b</text:p>" +
                         list("", {"<text:p>c</text:p>",
                                   "<text:p>d</text:p>" + list("", {"<text:p>e</text:p>"})})})}),
         {"p \u2022@0 a", "p \u2022@1 b", "p 1.@2 c", "p 2.@2 d", "p \u2013@3 e"}},
        {"a nested list with a style of its own",
         styles,
         list(" text:style-name='L1'",
              {"<text:p>a</text:p>" +
               list(" text:style-name='Odd'",
                    {"<text:p>b</text:p>" + list("", {"<text:p>c</text:p>", "<text:p>d</text:p>"})})}),
         {"p \u2022@0 a", "p b", "p a.@2 c", "p b.@2 d"}},  // a number level without format marks nothing
        {"a symbol font's private bullet gives the bullet of the depth",
         styles,
         list(" text:style-name='Odd'", {"<text:p>a</text:p>"}),
         {"p \u2022@0 a"}},
        {"a style the file does not have",
         styles,
         list(" text:style-name='None'", {"<text:p>a</text:p>" + list("", {"<text:p>b</text:p>"})}),
         {"p \u2022@0 a", "p \u25e6@1 b"}},
    };
    for (const OdtCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_odt(c.styles, c.body), c.expected);
    }
}

// A list without a style of its own is marked by the list style of its paragraphs' style, automatic
// or named; a numbered level writes its number between the file's prefix and suffix, from its start.
TEST(OdtImport, ListStylesComeFromTheListOrItsParagraphs) {
    const std::string named =
        "<office:document-styles xmlns:office='o' xmlns:text='t' xmlns:style='s'><office:styles>"
        "<style:style style:name='List_20_Number' style:display-name='List Number' "
        "style:list-style-name='Numbering_20_123'/>"
        "<text:list-style style:name='Numbering_20_123' style:display-name='Numbering 123'>"
        "<text:list-level-style-number text:level='1' style:num-format='1' style:num-suffix=')'/>"
        "<text:list-level-style-number text:level='2' style:num-format='a' style:num-prefix='(' "
        "style:num-suffix=')'/></text:list-style>"
        "<text:list-style style:name='Steps'><text:list-level-style-number text:level='1' "
        "style:num-format='1' style:num-prefix='Step ' text:start-value='3'/></text:list-style>"
        "</office:styles></office:document-styles>";
    const std::string automatic =
        "<style:style style:name='P1' style:list-style-name='L5'/>"
        "<style:style style:name='P2' style:parent-style-name='List_20_Number'/>"
        "<text:list-style style:name='L5'>"
        "<text:list-level-style-bullet text:level='1' text:bullet-char='\u2022'/>"
        "<text:list-level-style-bullet text:level='2' text:bullet-char='\u2022'/>"
        "<text:list-level-style-number text:level='3' style:num-format='1' style:num-suffix='.'/>"
        "</text:list-style>";
    const auto p = [](const std::string& style, const std::string& text) {
        return "<text:p text:style-name='" + style + "'>" + text + "</text:p>";
    };
    const std::vector<OdtCase> cases = {
        {"an automatic list style through an automatic paragraph style",
         automatic,
         list("", {p("P1", "a") + list("", {p("P1", "b") + list("", {p("P1", "c"), p("P1", "d")})})}),
         {"p \u2022@0 a", "p \u2022@1 b", "p 1.@2 c", "p 2.@2 d"}},
        {"a named list style through the named style a paragraph style is based on",
         automatic,
         list("", {p("P2", "a"), p("P2", "b") + list("", {p("P2", "c")})}),
         {"p 1)@0 a", "p 2)@0 b", "p (a)@1 c"}},
        {"a named list style on the list, from its start value",
         automatic,
         list(" text:style-name='Steps'", {p("P", "a"), p("P", "b")}),
         {"p Step 3@0 a", "p Step 4@0 b"}},
        {"the list's own style before its paragraphs'",
         automatic,
         list(" text:style-name='L5'", {p("P2", "a")}),
         {"p \u2022@0 a"}},
    };
    for (const OdtCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_odt(c.styles, c.body, {{"styles.xml", named}}), c.expected);
    }
}

// Labels of several levels, an item's own list style, items that start again, and LibreOffice's outline
// style, whose unnumbered levels mark nothing.
TEST(OdtImport, ListLabelsStartsAndOverrides) {
    const std::string styles =
        "<text:list-style style:name='Multi'>"
        "<text:list-level-style-number text:level='1' style:num-format='1' style:num-suffix='.'/>"
        "<text:list-level-style-number text:level='2' style:num-format='a' style:num-suffix='.' "
        "text:display-levels='2'/>"
        "<text:list-level-style-number text:level='3' style:num-format='i' text:display-levels='9'/>"
        "</text:list-style>"
        "<text:list-style style:name='Dash'><text:list-level-style-bullet text:level='1' "
        "text:bullet-char='\u2013'/><text:list-level-style-bullet text:level='2' text:bullet-char='+'/>"
        "</text:list-style>"
        "<text:outline-style style:name='Outline'><text:outline-level-style text:level='1' "
        "style:num-format=''/><text:outline-level-style text:level='2' style:num-format='1' "
        "text:display-levels='2'/></text:outline-style>";
    const std::vector<OdtCase> cases = {
        {"labels showing the levels above",
         styles,
         list(" text:style-name='Multi'",
              {"<text:p>a</text:p>",
               "<text:p>b</text:p>" + list("", {"<text:p>c</text:p>",
                                                "<text:p>d</text:p>" + list("", {"<text:p>e</text:p>"})})}),
         {"p 1.@0 a", "p 2.@0 b", "p 2.a.@1 c", "p 2.b.@1 d", "p 2.b.i.@2 e"}},
        {"an item that starts again, and the items after it",
         styles,
         "<text:list text:style-name='Multi'><text:list-item><text:p>a</text:p></text:list-item>"
         "<text:list-item text:start-value='7'><text:p>b</text:p></text:list-item>"
         "<text:list-item><text:p>c</text:p></text:list-item></text:list>",
         {"p 1.@0 a", "p 7.@0 b", "p 8.@0 c"}},
        {"an item with a list style of its own, which its nested list takes",
         styles,
         "<text:list text:style-name='Multi'><text:list-item><text:p>a</text:p></text:list-item>"
         "<text:list-item text:style-override='Dash'><text:p>b</text:p>" +
             list("", {"<text:p>c</text:p>"}) +
             "</text:list-item><text:list-item><text:p>d</text:p></text:list-item></text:list>",
         {"p 1.@0 a", "p \u2013@0 b", "p +@1 c", "p 3.@0 d"}},
        {"a list that goes on after a paragraph",
         styles,
         list(" text:style-name='Multi'", {"<text:p>a</text:p>", "<text:p>b</text:p>"}) +
             "<text:p>x</text:p>" +
             list(" text:style-name='Multi' text:continue-numbering='true'", {"<text:p>c</text:p>"}) +
             list(" text:style-name='Multi'", {"<text:p>d</text:p>"}),
         {"p 1.@0 a", "p 2.@0 b", "p x", "p 3.@0 c", "p 1.@0 d"}},
        {"a list that goes on from the one it names, past another",
         styles,
         list(" xml:id='first' text:style-name='Multi'", {"<text:p>a</text:p>", "<text:p>b</text:p>"}) +
             list(" text:style-name='Multi'", {"<text:p>c</text:p>"}) +
             list(" text:style-name='Multi' text:continue-list='first'", {"<text:p>d</text:p>"}),
         {"p 1.@0 a", "p 2.@0 b", "p 1.@0 c", "p 3.@0 d"}},
        {"continued numbering of a style no list had before, and a start on the going-on item",
         styles,
         list(" text:style-name='Multi' text:continue-numbering='true'", {"<text:p>a</text:p>"}) +
             "<text:list text:style-name='Multi' text:continue-numbering='true'><text:list-item "
             "text:start-value='5'><text:p>b</text:p></text:list-item></text:list>",
         {"p 1.@0 a", "p 5.@0 b"}},
        {"the number labels a writer kept, shown once",
         styles,
         list(" text:style-name='Multi'", {"<text:p><text:number>1.</text:number>a</text:p>"}) +
             "<text:h text:outline-level='1'><text:number>2.</text:number>Intro</text:h>",
         {"p 1.@0 a", "h1 2.Intro"}},
        {"paragraphs numbered on their own",
         styles,
         "<text:numbered-paragraph text:list-id='l' text:level='1'><text:number>1.</text:number><text:p>one"
         "</text:p></text:numbered-paragraph><text:numbered-paragraph text:list-id='l' text:level='2'>"
         "<text:number>a)</text:number><text:p>sub</text:p></text:numbered-paragraph>"
         "<text:numbered-paragraph><text:p>bare</text:p></text:numbered-paragraph>",
         {"p 1.@0 one", "p a)@1 sub", "p \u2022@0 bare"}},
        {"headings in the outline style",
         styles,
         list(" text:style-name='Outline'", {"<text:h text:outline-level='1'>Title</text:h>" +
                                             list("", {"<text:h text:outline-level='2'>Part</text:h>"})}),
         {"h1 Title", "h2 1.1.@1 Part"}},
    };
    for (const OdtCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_odt(c.styles, c.body), c.expected);
    }
}

TEST(OdtImport, TablesKeepHeaderRowsAndDropCoveredCells) {
    EXPECT_EQ(describe_odt("",
                           "<table:table><table:table-header-rows><table:table-row><table:table-cell "
                           "table:number-columns-spanned='3'><text:p>h</text:p></table:table-cell>"
                           "<table:covered-table-cell/><table:covered-table-cell/></table:table-row>"
                           "</table:table-header-rows><table:table-row><table:table-cell "
                           "table:number-columns-spanned='99999'/></table:table-row></table:table>"),
              (std::vector<std::string>{"table", " header row", "  cell*3", "   p h", " row", "  cell*1"}));
    // Equal cells side by side are written once with their count, as LibreOffice writes empty ones.
    EXPECT_EQ(describe_odt("",
                           "<table:table><table:table-row><table:table-cell><text:p>a</text:p>"
                           "</table:table-cell><table:table-cell table:number-columns-repeated='2'>"
                           "<text:p>b</text:p></table:table-cell><table:table-cell><text:p>c</text:p>"
                           "</table:table-cell></table:table-row></table:table>"),
              (std::vector<std::string>{"table", " row", "  cell*1", "   p a", "  cell*1", "   p b",
                                        "  cell*1", "   p b", "  cell*1", "   p c"}));
}

// LibreOffice gives each column a style of its widths, relative and as a length, a repeated column once
// with its count: the table keeps those proportions, from the lengths where a writer gives no relative ones,
// and none where a column has neither.
TEST(OdtImport, TablesKeepTheirColumnWidths) {
    const std::string styles =
        "<style:style style:name='T.A' style:family='table-column'><style:table-column-properties "
        "style:column-width='1.5in' style:rel-column-width='1500*'/></style:style>"
        "<style:style style:name='T.B' style:family='table-column'><style:table-column-properties "
        "style:column-width='5in' style:rel-column-width='5000*'/></style:style>"
        "<style:style style:name='L.A' style:family='table-column'><style:table-column-properties "
        "style:column-width='2cm'/></style:style>"
        "<style:style style:name='L.B' style:family='table-column'><style:table-column-properties "
        "style:column-width='1in'/></style:style>";
    const std::string row =
        "<table:table-row><table:table-cell><text:p>a</text:p></table:table-cell><table:table-cell><text:p>b"
        "</text:p></table:table-cell><table:table-cell><text:p>c</text:p></table:table-cell></"
        "table:table-row>";
    const test::WidthCase cases[] = {
        {"relative, one repeated",
         "<table:table-column table:style-name='T.A'/><table:table-column table:style-name='T.B' "
         "table:number-columns-repeated='2'/>",
         {1500, 5000, 5000}},
        {"in a header group",
         "<table:table-header-columns><table:table-column "
         "table:style-name='T.B'/></table:table-header-columns>"
         "<table:table-columns><table:table-column table:style-name='T.A' "
         "table:number-columns-repeated='2'/></table:table-columns>",
         {5000, 1500, 1500}},
        {"lengths only",
         "<table:table-column table:style-name='L.A'/><table:table-column table:style-name='L.B' "
         "table:number-columns-repeated='2'/>",
         {72.0f * 2 / 2.54f, 72, 72}},
        {"a column without a style", "<table:table-column table:style-name='T.A'/><table:table-column/>", {}},
    };
    for (const test::WidthCase& c : cases) {
        auto parts = std::vector<std::pair<std::string, std::string>>{
            {"content.xml", content(styles, "<table:table>" + c.table + row + "</table:table>")}};
        const auto result = import_parts(parts);
        ASSERT_TRUE(result) << c.name;
        const std::vector<float>& widths = test::table_at(result->blocks, 0).column_widths;
        ASSERT_EQ(widths.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_FLOAT_EQ(widths[i], c.expected[i]) << c.name;
    }
}

// A red word and a grey header cell come in with their colours, from the span's style, the paragraph's or
// the ones they are based on; the window's colour is none of them, and a cell of no background shows its
// row's or its table's.
TEST(OdtImport, ColoursOfTextAndCellBackgrounds) {
    const std::string styles =
        "<style:style style:name='Red'><style:text-properties fo:color='#ff0000'/></style:style>"
        "<style:style style:name='Blue'><style:text-properties fo:color='#1F4E79' fo:font-weight='bold'/>"
        "</style:style><style:style style:name='BlueChild' style:parent-style-name='Blue'/>"
        "<style:style style:name='Window'><style:text-properties fo:color='#00ff00' "
        "style:use-window-font-color='true'/></style:style>"
        "<style:style style:name='Odd'><style:text-properties fo:color='red'/></style:style>"
        "<style:style style:name='Grey'><style:table-cell-properties fo:background-color='#d9d9d9'/>"
        "</style:style><style:style style:name='Clear'><style:table-cell-properties "
        "fo:background-color='transparent'/></style:style>"
        "<style:style style:name='Rows'><style:table-row-properties fo:background-color='#fff2cc'/>"
        "</style:style><style:style style:name='Whole'><style:table-properties "
        "fo:background-color='#eeeeee'/></style:style>";
    EXPECT_EQ(describe_odt(styles,
                           "<text:p>a <text:span text:style-name='Red'>red</text:span> word</text:p>"
                           "<text:p text:style-name='BlueChild'>blue <text:span text:style-name='Red'>red"
                           "</text:span><text:span text:style-name='Window'> window</text:span>"
                           "<text:span text:style-name='Odd'> odd</text:span></text:p>"
                           "<table:table><table:table-row><table:table-cell table:style-name='Grey'>"
                           "<text:p>grey</text:p></table:table-cell><table:table-cell "
                           "table:style-name='Clear'><text:p>clear</text:p></table:table-cell>"
                           "</table:table-row></table:table>"
                           "<table:table table:style-name='Whole'><table:table-row table:style-name='Rows'>"
                           "<table:table-cell table:style-name='Grey'><text:p>own</text:p></table:table-cell>"
                           "<table:table-cell><text:p>row</text:p></table:table-cell></table:table-row>"
                           "<table:table-row><table:table-cell><text:p>table</text:p></table:table-cell>"
                           "</table:table-row></table:table>"),
              (std::vector<std::string>{"p a [#ff0000:red] word",
                                        "p [b#1f4e79:blue ][b#ff0000:red][b: window][b#1f4e79: odd]", "table",
                                        " row", "  cell*1 #d9d9d9", "   p grey", "  cell*1", "   p clear",
                                        "table", " row", "  cell*1 #d9d9d9", "   p own", "  cell*1 #fff2cc",
                                        "   p row", " row", "  cell*1 #eeeeee", "   p table"}));
}

TEST(OdtImport, PicturesAreReadOnceAndMissingOnesSkipped) {
    const std::string frame = "<draw:frame><draw:image xlink:href='./Pictures/a.png'/></draw:frame>";
    const auto result = import_parts(
        {{"content.xml",
          content("", "<text:p>x" + frame + frame + "</text:p><text:p>" + frame +
                          "<draw:frame><draw:image xlink:href='../outside.png'/></draw:frame></text:p>")},
         {"Pictures/a.png", "PNGDATA"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(test::describe_word_result(*result),
              (std::vector<std::string>{"title: none", "p x", "picture 7", "picture 7", "p ", "picture 7"}));
    const auto& first = std::get<ImportBlock::Picture>(result->blocks[1].value);
    const auto& last = std::get<ImportBlock::Picture>(result->blocks[4].value);
    EXPECT_EQ(first.bytes.get(), last.bytes.get());
}

// A text box's paragraphs, and a list or picture in them, come in after the paragraph its frame stands
// in, beside the frame's pictures in their order; a box in a box follows its own paragraph.
// LibreOffice numbers headings by the outline style, keeping no label in the file: each heading shows
// its number, the levels above its own as the style says, with what the style puts after it; a heading
// that is a list header shows none, a start value starts the count again, and a label the file keeps is
// followed as the style says.
TEST(OdtImport, HeadingsShowTheNumbersOfTheOutlineStyle) {
    const auto level = [](int n, const std::string& attributes, const std::string& followed) {
        return "<text:outline-level-style text:level='" + std::to_string(n) + "' " + attributes +
               "><style:list-level-properties><style:list-level-label-alignment text:label-followed-by='" +
               followed + "'/></style:list-level-properties></text:outline-level-style>";
    };
    const std::string styles =
        "<office:document-styles xmlns:office='o' xmlns:text='t' xmlns:style='s'><office:styles>"
        "<text:outline-style style:name='Outline'>" +
        level(1, "style:num-format='1'", "listtab") +
        level(2, "style:num-format='1' text:display-levels='2' style:num-suffix=')'", "space") +
        level(3, "style:num-format=''", "listtab") +
        "</text:outline-style></office:styles></office:document-styles>";
    const auto h = [](int n, const std::string& text, const std::string& attributes = "") {
        return "<text:h text:outline-level='" + std::to_string(n) + "'" + attributes + ">" + text +
               "</text:h>";
    };
    const std::string body = h(1, "Intro") + h(2, "Background") + h(2, "Scope") + h(3, "Unnumbered") +
                             h(1, "Methods") + h(1, "Appendix", " text:is-list-header='true'") +
                             h(1, "Again", " text:start-value='7'") +
                             h(2, "<text:number>9.9</text:number>Kept");
    const auto result = import_parts({{"content.xml", content("", body)}, {"styles.xml", styles}});
    ASSERT_TRUE(result);
    EXPECT_EQ(test::outline(result->blocks),
              (std::vector<std::string>{"1\tIntro", "1.1) Background", "1.2) Scope", "Unnumbered",
                                        "2\tMethods", "Appendix", "7\tAgain", "9.9 Kept"}));
}

TEST(OdtImport, TextBoxesFollowTheirParagraph) {
    const auto box = [](const std::string& body) {
        return "<draw:frame draw:name='Frame1'><draw:text-box>" + body + "</draw:text-box></draw:frame>";
    };
    const std::string picture = "<draw:frame><draw:image xlink:href='Pictures/a.png'/></draw:frame>";
    const std::string body = "<text:p>before " +
                             box("<text:p>boxed</text:p><text:list><text:list-item><text:p>item</text:p>"
                                 "</text:list-item></text:list>") +
                             picture + "after</text:p><text:p>" +
                             box("<text:p>outer" + box("<text:p>inner</text:p>") + "</text:p>") + "</text:p>";
    const auto result = import_parts({{"content.xml", content("", body)}, {"Pictures/a.png", "PNG"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(test::describe_word_result(*result),
              (std::vector<std::string>{"title: none", "p before after", "p boxed", "p \u2022@0 item",
                                        "picture 3", "p ", "p outer", "p inner"}));
}

TEST(OdtImport, InlineNestingDeeperThan64IsTooLarge) {
    const auto spans = [](int depth) {
        return "<text:p>" + test::nested("<text:span>", "</text:span>", depth, "x") + "</text:p>";
    };
    EXPECT_EQ(describe_odt("", spans(64)), std::vector<std::string>{"p x"});
    EXPECT_EQ(describe_odt("", spans(65)),
              std::vector<std::string>{"error the file is too large to convert"});
}

TEST(OdtImport, TitleFromMeta) {
    const auto title_of = [](const std::string& meta) {
        const auto result = import_parts({{"content.xml", content("", "")}, {"meta.xml", meta}});
        return result ? result->title : std::optional<std::string>("error");
    };
    EXPECT_EQ(title_of("<office:meta><dc:title>  Word  </dc:title></office:meta>"), "Word");
    EXPECT_EQ(title_of("<m><title>" + std::string(300, 'a') + "</title></m>"), std::string(256, 'a'));
    EXPECT_EQ(title_of("<m><title><b>x</b></title></m>"), std::nullopt);
    EXPECT_EQ(title_of("<m><title>"), std::nullopt);
}

TEST(OdtStyles, ListNumberLabelsAndBullets) {
    EXPECT_EQ(list_bullet(0), "\u2022");
    EXPECT_EQ(list_bullet(4), "\u25e6");
    EXPECT_EQ(list_bullet(255), "\u2022");
}

}  // namespace
}  // namespace docimport
