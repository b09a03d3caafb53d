#include <gtest/gtest.h>

#include "docimport/docx_import.hpp"
#include "docimport/docx_styles.hpp"
#include "docimport/tests/helpers.hpp"
#include "docimport/tests/package_builder.hpp"
#include "docimport/tests/word_describe.hpp"

namespace docimport {
namespace {

std::string document(const std::string& body) {
    return "<w:document xmlns:w='w' xmlns:r='r' xmlns:a='a'><w:body>" + body + "</w:body></w:document>";
}

std::string styles_part(const std::string& styles) {
    return "<w:styles xmlns:w='w'>" + styles + "</w:styles>";
}

const std::string kRelationships =
    "<Relationships><Relationship Id='web' Target='https://x.org/' TargetMode='External'/>"
    "<Relationship Id='img' Target='media/a.png'/><Relationship Id='out' Target='../../outside.png'/>"
    "<Relationship Id='big' Target='/word/media/big.png'/></Relationships>";

std::expected<ImportParagraphs, ImportError> import_parts(
    std::vector<std::pair<std::string, std::string>> parts) {
    return import_docx(test::make_package(parts));
}

std::vector<std::string> describe_docx(const std::string& body,
                                       std::vector<std::pair<std::string, std::string>> extra = {}) {
    extra.emplace_back("word/document.xml", document(body));
    const auto result = import_parts(extra);
    if (!result) return {"error " + std::string(to_string(result.error()))};
    std::vector<std::string> lines = test::describe_word_result(*result);
    lines.erase(lines.begin());
    return lines;
}

std::string run(const std::string& text, const std::string& props = "") {
    return "<w:r><w:rPr>" + props + "</w:rPr><w:t xml:space='preserve'>" + text + "</w:t></w:r>";
}

struct DocxCase {
    const char* name;
    std::string body;
    std::vector<std::string> expected;
};

TEST(DocxImport, ParagraphsRunsAndPieces) {
    const std::string drawing = "<w:r><w:drawing><a:blip r:embed='img'/></w:drawing></w:r>";
    const std::vector<DocxCase> cases = {
        {"empty paragraph", "<w:p/>", {"p "}},
        {"paragraph of a drawing only", "<w:p>" + drawing + "</w:p>", {"picture 3"}},
        {"page break cuts a paragraph",
         "<w:p><w:r><w:t>one</w:t><w:br w:type='page'/><w:t>two</w:t></w:r></w:p>",
         {"p one", "page break", "p two"}},
        {"size headings",
         "<w:p>" + run("twelve chars", "<w:sz w:val='40'/>") + "</w:p><w:p>" +
             run("bold", "<w:sz w:val='28'/><w:b/>") + "</w:p><w:p>" + run("plain", "<w:sz w:val='28'/>") +
             "</w:p><w:p>" + run(std::string(161, 'x'), "<w:sz w:val='48'/>") + "</w:p>",
         {"h1 twelve chars", "h3 [b:bold]", "p plain", "p " + std::string(161, 'x')}},
        {"typed bullet is never a size heading",
         "<w:p>" + run("\u2022\tbig", "<w:sz w:val='48'/>") + "</w:p>",
         {"p \u2022@0 big"}},
        {"hidden runs", "<w:p>" + run("gone", "<w:vanish/>") + run("kept") + "</w:p>", {"p kept"}},
        {"bold off", "<w:p>" + run("a", "<w:b/>") + run("b", "<w:b w:val='0'/>") + "</w:p>", {"p [b:a]b"}},
        {"hyperlinks",
         "<w:p><w:hyperlink r:id='web'>" + run("web") + "</w:hyperlink><w:hyperlink w:anchor='m'>" +
             run("local") + "</w:hyperlink><w:hyperlink r:id='img'>" + run("file") + "</w:hyperlink></w:p>",
         {"p [:web->https://x.org/]localfile"}},
        {"symbols, and hyphens that do not break or break only at a line's end",
         "<w:p><w:r><w:sym w:char='F0B7'/><w:noBreakHyphen/><w:cr/><w:tab/><w:t>hy</w:t><w:softHyphen/>"
         "<w:t>phen</w:t></w:r></w:p>",
         {"p \u2022\u2011\n\thy\u00adphen"}},
        {"tracked changes",
         "<w:p><w:ins>" + run("new") + "</w:ins><w:del><w:r><w:delText>old</w:delText></w:r></w:del></w:p>",
         {"p new"}},
        {"monospace fonts",
         "<w:p>" + run("a", "<w:rFonts w:ascii='Courier New'/>") +
             run("b", "<w:rFonts w:hAnsi='DejaVu Sans Mono'/>") +
             run("c", "<w:rFonts w:asciiTheme='minorHAnsi'/>") + "</w:p>",
         {"p [c:ab]c"}},
        {"picture outside the package is skipped",
         "<w:p>" + run("x") + "<w:r><w:drawing><a:blip r:embed='out'/></w:drawing></w:r></w:p>",
         {"p x"}},
        {"the same picture twice", "<w:p>" + drawing + drawing + "</w:p>", {"picture 3", "picture 3"}},
        {"ruby text after its base",
         "<w:p>" + run("a ") + "<w:ruby><w:rubyPr/><w:rt>" + run("kanji") + "</w:rt><w:rubyBase>" +
             run("\u6f22\u5b57") + "</w:rubyBase></w:ruby></w:p>",
         {"p a \u6f22\u5b57(kanji)"}},
    };
    for (const DocxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_docx(c.body, {{"word/_rels/document.xml.rels", kRelationships},
                                         {"word/media/a.png", "PNG"}}),
                  c.expected);
    }
}

// Word sets the letters of complex scripts (Arabic, Hebrew, the Indic scripts, Thai) in bCs and iCs, the
// others in b and i; a right-to-left or complex run takes bCs and iCs throughout.
TEST(DocxImport, ComplexScriptLettersTakeTheirOwnBoldAndItalic) {
    const std::string styles = styles_part(
        "<w:style w:type='paragraph' w:styleId='Emphasis'><w:rPr><w:bCs/><w:iCs/></w:rPr></w:style>");
    const std::vector<DocxCase> cases = {
        {"bold as Word writes it",
         "<w:p>" + run("Bold \u0645\u0631\u062d\u0628\u0627", "<w:b/><w:bCs/>") + "</w:p>",
         {"p [b:Bold \u0645\u0631\u062d\u0628\u0627]"}},
        {"bold of Latin letters only, spaces after the Arabic word with it",
         "<w:p>" + run("Bold \u0645\u0631\u062d\u0628\u0627 end", "<w:b/>") + "</w:p>",
         {"p [b:Bold ]\u0645\u0631\u062d\u0628\u0627 [b:end]"}},
        {"bold and italic of Hebrew only",
         "<w:p>" + run("x \u05e9\u05dc\u05d5\u05dd", "<w:bCs/><w:iCs/>") + "</w:p>",
         {"p x [bi:\u05e9\u05dc\u05d5\u05dd]"}},
        {"a right-to-left run is complex throughout",
         "<w:p>" + run("abc", "<w:bCs/><w:rtl/>") + run("\u05d0\u05d1", "<w:b/><w:rtl/>") + "</w:p>",
         {"p [b:abc]\u05d0\u05d1"}},
        {"from the paragraph style, Devanagari and Thai",
         "<w:p><w:pPr><w:pStyle w:val='Emphasis'/></w:pPr>" +
             run("\u0928\u092e\u0938\u094d\u0924\u0947 \u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 ok") + "</w:p>",
         {"p [bi:\u0928\u092e\u0938\u094d\u0924\u0947 \u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35 ]ok"}},
    };
    for (const DocxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_docx(c.body, {{"word/styles.xml", styles}}), c.expected);
    }
}

TEST(DocxImport, StylesNumberingAndHeadings) {
    const std::string styles = styles_part(
        "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val='22'/></w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:styleId='Custom'><w:name w:val='Fancy'/><w:basedOn w:val='H2'/></w:style>"
        "<w:style w:styleId='H2'><w:name w:val='heading 2'/></w:style>"
        "<w:style w:styleId='Outline5'><w:pPr><w:outlineLvl w:val='5'/></w:pPr></w:style>"
        "<w:style w:styleId='Ital'><w:rPr><w:i/></w:rPr></w:style>"
        "<w:style w:styleId='Strong'><w:rPr><w:b/></w:rPr></w:style>"
        "<w:style w:styleId='NoteMark'><w:rPr><w:vertAlign w:val='superscript'/><w:smallCaps/></w:rPr>"
        "</w:style>"
        "<w:style w:styleId='Listed'><w:pPr><w:numPr><w:numId w:val='1'/></w:numPr></w:pPr></w:style>"
        "<w:style w:styleId='LoopA'><w:basedOn w:val='LoopB'/></w:style>"
        "<w:style w:styleId='LoopB'><w:basedOn w:val='LoopA'/></w:style>");
    const std::string numbering =
        "<w:numbering xmlns:w='w'><w:num w:numId='1'><w:abstractNumId w:val='7'/></w:num>"
        "<w:num w:numId='2'><w:abstractNumId w:val='7'/></w:num>"
        "<w:abstractNum w:abstractNumId='7'><w:lvl w:ilvl='0'><w:numFmt w:val='decimal'/><w:lvlText "
        "w:val='%1.'/></w:lvl>"
        "<w:lvl w:ilvl='1'><w:numFmt w:val='lowerLetter'/><w:lvlText w:val='%1.%2)'/></w:lvl>"
        "<w:lvl w:ilvl='2'><w:numFmt w:val='none'/></w:lvl><w:lvl w:ilvl='9'><w:numFmt w:val='x'/></w:lvl>"
        "</w:abstractNum></w:numbering>";
    const auto item = [](const std::string& id, int level, const std::string& text) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val='" + std::to_string(level) + "'/><w:numId w:val='" + id +
               "'/></w:numPr></w:pPr>" + run(text) + "</w:p>";
    };
    const auto styled = [](const std::string& style, const std::string& inner) {
        return "<w:p><w:pPr><w:pStyle w:val='" + style + "'/></w:pPr>" + inner + "</w:p>";
    };
    const std::string body =
        styled("Custom", run("c")) + styled("Outline5", run("o")) + styled("LoopA", run("l")) +
        styled("Ital", run("bi", "<w:rStyle w:val='Strong'/>")) + item("1", 0, "one") + item("1", 1, "sub") +
        item("1", 1, "sub2") + item("1", 0, "two") + item("1", 1, "again") + item("1", 2, "none") +
        item("2", 0, "other") + item("0", 0, "zero") + styled("Listed", run("from style")) +
        item("9", 12, "unknown") +
        styled("Ital", run("n", "<w:rStyle w:val='NoteMark'/>") +
                           run("b", "<w:rStyle w:val='NoteMark'/><w:vertAlign w:val='baseline'/><w:caps/>") +
                           run("s", "<w:vertAlign w:val='subscript'/>") +
                           run("r", "<w:position w:val='6'/>") +
                           run("u", "<w:position w:val='-6'/><w:sz w:val='14'/>")) +
        "<w:p><w:pPr><w:pStyle w:val='H2'/><w:numPr><w:numId w:val='1'/></w:numPr></w:pPr>" + run("heading") +
        "</w:p>";
    EXPECT_EQ(describe_docx(body, {{"word/styles.xml", styles}, {"word/numbering.xml", numbering}}),
              (std::vector<std::string>{"h2 c", "h3 o", "p l", "p [bi:bi]", "p 1.@0 one", "p 1.a)@1 sub",
                                        "p 1.b)@1 sub2", "p 2.@0 two", "p 2.a)@1 again", "p @2 none",
                                        "p 1.@0 other", "p zero", "p 3.@0 from style", "p \u25aa@12 unknown",
                                        "p [i^k:n][iC:b][i_:s][i:r][i_:u]", "h2 4.\theading"}));
}

// A level's lvlRestart names the levels whose items restart it: those above the given one, or none at 0, as
// legal numbering keeps counting its sections across chapters.
TEST(DocxImport, LevelsRestartAfterTheLevelsTheirRestartNames) {
    const std::string numbering =
        "<w:numbering xmlns:w='w'><w:abstractNum w:abstractNumId='0'>"
        "<w:lvl w:ilvl='0'><w:start w:val='1'/><w:numFmt w:val='decimal'/><w:lvlText w:val='%1.'/></w:lvl>"
        "<w:lvl w:ilvl='1'><w:start w:val='1'/><w:lvlRestart w:val='0'/><w:numFmt w:val='decimal'/>"
        "<w:lvlText w:val='%1.%2'/></w:lvl>"
        "<w:lvl w:ilvl='2'><w:start w:val='1'/><w:lvlRestart w:val='1'/><w:numFmt w:val='decimal'/>"
        "<w:lvlText w:val='%3)'/></w:lvl></w:abstractNum>"
        "<w:num w:numId='1'><w:abstractNumId w:val='0'/></w:num></w:numbering>";
    std::string body;
    for (const auto& [level, text] : std::vector<std::pair<int, std::string>>{
             {0, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {2, "e"}, {0, "f"}, {1, "g"}, {2, "h"}}) {
        body += "<w:p><w:pPr><w:numPr><w:ilvl w:val='" + std::to_string(level) +
                "'/><w:numId w:val='1'/></w:numPr></w:pPr>" + run(text) + "</w:p>";
    }
    EXPECT_EQ(describe_docx(body, {{"word/numbering.xml", numbering}}),
              (std::vector<std::string>{"p 1.@0 a", "p 1.1@1 b", "p 1)@2 c", "p 1.2@1 d", "p 2)@2 e",
                                        "p 2.@0 f", "p 2.3@1 g", "p 1)@2 h"}));
}

// LibreOffice and pandoc give a numbering instance levels or starts of its own over a shared list.
TEST(DocxImport, LevelOverridesOfANumberingInstance) {
    const std::string numbering =
        "<w:numbering xmlns:w='w'>"
        "<w:num w:numId='1'><w:abstractNumId w:val='5'/></w:num>"
        "<w:num w:numId='2'><w:abstractNumId w:val='5'/>"
        "<w:lvlOverride w:ilvl='0'><w:lvl w:ilvl='0'><w:start w:val='1'/><w:numFmt w:val='decimal'/>"
        "<w:lvlText w:val='%1.'/></w:lvl></w:lvlOverride>"
        "<w:lvlOverride w:ilvl='1'><w:startOverride w:val='4'/><w:lvl w:ilvl='1'><w:numFmt "
        "w:val='lowerRoman'/><w:lvlText w:val='(%2)'/></w:lvl></w:lvlOverride>"
        "<w:lvlOverride w:ilvl='2'><w:startOverride w:val='3'/></w:lvlOverride>"
        "<w:lvlOverride w:ilvl='12'><w:startOverride w:val='9'/></w:lvlOverride></w:num>"
        "<w:abstractNum w:abstractNumId='5'>"
        "<w:lvl w:ilvl='0'><w:numFmt w:val='bullet'/><w:lvlText w:val='\u25e6'/></w:lvl>"
        "<w:lvl w:ilvl='1'><w:numFmt w:val='bullet'/><w:lvlText w:val='\u25aa'/></w:lvl>"
        "<w:lvl w:ilvl='2'><w:numFmt w:val='decimal'/><w:lvlText w:val='%3.'/></w:lvl>"
        "</w:abstractNum></w:numbering>";
    const auto item = [](const std::string& id, int level, const std::string& text) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val='" + std::to_string(level) + "'/><w:numId w:val='" + id +
               "'/></w:numPr></w:pPr>" + run(text) + "</w:p>";
    };
    const std::string body = item("2", 0, "one") + item("2", 1, "sub") + item("2", 1, "sub2") +
                             item("2", 2, "deep") + item("2", 0, "two") + item("1", 0, "shared") +
                             item("1", 2, "shared deep");
    EXPECT_EQ(describe_docx(body, {{"word/numbering.xml", numbering}}),
              (std::vector<std::string>{"p 1.@0 one", "p (iv)@1 sub", "p (v)@1 sub2", "p 3.@2 deep",
                                        "p 2.@0 two", "p \u25e6@0 shared", "p 1.@2 shared deep"}));
}

// A list in a list style has no levels of its own: Word keeps them in the list that defines the style.
TEST(DocxImport, ListsOfAListStyleTakeItsLevels) {
    const std::string numbering =
        "<w:numbering xmlns:w='w'><w:abstractNum w:abstractNumId='1'><w:numStyleLink w:val='Outline'/>"
        "</w:abstractNum><w:abstractNum w:abstractNumId='2'><w:styleLink w:val='Outline'/>"
        "<w:lvl w:ilvl='0'><w:numFmt w:val='upperRoman'/><w:lvlText w:val='%1.'/></w:lvl>"
        "<w:lvl w:ilvl='1'><w:numFmt w:val='upperLetter'/><w:lvlText w:val='%2.'/></w:lvl></w:abstractNum>"
        "<w:num w:numId='5'><w:abstractNumId w:val='1'/></w:num></w:numbering>";
    const auto item = [](int level, const std::string& text) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val='" + std::to_string(level) +
               "'/><w:numId w:val='5'/></w:numPr></w:pPr>" + run(text) + "</w:p>";
    };
    EXPECT_EQ(
        describe_docx(item(0, "one") + item(1, "sub") + item(0, "two"), {{"word/numbering.xml", numbering}}),
        (std::vector<std::string>{"p I.@0 one", "p A.@1 sub", "p II.@0 two"}));
}

TEST(DocxImport, IndentsAndAlignment) {
    const auto paragraph = [](const std::string& ppr) {
        const auto result = import_parts(
            {{"word/document.xml", document("<w:p><w:pPr>" + ppr + "</w:pPr>" + run("x") + "</w:p>")}});
        return test::paragraph_at(result->blocks, 0);
    };
    EXPECT_EQ(paragraph("<w:ind w:left='720'/>").indent, 2);
    EXPECT_EQ(paragraph("<w:ind w:start='1000'/>").indent, 3);
    EXPECT_EQ(paragraph("<w:ind w:left='100000'/>").indent, 6);
    EXPECT_EQ(paragraph("<w:ind w:left='-720'/>").indent, 0);
    EXPECT_EQ(paragraph("<w:ind w:left='720'/><w:numPr><w:numId w:val='4'/></w:numPr>").indent, 0);
    EXPECT_EQ(paragraph("<w:jc w:val='both'/>").align, ImportAlign::Justify);
    EXPECT_EQ(paragraph("<w:jc w:val='end'/>").align, ImportAlign::Right);

    // A style's indent, as of a block quote, counts where the paragraph sets no edge of its own.
    const std::string styles = styles_part(
        "<w:style w:styleId='Base'><w:pPr><w:ind w:left='720'/></w:pPr></w:style>"
        "<w:style w:styleId='Quote'><w:basedOn w:val='Base'/><w:pPr><w:ind "
        "w:firstLine='0'/></w:pPr></w:style>");
    const auto styled = [&](const std::string& ppr) {
        const auto result =
            import_parts({{"word/styles.xml", styles},
                          {"word/document.xml", document("<w:p><w:pPr><w:pStyle w:val='Quote'/>" + ppr +
                                                         "</w:pPr>" + run("x") + "</w:p>")}});
        return test::paragraph_at(result->blocks, 0).indent;
    };
    EXPECT_EQ(styled(""), 2);
    EXPECT_EQ(styled("<w:ind w:hanging='200'/>"), 2);
    EXPECT_EQ(styled("<w:ind w:left='0'/>"), 0);
    EXPECT_EQ(styled("<w:numPr><w:numId w:val='4'/></w:numPr>"), 0);
}

// A paragraph set to start a page, by itself or by its style as LibreOffice writes a style's page break,
// follows a page break, and one that ends a section starting on a page is followed by one; its own
// setting wins, and a paragraph in a table's cell starts no page.
// Word writes some links as fields: the result of a HYPERLINK field links to its target, also around a
// field nested in it, and to the place in the page it names; a link to a place in the document, or
// another field, links nowhere. A link of the part keeps the place in the page Word keeps apart.
TEST(DocxImport, HyperlinkFieldsLinkTheirResult) {
    const auto field = [](const std::string& instruction, const std::string& result) {
        return "<w:r><w:fldChar w:fldCharType='begin'/></w:r><w:r><w:instrText xml:space='preserve'>" +
               instruction + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType='separate'/></w:r>" + result +
               "<w:r><w:fldChar w:fldCharType='end'/></w:r>";
    };
    const std::string body =
        "<w:p>" + run("a ") +
        field(" HYPERLINK \"https://f.example/\" ", run("web") + field("PAGE", run("3")) + run("!")) +
        run(" b ") + field("HYPERLINK \\l \"mark\"", run("here")) + run(" ") + field("DATE", run("today")) +
        field(" HYPERLINK \"https://p.example/\" \\l \"part\" ", run("part")) +
        "<w:hyperlink r:id='web' w:anchor='frag'>" + run("rel") + "</w:hyperlink>" +
        "<w:fldSimple w:instr='HYPERLINK \"https://s.example/\"'>" + run("simple") + "</w:fldSimple></w:p>";
    EXPECT_EQ(describe_docx(body, {{"word/_rels/document.xml.rels", kRelationships}}),
              (std::vector<std::string>{
                  "p a [:web3!->https://f.example/] b here today[:part->https://p.example/#part]"
                  "[:rel->https://x.org/#frag][:simple->https://s.example/]"}));
}

// What Word shows of a field is its result: a field nested in another's instruction shows nothing of its
// own, a field without a result shows nothing, and a field whose marks are hidden still ends where its
// end mark stands. Of tracked changes the text now in place shows: inserted and moved-here text, not
// deleted or moved-away text or rows; a paragraph whose mark is deleted, or hidden as a style separator
// is, runs on into the next.
TEST(DocxImport, FieldResultsAndTrackedChangesShowAsWordShowsThem) {
    const auto mark = [](const std::string& type, const std::string& props = "") {
        return "<w:r><w:rPr>" + props + "</w:rPr><w:fldChar w:fldCharType='" + type + "'/></w:r>";
    };
    const auto instruction = [](const std::string& text, const std::string& props = "") {
        return "<w:r><w:rPr>" + props + "</w:rPr><w:instrText xml:space='preserve'>" + text +
               "</w:instrText></w:r>";
    };
    const std::string hidden = "<w:vanish/>";
    const auto cell_of = [](const std::string& text) { return "<w:tc><w:p>" + run(text) + "</w:p></w:tc>"; };
    const std::vector<DocxCase> cases = {
        {"a field in another's instruction",
         "<w:p>" + run("A") + mark("begin") + instruction(" IF ") + mark("begin") +
             instruction(" MERGEFIELD x ") + mark("separate") + run("«x»") + mark("end") +
             instruction(" = \"\" \"empty\" \"full\" ") + mark("separate") + run("full") + mark("end") +
             run("B") + "</w:p>",
         {"p AfullB"}},
        {"a field without a result",
         "<w:p>" + run("Index") + mark("begin") + instruction(" XE \"entry\" ") + mark("end") + run("ed") +
             "</w:p>",
         {"p Indexed"}},
        {"an instruction split over runs",
         "<w:p>" + mark("begin") + instruction(" HYPERLINK \"https://exa") + instruction("mple.org/\" ") +
             mark("separate") + run("site") + mark("end") + "</w:p>",
         {"p [:site->https://example.org/]"}},
        {"a field whose marks are hidden",
         "<w:p>" + mark("begin", hidden) + instruction(" HYPERLINK \"https://h.org/\" ", hidden) +
             mark("separate", hidden) + run("shown") + mark("end", hidden) + run(" after") + "</w:p>",
         {"p [:shown->https://h.org/] after"}},
        {"moved and deleted text",
         "<w:p>" + run("kept ") + "<w:moveFrom w:id='1'>" + run("away") + "</w:moveFrom><w:del w:id='2'>" +
             "<w:r><w:delText>gone</w:delText></w:r></w:del><w:moveTo w:id='3'>" + run("here") +
             "</w:moveTo><w:ins w:id='4'>" + run(" new") + "</w:ins></w:p>",
         {"p kept here new"}},
        {"a paragraph moved here",
         "<w:moveTo w:id='1'><w:p>" + run("moved") + "</w:p></w:moveTo>",
         {"p moved"}},
        {"a deleted paragraph mark and a style separator",
         "<w:p><w:pPr><w:rPr><w:del w:id='1'/></w:rPr></w:pPr>" + run("joined ") + "</w:p><w:p>" +
             run("here") + "</w:p><w:p><w:pPr><w:rPr><w:vanish/><w:specVanish/></w:rPr></w:pPr>" +
             run("Run-in.", "<w:b/>") + "</w:p><w:p>" + run(" Body") + "</w:p>",
         {"p joined here", "p [b:Run-in.] Body"}},
        {"a paragraph running on at the end of a cell",
         "<w:tbl><w:tr><w:tc><w:p><w:pPr><w:rPr><w:vanish/></w:rPr></w:pPr>" + run("in cell") +
             "</w:p></w:tc></w:tr></w:tbl><w:p>" + run("after") + "</w:p>",
         {"table", " row", "  cell*1", "   p in cell", "p after"}},
        {"a deleted row",
         "<w:tbl><w:tr>" + cell_of("a") + "</w:tr><w:tr><w:trPr><w:del w:id='1'/></w:trPr>" + cell_of("") +
             "</w:tr><w:tr>" + cell_of("c") + "</w:tr></w:tbl>",
         {"table", " row", "  cell*1", "   p a", " row", "  cell*1", "   p c"}},
    };
    for (const DocxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_docx(c.body), c.expected);
    }
}

// An equation comes in as the line Word writes it as in its linear form, scripts and limits raised and
// lowered, a part of several signs bracketed against a fraction's bar.
TEST(DocxImport, EquationsComeInAsTheirLinearText) {
    const auto t = [](const std::string& text) { return "<m:r><m:t>" + text + "</m:t></m:r>"; };
    const auto e = [&](const std::string& text) { return "<m:e>" + t(text) + "</m:e>"; };
    const std::vector<DocxCase> cases = {
        {"a fraction and a power",
         "<w:p>" + run("so ") + "<m:oMath><m:f><m:num>" + t("a+b") + "</m:num><m:den>" + t("c") +
             "</m:den></m:f>" + t("=") + "<m:sSup>" + e("x") + "<m:sup>" + t("2") +
             "</m:sup></m:sSup></m:oMath></w:p>",
         {"p so (a+b)/c=x[^:2]"}},
        {"a sum with limits and a function",
         "<w:p><m:oMathPara><m:oMathParaPr/><m:oMath><m:nary><m:naryPr><m:chr "
         "m:val='\u2211'/></m:naryPr><m:sub>" +
             t("i=1") + "</m:sub><m:sup>" + t("n") + "</m:sup>" + e("i") + "</m:nary><m:func><m:fName>" +
             t("sin") + "</m:fName>" + e("x") + "</m:func></m:oMath></m:oMathPara></w:p>",
         {"p \u2211[_:i=1][^:n]isin x"}},
        {"a root, brackets and a matrix",
         "<w:p><m:oMath><m:rad><m:radPr><m:degHide m:val='1'/></m:radPr><m:deg/>" + e("x+1") +
             "</m:rad><m:rad><m:deg>" + t("3") + "</m:deg>" + e("y") +
             "</m:rad><m:d><m:dPr><m:begChr m:val='['/>"
             "<m:endChr m:val=']'/></m:dPr>" +
             e("a") + e("b") + "</m:d><m:m><m:mPr/><m:mr>" + e("1") + e("0") + "</m:mr><m:mr>" + e("0") +
             e("1") + "</m:mr></m:m></m:oMath></w:p>",
         {"p \u221a(x+1)[^:3]\u221ay[a|b]1 0; 0 1"}},
    };
    for (const DocxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe_docx(c.body), c.expected);
    }
}

// Word writes a text box as a shape twice over, for readers of its shapes and for older ones: the box's
// paragraphs come in once, after the paragraph the shape stands in, a picture in the box with them.
TEST(DocxImport, TextBoxesFollowTheirParagraph) {
    const auto box = [](const std::string& content) {
        return "<w:txbxContent>" + content + "</w:txbxContent>";
    };
    const std::string inner = "<w:p>" + run("boxed") +
                              "</w:p><w:p><w:r><w:drawing><a:blip r:embed='img'/>"
                              "</w:drawing></w:r></w:p>";
    const std::string shape =
        "<w:r><mc:AlternateContent xmlns:mc='mc'><mc:Choice Requires='wps'><w:drawing><wp:anchor "
        "xmlns:wp='wp'>"
        "<wps:txbx xmlns:wps='wps'>" +
        box(inner) +
        "</wps:txbx></wp:anchor></w:drawing></mc:Choice><mc:Fallback>"
        "<w:pict><v:textbox xmlns:v='v'>" +
        box(inner) +
        "</v:textbox></w:pict></mc:Fallback>"
        "</mc:AlternateContent></w:r>";
    const std::string nested = "<w:r><w:pict>" +
                               box("<w:p>" + run("outer") + "<w:r><w:pict>" +
                                   box("<w:p>" + run("inner") + "</w:p>") + "</w:pict></w:r></w:p>") +
                               "</w:pict></w:r>";
    EXPECT_EQ(
        describe_docx("<w:p>" + run("before ") + shape + run("after") + "</w:p><w:p>" + nested + "</w:p>",
                      {{"word/_rels/document.xml.rels", kRelationships}, {"word/media/a.png", "PNG"}}),
        (std::vector<std::string>{"p before after", "p boxed", "picture 3", "p ", "p outer", "p inner"}));
}

// Word numbers paragraphs by their style: a list's level that names the style sets its paragraphs at
// that level, whatever the style's own numbering says; a numbered heading keeps its number as text,
// with what the level puts after it.
TEST(DocxImport, StyleListsTakeTheirLevelAndHeadingsKeepTheirNumber) {
    const auto level = [](int index, const std::string& format, const std::string& text,
                          const std::string& style, const std::string& suffix = "") {
        return "<w:lvl w:ilvl='" + std::to_string(index) + "'><w:start w:val='1'/><w:numFmt w:val='" +
               format + "'/><w:pStyle w:val='" + style + "'/>" + suffix + "<w:lvlText w:val='" + text +
               "'/></w:lvl>";
    };
    const std::string numbering =
        "<w:numbering xmlns:w='w'><w:abstractNum w:abstractNumId='0'>" + level(0, "decimal", "%1.", "H1") +
        level(1, "decimal", "%1.%2", "H2", "<w:suff w:val='space'/>") + "</w:abstractNum>" +
        "<w:abstractNum w:abstractNumId='1'>" + level(0, "decimal", "%1.", "List") +
        level(1, "lowerLetter", "%2)", "List2") + "</w:abstractNum>" +
        "<w:num w:numId='1'><w:abstractNumId w:val='0'/></w:num>"
        "<w:num w:numId='2'><w:abstractNumId w:val='1'/></w:num></w:numbering>";
    const auto style = [](const std::string& id, const std::string& name, const std::string& num) {
        return "<w:style w:styleId='" + id + "'><w:name w:val='" + name + "'/><w:pPr><w:numPr>" + num +
               "</w:numPr></w:pPr></w:style>";
    };
    const std::string styles = styles_part(
        style("H1", "heading 1", "<w:numId w:val='1'/>") + style("H2", "heading 2", "<w:numId w:val='1'/>") +
        style("List", "List Number", "<w:numId w:val='2'/>") +
        style("List2", "List Number 2", "<w:ilvl w:val='0'/><w:numId w:val='2'/>") +
        style("Unlisted", "heading 1", "<w:numId w:val='7'/>"));
    const auto styled = [](const std::string& id, const std::string& text) {
        return "<w:p><w:pPr><w:pStyle w:val='" + id + "'/></w:pPr>" + run(text) + "</w:p>";
    };
    const std::string body = styled("H1", "Intro") + styled("H2", "Background") + styled("List", "first") +
                             styled("List2", "sub a") + styled("List2", "sub b") + styled("List", "second") +
                             styled("H1", "Methods") + styled("Unlisted", "No list");
    EXPECT_EQ(describe_docx(body, {{"word/styles.xml", styles}, {"word/numbering.xml", numbering}}),
              (std::vector<std::string>{"h1 1.\tIntro", "h2 1.1 Background", "p 1.@0 first", "p a)@1 sub a",
                                        "p b)@1 sub b", "p 2.@0 second", "h1 2.\tMethods", "h1 No list"}));
}

// Note references take the texts of the notes part; a separator is no note, and a reference to no
// note adds nothing.
TEST(DocxImport, NoteReferencesTakeTheirNotesText) {
    const std::string notes =
        "<w:footnotes xmlns:w='w'><w:footnote w:type='separator' w:id='-1'><w:p>" + run("---") +
        "</w:p></w:footnote><w:footnote w:id='1'><w:p><w:r><w:footnoteRef/></w:r>" + run(" see ") +
        "<w:hyperlink>" + run("there") + "</w:hyperlink><w:r><w:tab/></w:r></w:p><w:p>" + run("more") +
        run(" hidden", "<w:vanish/>") + "<w:moveTo w:id='1'>" + run(" moved") +
        "</w:moveTo><w:r><w:t>non</w:t><w:noBreakHyphen/><w:t>stop</w:t></w:r>" +
        "</w:p></w:footnote></w:footnotes>";
    const std::string body =
        "<w:p>" + run("a") + "<w:r><w:footnoteReference w:id='1'/></w:r>" + run("b") +
        "<w:r><w:footnoteReference w:id='-1'/><w:endnoteReference w:id='1'/></w:r></w:p>";
    EXPECT_EQ(describe_docx(body, {{"word/footnotes.xml", notes}}),
              (std::vector<std::string>{"p a[note:see there\t\nmore movednon\u2011stop]b"}));
}

TEST(DocxImport, APageBreakBeforeAParagraphStartsAPage) {
    const std::string styles = styles_part(
        "<w:style w:styleId='Chapter'><w:pPr><w:pageBreakBefore/></w:pPr></w:style>"
        "<w:style w:styleId='Part'><w:basedOn w:val='Chapter'/></w:style>");
    const auto styled = [](const std::string& style, const std::string& own, const std::string& text) {
        return "<w:p><w:pPr><w:pStyle w:val='" + style + "'/>" + own + "</w:pPr>" + run(text) + "</w:p>";
    };
    const std::string body = styled("Body", "", "a") + styled("Part", "", "b") +
                             styled("Part", "<w:pageBreakBefore w:val='0'/>", "c") +
                             styled("Body", "<w:pageBreakBefore/>", "d") + "<w:tbl><w:tr><w:tc>" +
                             styled("Chapter", "", "e") + "</w:tc></w:tr></w:tbl>";
    EXPECT_EQ(describe_docx(body, {{"word/styles.xml", styles}}),
              (std::vector<std::string>{"p a", "page break", "p b", "p c", "page break", "p d", "table",
                                        " row", "  cell*1", "   p e"}));

    // A section break, which starts the next section on a page unless it says otherwise, follows the
    // paragraph that ends the section.
    const auto ending = [](const std::string& section, const std::string& text) {
        return "<w:p><w:pPr><w:sectPr>" + section + "</w:sectPr></w:pPr>" + run(text) + "</w:p>";
    };
    EXPECT_EQ(describe_docx(ending("", "a") + ending("<w:type w:val='continuous'/>", "b") +
                            ending("<w:type w:val='oddPage'/>", "c") + "<w:p>" + run("d") + "</w:p>"),
              (std::vector<std::string>{"p a", "page break", "p b", "p c", "page break", "p d"}));
}

TEST(DocxImport, TablesWithMergesSpansAndHeaders) {
    const auto cell = [](const std::string& tcpr, const std::string& text) {
        return "<w:tc><w:tcPr>" + tcpr + "</w:tcPr><w:p>" + text + "</w:p></w:tc>";
    };
    const std::string table =
        "<w:tbl><w:tblGrid><w:gridCol w:w='100'/><w:gridCol w:w='x'/></w:tblGrid>"
        "<w:tr>" +
        cell("", run("a", "<w:b/>")) + cell("<w:vMerge w:val='restart'/>", run("b", "<w:b/>")) +
        "</w:tr>"
        "<w:sdt><w:sdtContent><w:tr>" +
        cell("<w:gridSpan w:val='0'/>", run("c")) + cell("<w:vMerge/>", run("lost")) +
        "</w:tr></w:sdtContent></w:sdt>"
        "<w:tr><w:tc><w:tcPr><w:gridSpan "
        "w:val='99'/></w:tcPr><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:tc></w:tr>"
        "</w:tbl>";
    const auto result = import_parts({{"word/document.xml", document(table)}});
    ASSERT_TRUE(result);
    EXPECT_EQ(
        test::describe_word_result(*result),
        (std::vector<std::string>{"title: none", "table", " header row", "  cell*1", "   p [b:a]",
                                  "  cell*1^2", "   p [b:b]", " row", "  cell*1", "   p c", "  cell*1",
                                  " row", "  cell*64", "   table", "    row", "     cell*1", "      p "}));
    const ImportTable& parsed = test::table_at(result->blocks, 0);
    EXPECT_EQ(parsed.column_widths, (std::vector<float>{100, 0}));
}

// A red word and a grey header cell come in with their colours; "auto" is the colour of no style.
TEST(DocxImport, ColoursOfTextAndCellShading) {
    const std::string styles = styles_part(
        "<w:style w:styleId='Blue'><w:rPr><w:color w:val='1F4E79'/></w:rPr></w:style>"
        "<w:style w:styleId='Green'><w:rPr><w:color w:val='00B050'/></w:rPr></w:style>");
    const auto styled = [](const std::string& style, const std::string& inner) {
        return "<w:p><w:pPr><w:pStyle w:val='" + style + "'/></w:pPr>" + inner + "</w:p>";
    };
    const auto cell = [](const std::string& shd, const std::string& text) {
        return "<w:tc><w:tcPr>" + shd + "</w:tcPr><w:p>" + run(text) + "</w:p></w:tc>";
    };
    const std::string body =
        "<w:p>" + run("red", "<w:color w:val='FF0000'/>") + run(" plain") +
        run(" bad", "<w:color w:val='red'/>") +
        run(" themed", "<w:color w:val='C00000' w:themeColor='accent2'/>") + "</w:p>" +
        styled("Blue", run("style ") + run("auto", "<w:color w:val='auto'/>") +
                           run(" char", "<w:rStyle w:val='Green'/>") +
                           run(" bold", "<w:b/><w:color w:val='1f4e79'/>")) +
        "<w:tbl><w:tr>" + cell("<w:shd w:val='clear' w:color='auto' w:fill='D9D9D9'/>", "grey") +
        cell("<w:shd w:val='clear' w:color='auto' w:fill='auto'/>", "none") +
        cell("<w:shd w:val='solid' w:color='002060' w:fill='FFFFFF'/>", "solid") +
        cell("<w:shd w:val='nil' w:fill='FF0000'/>", "nil") +
        cell("<w:shd w:val='pct10' w:color='auto' w:fill='auto'/>", "shade") +
        cell("<w:shd w:val='pct25' w:color='FF0000' w:fill='0000FF'/>", "mixed") +
        cell("<w:shd w:val='pct50' w:color='auto' w:fill='FFFF00'/>", "half") + "</w:tr></w:tbl>";
    EXPECT_EQ(describe_docx(body, {{"word/styles.xml", styles}}),
              (std::vector<std::string>{"p [#ff0000:red] plain bad[#c00000: themed]",
                                        "p [#1f4e79:style ]auto[#00b050: char][b#1f4e79: bold]", "table",
                                        " row", "  cell*1 #d9d9d9", "   p grey", "  cell*1", "   p none",
                                        "  cell*1 #002060", "   p solid", "  cell*1", "   p nil",
                                        "  cell*1 #e6e6e6", "   p shade", "  cell*1 #4000bf", "   p mixed",
                                        "  cell*1 #808000", "   p half"}));
}

// A table style shades its header row and bands of rows, and sets their text, as the table's look says,
// over the style it is based on; a cell's own fill, even none, stands over them, and a paragraph's or
// run's own format over its text.
TEST(DocxImport, TableStylesShadeHeaderRowsAndBands) {
    const std::string styles = styles_part(
        "<w:style w:type='table' w:styleId='Base'><w:tcPr><w:shd w:val='clear' w:fill='F2F2F2'/></w:tcPr>"
        "</w:style><w:style w:type='table' w:styleId='Grid'><w:basedOn w:val='Base'/>"
        "<w:tblStylePr w:type='firstRow'><w:rPr><w:b/><w:color w:val='FFFFFF'/></w:rPr><w:tcPr><w:shd "
        "w:val='clear' "
        "w:fill='4472C4'/></w:tcPr></w:tblStylePr>"
        "<w:tblStylePr w:type='band1Horz'><w:tcPr><w:shd w:val='clear' w:fill='D9E2F3'/></w:tcPr>"
        "</w:tblStylePr><w:tblStylePr w:type='lastCol'><w:tcPr><w:shd w:val='clear' w:fill='00B050'/>"
        "</w:tcPr></w:tblStylePr></w:style>");
    const auto cell = [](const std::string& tcpr, const std::string& rpr = "") {
        return "<w:tc><w:tcPr>" + tcpr + "</w:tcPr><w:p>" + run("x", rpr) + "</w:p></w:tc>";
    };
    const auto row = [&](const std::string& cells) { return "<w:tr>" + cells + "</w:tr>"; };
    const std::string grid = "<w:tblGrid><w:gridCol w:w='1'/><w:gridCol w:w='1'/></w:tblGrid>";
    const std::string body =
        "<w:tbl><w:tblPr><w:tblStyle w:val='Grid'/><w:tblLook w:val='04A0'/></w:tblPr>" + grid +
        row(cell("") + cell("", "<w:color w:val='auto'/><w:b w:val='0'/>")) + row(cell("") + cell("")) +
        row(cell("") + cell("")) +
        row(cell("<w:shd w:val='clear' w:fill='FF0000'/>") + cell("<w:shd w:val='clear' w:fill='auto'/>")) +
        "</w:tbl><w:tbl><w:tblPr><w:tblStyle w:val='Grid'/><w:tblLook w:firstRow='0' w:lastColumn='1' "
        "w:noHBand='1'/></w:tblPr>" +
        grid + row(cell("") + cell("")) + "</w:tbl>";
    const auto result = import_parts({{"word/document.xml", document(body)}, {"word/styles.xml", styles}});
    ASSERT_TRUE(result);
    std::vector<std::string> fills;
    for (const ImportBlock& block : result->blocks) {
        const auto* table = std::get_if<ImportTable>(&block.value);
        if (table == nullptr) continue;
        for (const ImportRow& r : table->rows) {
            std::string line;
            for (const ImportCell& c : r.cells) {
                line += (line.empty() ? "" : " ") +
                        (c.shading ? test::describe_colour(*c.shading) : std::string("-")) + " " +
                        test::describe_word_runs(test::paragraph_at(c.blocks, 0).runs);
            }
            fills.push_back(line);
        }
    }
    EXPECT_EQ(fills,
              (std::vector<std::string>{"#4472c4 [b#ffffff:x] #4472c4 x", "#d9e2f3 x #d9e2f3 x",
                                        "#f2f2f2 x #f2f2f2 x", "#ff0000 x - x", "#f2f2f2 x #00b050 x"}));
}

TEST(DocxImport, BodyNestingDeeperThan32IsIgnored) {
    const auto controls = [](int depth) {
        return test::nested("<w:sdt><w:sdtContent>", "</w:sdtContent></w:sdt>", depth,
                            "<w:p>" + run("x") + "</w:p>");
    };
    EXPECT_EQ(describe_docx(controls(32)), std::vector<std::string>{"p x"});
    EXPECT_EQ(describe_docx(controls(33)), std::vector<std::string>{});
}

TEST(DocxImport, PictureReadFailuresAndLimits) {
    const std::string big(0x4000001, 'x');
    const auto result =
        import_parts({{"word/document.xml",
                       document("<w:p><w:r><w:drawing><a:blip r:embed='big'/></w:drawing></w:r></w:p>")},
                      {"word/_rels/document.xml.rels", kRelationships},
                      {"word/media/big.png", big}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), ImportError::TooLarge);
}

TEST(DocxSideParts, RelationshipsAndTitle) {
    const DocxRelationships table = read_docx_relationships(
        "<Relationships><Relationship Id='a' Target='https://x.org' TargetMode='External'/>"
        "<Relationship Id='b' Target='https://x.org'/><Relationship Id='c' Target='./media/i.png'/>"
        "<Relationship Id='c' Target='../x'/><Relationship Target='no-id'/></Relationships>");
    EXPECT_EQ(table,
              (DocxRelationships{{"a", "https://x.org"}, {"b", "word/https://x.org"}, {"c", "word/../x"}}));
    EXPECT_TRUE(read_docx_relationships("<Relationships>").empty());
    EXPECT_EQ(read_docx_title("<cp:coreProperties><dc:title> A title </dc:title></cp:coreProperties>"),
              "A title");
    EXPECT_EQ(read_docx_title("<cp:coreProperties><dc:title/></cp:coreProperties>"), std::nullopt);
}

TEST(DocxSideParts, RunPropertiesAndOnOff) {
    const auto tree =
        parse_xml("<rPr><u w:val='none'/><b/><sz w:val='21'/><strike w:val='false'/><dstrike/></rPr>", 100);
    const DocxRunProps props = read_docx_run_props(tree->root_element());
    EXPECT_EQ(props.underline, false);
    EXPECT_EQ(props.bold, true);
    EXPECT_EQ(props.strike, false);
    EXPECT_FLOAT_EQ(props.size.value(), 10.5f);
    const auto bad = parse_xml("<rPr><sz w:val='big'/></rPr>", 100);
    EXPECT_FALSE(read_docx_run_props(bad->root_element()).size);
}

TEST(DocxSideParts, NextListMarkerWithoutNumberingGivesBulletsByLevel) {
    DocxNumbering numbering;
    EXPECT_EQ(next_list_marker(numbering, "1", 0), "\u2022");
    EXPECT_EQ(next_list_marker(numbering, "1", 1), "\u25e6");
    EXPECT_EQ(next_list_marker(numbering, "1", 2), "\u25aa");
    EXPECT_EQ(next_list_marker(numbering, "1", 3), "\u2022");
}

}  // namespace
}  // namespace docimport
