#include "layout/compose/text_variables.hpp"

#include <gtest/gtest.h>

namespace layout::compose {
namespace {

using model::Para;

model::Run text_run(std::string text) {
    model::Run run;
    run.text = std::move(text);
    return run;
}

model::Run special_run(model::RunSpecial special) {
    model::Run run;
    run.special = std::move(special);
    return run;
}

Para para_of(std::vector<model::Run> runs, std::optional<std::string> style = std::nullopt) {
    Para para;
    para.style = std::move(style);
    para.runs = std::move(runs);
    return para;
}

class TextVariables : public ::testing::Test {
  protected:
    TextVariables() {
        document.pages.resize(6);
        document.setup.facing = true;
        document.info.title = "Salt Roads";
        document.variables.push_back({"chapter", model::RunningHeader{"h1"}});
        document.variables.push_back({"when", model::DateVariable{"dd.MM.yyyy"}});
        document.variables.push_back({"plain", model::DateVariable{"today"}});
        document.variables.push_back({"title", model::TitleVariable{}});
        document.variables.push_back({"part", model::SectionMarker{}});
        job.file_name = "salt.folvane";
        job.date = {2026, 3, 5};
    }

    std::string expand(const Para& para, std::uint64_t page) {
        return expand_text_variables(document, job, para, numbering, page, values).paragraph.text;
    }

    model::Document document;
    CompositionJob job;
    NumberingState numbering;
    VariableValues values;
};

TEST_F(TextVariables, PageNumbersOnFacingPages) {
    document.sections.push_back({3, 1, model::NumberStyle::RomanLower, "A-", "Appendix"});
    document.sections.push_back({0, 1, model::NumberStyle::Arabic, "", "Body"});
    const Para para = para_of({special_run(model::PageNumber{model::PageNumberKind::Previous}), text_run("|"),
                               special_run(model::PageNumber{model::PageNumberKind::Current}), text_run("|"),
                               special_run(model::PageNumber{model::PageNumberKind::Next}), text_run("|"),
                               special_run(model::PageNumber{model::PageNumberKind::Count}), text_run("|"),
                               special_run(model::SectionMarker{})});
    struct Case {
        std::uint64_t page;
        std::string expected;
    };
    const Case cases[] = {
        {0, "|1|2|6|Body"},             // right-hand first page: no previous
        {1, "1|2|3|6|Body"},            // left-hand
        {3, "3|A-i|A-ii|6|Appendix"},   // a section starts on a left-hand page
        {5, "A-ii|A-iii||6|Appendix"},  // last page: no next
    };
    for (const Case& c : cases) EXPECT_EQ(expand(para, c.page), c.expected) << c.page;
    EXPECT_TRUE(expand_text_variables(document, job, para, numbering, 0, values).page_dependent);
}

TEST_F(TextVariables, RunningHeaderTakesTheValueOfItsPage) {
    values[{"h1", 1}] = "Harbours";
    values[{"h1", 2}] = "Mountains";
    const Para para = para_of({special_run(model::VariableRef{"chapter"})});
    EXPECT_EQ(expand(para, 1), "Harbours");
    EXPECT_EQ(expand(para, 2), "Mountains");
    EXPECT_EQ(expand(para, 3), "");
    const ResolvedBlock block = expand_text_variables(document, job, para, numbering, 3, values);
    EXPECT_TRUE(block.page_dependent);  // also when it shows nothing
    ASSERT_EQ(block.paragraph.spans.size(), 1u);
    EXPECT_EQ(block.paragraph.spans[0].end, 0u);
}

TEST_F(TextVariables, DocumentVariables) {
    const Para para = para_of({special_run(model::VariableRef{"when"}), text_run(" "),
                               special_run(model::VariableRef{"plain"}), text_run(" "),
                               special_run(model::VariableRef{"title"}), text_run(" "),
                               special_run(model::VariableRef{"nobody"})});
    EXPECT_EQ(expand(para, 0), "05.03.2026 today Salt Roads ");
    job.date = {987, 12, 31};
    EXPECT_EQ(expand(para_of({special_run(model::VariableRef{"when"})}), 0), "31.12.0987");
    EXPECT_FALSE(expand_text_variables(document, job, para, numbering, 0, values).page_dependent);
}

TEST_F(TextVariables, CrossReferences) {
    model::CrossRef ref{model::HeadingTarget{"Tides"}, "p. {page} ({text}), again {page}", "??"};
    values[{cross_ref_key(ref.target), 0}] =
        "12\x1F"
        "Tides";
    EXPECT_EQ(expand(para_of({special_run(ref)}), 0), "p. 12 (Tides), again 12");
    values[{cross_ref_key(ref.target), 0}] = "12";
    EXPECT_EQ(expand(para_of({special_run(ref)}), 0), "p. 12 (), again 12");
    ref.target = model::Anchor{"nowhere"};
    EXPECT_EQ(expand(para_of({special_run(ref)}), 0), "??");

    EXPECT_EQ(cross_ref_key(model::Anchor{"x"}),
              "\x01"
              "ax");
    const std::string long_heading(150, 'a');
    const std::string accented = long_heading + std::string(100, 'b');
    EXPECT_EQ(cross_ref_key(model::HeadingTarget{accented}).size(), 2u + 200u);
    std::string wide;
    for (int i = 0; i < 250; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(cross_ref_key(model::HeadingTarget{wide}).size(), 2u + 400u);  // cut by characters
}

TEST_F(TextVariables, ListNumbersCountAcrossLevelsAndRestart) {
    auto item = [](std::uint8_t level, std::optional<std::uint32_t> start = std::nullopt) {
        Para para = para_of({text_run("x")});
        para.list = model::List{model::Numbered{model::NumberStyle::Arabic, start, "."}, level, 18.0};
        return para;
    };
    std::vector<std::string> labels;
    for (const Para& para : {item(0), item(1), item(1), item(0), item(1), item(0, 5), item(0)}) {
        const std::string text = expand(para, 0);
        labels.push_back(text.substr(0, text.find('\t')));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1.", "1.", "2.", "2.", "1.", "5.", "6."}));

    const ResolvedBlock block = expand_text_variables(document, job, item(1), numbering, 0, values);
    EXPECT_FLOAT_EQ(block.paragraph.style.indent_left, 36.0f);
    EXPECT_FLOAT_EQ(block.paragraph.style.indent_first, -18.0f);
    ASSERT_FALSE(block.paragraph.style.tabs.empty());
    EXPECT_FLOAT_EQ(block.paragraph.style.tabs.front().position, 18.0f);
}

TEST_F(TextVariables, FootnotesObjectsLinksAndLineBreaks) {
    model::Item picture;
    picture.kind = model::ImageFrame{};
    picture.bounds = {0, 0, 40, 30};
    model::Item frame;
    frame.kind = model::TextFrame{};
    frame.bounds = {0, 0, 40, 30};
    model::Run linked = text_run("see\nhere");
    linked.link = model::UrlLink{"https://folvane.example"};
    model::Run linked_note = special_run(model::Footnote{"Third."});
    linked_note.link = model::UrlLink{"https://folvane.example"};
    const Para para = para_of(
        {special_run(model::Footnote{"First."}), linked, special_run(model::AnchoredObject{picture}),
         special_run(model::AnchoredObject{frame}), special_run(model::Footnote{"Second."}), linked_note});
    const ResolvedBlock block = expand_text_variables(document, job, para, numbering, 0, values);
    EXPECT_EQ(block.paragraph.text,
              "1see\xE2\x80\xA8here\xEF\xBF\xBC"
              "23");
    ASSERT_EQ(block.footnotes.size(), 3u);
    EXPECT_EQ(block.footnotes[1], (FootnoteMark{"Second.", 14, 2}));
    EXPECT_EQ(block.footnotes[2].number, 3u);
    ASSERT_EQ(block.inline_objects.size(), 1u);  // the text frame does not appear inline
    EXPECT_EQ(block.inline_objects[0].offset, 11u);
    ASSERT_EQ(block.links.size(), 1u);  // footnote numbers take no link
    EXPECT_EQ(block.links[0].start, 1u);
    EXPECT_EQ(block.links[0].end, 11u);
    bool sized = false;
    for (const auto& span : block.paragraph.spans) {
        if (span.style.object) sized = *span.style.object == std::pair{40.0f, 30.0f};
    }
    EXPECT_TRUE(sized);
}

TEST_F(TextVariables, NestedAndPatternStyles) {
    model::CharacterStyle bold{"bold", "Bold", std::nullopt, std::nullopt, {}};
    bold.props.font = model::FontRequest{"Sans", 700, false, 100};
    document.styles.sheet.character_styles.push_back(bold);
    document.styles.sheet.character_styles.push_back({"big", "Big", std::nullopt, std::nullopt, {}});
    document.styles.sheet.character_styles.make_mut_back().props.size = 30.0f;
    model::ParagraphStyle lead{"lead", "Lead", std::nullopt, std::nullopt, {}};
    document.styles.sheet.paragraph_styles.push_back(lead);
    model::ParaExtras extras;
    extras.id = "lead";
    extras.nested = model::NestedStyle{"bold", model::NestedUntil::Words, 0};
    document.styles.paragraph_extras.push_back(extras);

    auto bold_until = [&](const std::string& text) {
        const ResolvedBlock block =
            expand_text_variables(document, job, para_of({text_run(text)}, "lead"), numbering, 0, values);
        std::uint64_t begin = 0;
        std::uint64_t bold_end = 0;
        for (const auto& span : block.paragraph.spans) {
            if (span.style.font.weight == 700 && begin == bold_end) bold_end = span.end;
            begin = span.end;
        }
        return bold_end;
    };
    EXPECT_EQ(bold_until("Call me Ishmael."), 4u);  // count 0 covers one word
    document.styles.paragraph_extras.make_mut(0).nested->until = model::NestedUntil::Sentence;
    EXPECT_EQ(bold_until("No end here"), 11u);
    EXPECT_EQ(bold_until("Stop. Go"), 5u);

    // Of 40 pattern styles only the first 32 apply.
    document.styles.paragraph_extras.make_mut(0).nested.reset();
    for (int i = 0; i < 40; ++i) {
        document.styles.paragraph_extras.make_mut(0).grep.push_back({i < 32 ? "never" : "a", "big"});
    }
    const ResolvedBlock block =
        expand_text_variables(document, job, para_of({text_run("banana")}, "lead"), numbering, 0, values);
    for (const auto& span : block.paragraph.spans) EXPECT_FLOAT_EQ(span.style.size, 12.0f);
    document.styles.paragraph_extras.make_mut(0).grep[0].pattern = "an";
    const ResolvedBlock styled =
        expand_text_variables(document, job, para_of({text_run("banana")}, "lead"), numbering, 0, values);
    std::vector<std::uint64_t> ends;
    for (const auto& span : styled.paragraph.spans) ends.push_back(span.end);
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{1, 5, 6}));
}

}  // namespace
}  // namespace layout::compose
