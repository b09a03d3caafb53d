#include <gtest/gtest.h>

#include <string>

#include "layout/compose/document_composition.hpp"
#include "layout/compose/tests/document_fixtures.hpp"
#include "text_engine/font_collection.hpp"

namespace layout::compose {
namespace {

using namespace testing;
using model::Id;

constexpr Id kHeaderStory = 500;

model::Para heading(const std::string& text) {
    model::Para para = paragraph(text);
    para.style = "chapter";
    return para;
}

// Facing pages with a page template whose left and right sides each show a header frame: the page
// number, a space and the running header of the "chapter" paragraphs. The headings are on pages 1 and 3.
model::Document facing_document() {
    model::Document doc;
    doc.setup.facing = true;
    doc.variables.push_back({"Chapter", model::RunningHeader{"chapter"}});
    model::Master master;
    master.id = 900;
    master.left.items =
        model::ItemList(std::vector<model::Item>{text_frame(901, kHeaderStory, {20, 0, 220, 30})});
    master.right.items =
        model::ItemList(std::vector<model::Item>{text_frame(902, kHeaderStory, {60, 0, 260, 30})});
    doc.masters.push_back(master);
    model::Para header = paragraph("");
    header.runs.clear();
    header.runs.push_back(special_run(model::PageNumber{}));
    model::Run space;
    space.text = " ";
    header.runs.push_back(space);
    header.runs.push_back(special_run(model::VariableRef{"Chapter"}));
    add_story(doc, story_of(kHeaderStory, {901, 902}, {header}));

    const std::vector<model::BlockList> bodies = {
        {paragraph(words(5))},
        {heading("Alpha"), paragraph(words(5)), heading("Beta")},
        {paragraph(words(5))},
        {heading("Gamma"), paragraph(words(5))},
    };
    for (std::size_t p = 0; p < bodies.size(); ++p) {
        model::Page page = page_of({text_frame(10 + p, 20 + p, {0, 40, 300, 400})});
        page.master = 900;
        doc.pages.push_back(page);
        add_story(doc, story_of(20 + p, {10 + p}, bodies[p]));
    }
    return doc;
}

TEST(DocumentComposition, PageNumbersAndRunningHeadersOnFacingPages) {
    LayoutContext& context = clean_context();
    const model::Document doc = facing_document();
    const std::vector<ComposedStory> stories = compose_document(context, doc, CompositionJob{});

    // The page stories come first, then the header story once per page.
    ASSERT_EQ(stories.size(), 8u);
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(stories[p].story_id, 20 + p);
        EXPECT_FALSE(stories[p].template_page);
    }
    const char* expected[] = {"1 ", "2 Alpha", "3 Beta", "4 Gamma"};
    for (std::size_t p = 0; p < 4; ++p) {
        const ComposedStory& header = stories[4 + p];
        EXPECT_EQ(header.story_id, kHeaderStory);
        EXPECT_EQ(header.template_page, p);
        ASSERT_EQ(header.texts.size(), 1u);
        EXPECT_EQ(*header.texts[0], expected[p]) << "page " << p;
        // Odd pages are left-hand pages and show the template's left side.
        ASSERT_EQ(header.frames.size(), 1u);
        EXPECT_EQ(header.frames[0].item_id, p % 2 == 1 ? 901u : 902u);
        EXPECT_EQ(header.frames[0].page_index, p);
        EXPECT_TRUE(header.frames[0].from_template);
    }

    // The gathered values persist: composing the unchanged document again lays out nothing.
    const std::vector<ComposedStory> again = compose_document(context, doc, CompositionJob{});
    EXPECT_EQ(context.paragraphs_this_pass, 0u);
    ASSERT_EQ(again.size(), stories.size());
    EXPECT_EQ(*again[6].texts[0], "3 Beta");
}

TEST(DocumentComposition, StoriesWithoutUsableFramesAreLeftOutAndTheirCacheEntriesDropped) {
    LayoutContext& context = clean_context();
    model::Document doc;
    EXPECT_TRUE(compose_document(context, doc, CompositionJob{}).empty());

    model::Item hidden = text_frame(2, 41, {0, 0, 100, 100});
    hidden.hidden = true;
    model::Item picture;
    picture.id = 3;
    picture.kind = model::ImageFrame{};
    doc.pages.push_back(page_of({text_frame(1, 40, {0, 0, 100, 100}), hidden, picture}));
    add_story(doc, story_of(40, {1}, {paragraph("shown")}));
    add_story(doc, story_of(41, {2, 3, 77}, {paragraph("never shown")}));
    const auto stories = compose_document(context, doc, CompositionJob{});
    ASSERT_EQ(stories.size(), 1u);
    EXPECT_EQ(stories[0].story_id, 40u);
    EXPECT_TRUE(context.stories.contains(StoryCacheKey{40, std::nullopt}));

    doc.stories.erase(doc.stories.begin());
    EXPECT_TRUE(compose_document(context, doc, CompositionJob{}).empty());
    EXPECT_TRUE(context.stories.empty());
}

// The frames of a thread are kept between compositions while the pages stay the same objects; every
// change to the pages or the thread finds them again, as a composition with nothing kept does.
TEST(DocumentComposition, ThreadFramesFollowEveryChangeToThePagesAndTheThread) {
    model::Document doc;
    for (std::size_t p = 0; p < 4; ++p)
        doc.pages.push_back(page_of({text_frame(10 + p, 40, {0, 0, 200, 60})}));
    model::BlockList blocks;
    for (std::size_t i = 0; i < 12; ++i) blocks.push_back(paragraph(words(25, i)));
    add_story(doc, story_of(40, {10, 11, 12, 13}, blocks));
    struct Case {
        const char* name;
        void (*edit)(model::Document&);
    };
    const Case cases[] = {
        {"text typed",
         [](model::Document& d) {
             std::get<model::Para>(model::find_story_mut(d, 40)->blocks.make_mut(0)).runs.front().text +=
                 " more";
         }},
        {"frame moved",
         [](model::Document& d) {
             d.pages.make_mut(1).items.make_mut()[0].bounds = {30, 20, 170, 90};
         }},
        {"thread reordered",
         [](model::Document& d) {
             model::find_story_mut(d, 40)->frames = {10, 12, 11, 13};
         }},
        {"page removed", [](model::Document& d) { d.pages.erase(d.pages.begin() + 2); }},
        {"page added",
         [](model::Document& d) {
             d.pages.push_back(page_of({text_frame(20, 40, {0, 0, 90, 300})}));
         }},
        {"frame added to the thread",
         [](model::Document& d) { model::find_story_mut(d, 40)->frames.push_back(20); }},
        {"pages copied", [](model::Document& d) { d.pages = model::PageList(d.pages.to_vector()); }},
    };
    LayoutContext& context = clean_context();
    (void)compose_document(context, doc, CompositionJob{});
    LayoutContext fresh(text_engine::scan_system_fonts());
    for (const Case& c : cases) {
        c.edit(doc);
        const auto kept = compose_document(context, doc, CompositionJob{});
        fresh.stories.clear();
        fresh.placement_orders.clear();
        const auto found = compose_document(fresh, doc, CompositionJob{});
        ASSERT_EQ(kept.size(), 1u) << c.name;
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(kept[0].frames, found[0].frames) << c.name;
        EXPECT_EQ(kept[0].placements, found[0].placements) << c.name;
    }
}

TEST(DocumentComposition, CrossReferencesShowTheFirstAnchorOfANameAndComposeTwiceOnlyWhenTargetsChange) {
    LayoutContext& context = clean_context();
    model::Document doc;
    doc.sections.push_back({0, 1, model::NumberStyle::Arabic, "p.", ""});
    doc.pages.push_back(page_of({text_frame(1, 60, {0, 0, 300, 300})}));
    doc.pages.push_back(page_of({text_frame(2, 61, {0, 0, 300, 300})}));
    model::Para reference = paragraph("See ");
    reference.runs.push_back(
        special_run(model::CrossRef{model::Anchor{"intro"}, "{page}/{text}/{page}", "missing"}));
    model::Para first = paragraph("  First target ");
    first.runs.push_back(special_run(model::Anchor{"intro"}));
    model::Para second = paragraph("Second target");
    second.runs.push_back(special_run(model::Anchor{"intro"}));
    add_story(doc, story_of(60, {1}, {reference}));
    add_story(doc, story_of(61, {2}, {first, second}));

    auto stories = compose_document(context, doc, CompositionJob{});
    ASSERT_EQ(stories.size(), 2u);
    EXPECT_EQ(*stories[0].texts[0], "See p.2/First target/p.2");

    // An unchanged target composes once.
    const std::uint64_t before = context.paragraphs_total;
    model::find_story_mut(doc, 60)->blocks.push_back(paragraph("more"));
    stories = compose_document(context, doc, CompositionJob{});
    EXPECT_EQ(context.paragraphs_total - before, 1u);
    EXPECT_EQ(*stories[0].texts[0], "See p.2/First target/p.2");

    // A changed target is gathered and shown in a second pass.
    std::get<model::Para>(model::find_story_mut(doc, 61)->blocks.make_mut(0)).runs[0].text = "Renamed";
    stories = compose_document(context, doc, CompositionJob{});
    EXPECT_EQ(*stories[0].texts[0], "See p.2/Renamed/p.2");
}

}  // namespace
}  // namespace layout::compose
