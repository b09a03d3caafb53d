#include "layout/model/pages.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "builders.hpp"
#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"

namespace layout::model {
namespace {

using namespace fixtures;

Document document_with_pages(std::size_t count) {
    Document doc;
    doc.next_id = 1000;
    doc.pages.resize(count);
    return doc;
}

// A page per link target: page i holds one shape linking to page links[i].
Document linked_document(std::vector<std::uint64_t> links) {
    Document doc = document_with_pages(0);
    for (std::size_t i = 0; i < links.size(); ++i)
        doc.pages.push_back(page_of({with_page_link(shape(i + 1), links[i])}));
    return doc;
}

std::vector<std::optional<std::uint64_t>> page_links(const Document& doc) {
    std::vector<std::optional<std::uint64_t>> out;
    for (const Page& page : doc.pages) {
        for (const Item& item : *page.items) {
            if (!item.link) continue;
            if (const auto* link = std::get_if<PageLink>(&*item.link)) out.push_back(link->index);
        }
    }
    return out;
}

Section section_at(std::uint64_t start) {
    Section section;
    section.start = start;
    return section;
}

std::vector<std::uint64_t> section_starts(const Document& doc) {
    std::vector<std::uint64_t> out;
    for (const Section& s : doc.sections) out.push_back(s.start);
    return out;
}

TEST(InsertPages, PageLimitIsCheckedWithoutOverflow) {
    struct Case {
        std::size_t pages;
        std::uint64_t count;
        bool ok;
    };
    const Case cases[] = {
        {9998, 2, true},
        {9998, 3, false},
        {1, std::numeric_limits<std::uint64_t>::max(), false},
        {1, std::numeric_limits<std::uint64_t>::max() - 5, false},
        {10000, 0, true},
    };
    for (const Case& c : cases) {
        Document doc = document_with_pages(c.pages);
        const auto result = insert_pages(doc, std::nullopt, c.count, std::nullopt);
        EXPECT_EQ(result.has_value(), c.ok) << c.pages << " + " << c.count;
        if (!c.ok) {
            EXPECT_EQ(result.error(), ModelError::PageLimit);
            EXPECT_EQ(doc.pages.size(), c.pages);
        }
    }
}

TEST(InsertPages, PositionFollowsAfter) {
    struct Case {
        std::optional<std::size_t> after;
        std::size_t expected;
    };
    const Case cases[] = {
        {std::nullopt, 0}, {0, 1}, {2, 3}, {3, 3}, {99, 3}, {std::numeric_limits<std::size_t>::max(), 3}};
    for (const Case& c : cases) {
        Document doc = document_with_pages(3);
        const auto result = insert_pages(doc, c.after, 2, Id{77});
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
        ASSERT_EQ(doc.pages.size(), 5u);
        EXPECT_EQ(doc.pages[c.expected].master, Id{77});
        EXPECT_EQ(doc.pages[c.expected + 1].master, Id{77});
    }
}

TEST(InsertPages, MovesLinksAndSectionStarts) {
    Document doc = linked_document({0, 1, 2, 3, 4});
    doc.sections = {section_at(0), section_at(2), section_at(3)};
    Para para = new_paragraph(std::nullopt, "see");
    para.runs[0].link = PageLink{4};
    Story story;
    story.id = 500;
    story.blocks.emplace_back(para);
    doc.stories.emplace_back(story);

    ASSERT_EQ(insert_pages(doc, 2, 2, std::nullopt), 3u);
    EXPECT_EQ(page_links(doc), (std::vector<std::optional<std::uint64_t>>{0, 1, 2, 5, 6}));
    EXPECT_EQ(section_starts(doc), (std::vector<std::uint64_t>{0, 2, 5}));
    EXPECT_EQ(std::get<Para>(doc.stories[0]->blocks[0]).runs[0].link, Link(PageLink{6}));

    Document front = linked_document({0});
    ASSERT_EQ(insert_pages(front, std::nullopt, 2, std::nullopt), 0u);
    EXPECT_EQ(page_links(front), (std::vector<std::optional<std::uint64_t>>{2}));
}

TEST(InsertPages, UnchangedListsStayShared) {
    Document doc = linked_document({0, 0});
    doc.pages.push_back(page_of({with_page_link(shape(9), 5)}));
    const Document before = doc;
    ASSERT_TRUE(insert_pages(doc, 2, 1, std::nullopt));
    EXPECT_TRUE(doc.pages[0].items.shares_with(before.pages[0].items));
    EXPECT_FALSE(doc.pages[2].items.shares_with(before.pages[2].items));
}

// A page added to a long document leaves every page whose links stay put where it was, shared with the
// document before, not copied.
TEST(InsertPages, PagesWithoutMovedLinksStayShared) {
    Document doc = document_with_pages(300);
    doc.pages.make_mut(250) = page_of({with_page_link(shape(1), 260)});
    const Document before = doc;
    ASSERT_EQ(insert_pages(doc, 100, 1, std::nullopt), 101u);
    ASSERT_EQ(page_links(doc), (std::vector<std::optional<std::uint64_t>>{261}));
    EXPECT_EQ(&doc.pages[0], &before.pages[0]);
    EXPECT_EQ(&doc.pages[299 + 1], &before.pages[299]);
    EXPECT_NE(&doc.pages[250 + 1], &before.pages[250]);
}

TEST(PageMappings, MoveAndDeleteMappings) {
    const PageMapping move = move_page_mapping(1, 3);
    std::vector<std::uint64_t> moved;
    for (std::uint64_t n = 0; n < 5; ++n) moved.push_back(*move(n));
    EXPECT_EQ(moved, (std::vector<std::uint64_t>{0, 3, 1, 2, 4}));

    Document doc = linked_document({0, 1, 2, 3, 4});
    remap_document_page_refs(doc, [](std::uint64_t n) -> std::optional<std::uint64_t> {
        if (n == 2) return std::nullopt;
        return n;
    });
    EXPECT_FALSE((*doc.pages[2].items)[0].link.has_value());
}

TEST(DeletePages, IndexListsAndTheLastPage) {
    struct Case {
        std::size_t pages;
        std::vector<std::size_t> doomed;
        std::optional<ModelError> error;
        std::size_t left;
    };
    const Case cases[] = {
        {2, {0, 0}, std::nullopt, 1},          {2, {1, 0}, ModelError::NeedsOnePage, 2},
        {3, {7, 9}, std::nullopt, 3},          {0, {}, ModelError::NeedsOnePage, 0},
        {0, {0}, ModelError::NeedsOnePage, 0},
    };
    for (const Case& c : cases) {
        Document doc = document_with_pages(c.pages);
        const auto result = delete_pages(doc, c.doomed);
        EXPECT_EQ(result.has_value(), !c.error.has_value());
        if (c.error) {
            EXPECT_EQ(result.error(), *c.error);
        }
        EXPECT_EQ(doc.pages.size(), c.left);
    }
}

TEST(DeletePages, MovesLinksAndSections) {
    Document doc = linked_document({0, 1, 2, 3, 4});
    ASSERT_TRUE(delete_pages(doc, std::vector<std::size_t>{2}));
    EXPECT_EQ(page_links(doc), (std::vector<std::optional<std::uint64_t>>{0, 1, 2, 3}));

    Document last = linked_document({0, 1, 2, 3, 4});
    ASSERT_TRUE(delete_pages(last, std::vector<std::size_t>{4}));
    EXPECT_EQ(page_links(last), (std::vector<std::optional<std::uint64_t>>{0, 1, 2, 3}));

    Document first = linked_document({4, 1, 2, 4, 0});
    ASSERT_TRUE(delete_pages(first, std::vector<std::size_t>{4}));
    EXPECT_EQ(page_links(first), (std::vector<std::optional<std::uint64_t>>{3, 1, 2, 3}));

    Document sections = document_with_pages(5);
    sections.sections = {section_at(0), section_at(1), section_at(3)};
    ASSERT_TRUE(delete_pages(sections, std::vector<std::size_t>{0}));
    EXPECT_EQ(section_starts(sections), (std::vector<std::uint64_t>{0, 0, 2}));
    ASSERT_TRUE(delete_pages(sections, std::vector<std::size_t>{2}));
    EXPECT_EQ(section_starts(sections), (std::vector<std::uint64_t>{0, 0}));
}

TEST(DeletePages, ClosesChainsAndDropsStoriesNoFrameShows) {
    Document doc = document_with_pages(0);
    doc.pages.push_back(page_of({text_frame(1, 100)}));
    doc.pages.push_back(page_of({text_frame(2, 100), text_frame(4, 200)}));
    doc.pages.push_back(page_of({text_frame(3, 100)}));
    doc.stories = {story_of(100, {1, 2, 3}, {"a"}), story_of(200, {4}, {"b"}), story_of(300, {}, {"orphan"})};
    ASSERT_TRUE(delete_pages(doc, std::vector<std::size_t>{1}));
    ASSERT_EQ(doc.stories.size(), 1u);
    EXPECT_EQ(doc.stories[0]->id, 100u);
    EXPECT_EQ(doc.stories[0]->frames, (std::vector<Id>{1, 3}));
}

TEST(DeletePages, KeepsStoriesShownByAnchoredFrames) {
    Document doc = document_with_pages(2);
    Story host;
    host.id = 100;
    Para para;
    para.runs.push_back(model::Run{"", std::nullopt, {}, AnchoredObject{text_frame(7, 200)}, std::nullopt});
    host.blocks.emplace_back(para);
    doc.pages.make_mut(0) = page_of({text_frame(1, 100)});
    host.frames = {1};
    doc.stories = {Cow<Story>(host), story_of(200, {7}, {"caption"})};
    ASSERT_TRUE(delete_pages(doc, std::vector<std::size_t>{1}));
    EXPECT_EQ(doc.stories.size(), 2u);
}

TEST(PrimaryTextFrames, NewPagesContinueThePreviousPrimaryFrame) {
    Document doc = document_with_pages(0);
    doc.setup.primary_text_frame = true;
    doc.setup.columns = 2;
    doc.layers.push_back(Layer{1, "Layer 1", "#4f7cff", true, false, true, {}});
    Item primary = text_frame(1, 100);
    primary.extra.insert("primary", base::json::Value(true));
    doc.pages.push_back(page_of({primary}));
    doc.stories.push_back(story_of(100, {1}, {"text"}));

    ASSERT_EQ(insert_pages(doc, 0, 3, std::nullopt), 1u);
    ASSERT_EQ(doc.stories.size(), 1u);
    std::vector<Id> expected_chain{1};
    for (std::size_t i = 1; i <= 3; ++i) {
        ASSERT_EQ(doc.pages[i].items->size(), 1u);
        const Item& frame = (*doc.pages[i].items)[0];
        EXPECT_EQ(frame.bounds, content_box(doc, i));
        EXPECT_EQ(as_text_frame(frame)->columns, 2);
        EXPECT_EQ(as_text_frame(frame)->gutter, 12.0);
        EXPECT_EQ(as_text_frame(frame)->story, 100u);
        EXPECT_EQ(*frame.extra.find("primary"), base::json::Value(true));
        expected_chain.push_back(frame.id);
    }
    EXPECT_EQ(doc.stories[0]->frames, expected_chain);
    EXPECT_EQ(texts(*doc.stories[0]), (std::vector<std::string>{"text"}));

    ASSERT_EQ(insert_pages(doc, std::nullopt, 2, std::nullopt), 0u);
    const Id first_story = as_text_frame((*doc.pages[0].items)[0])->story;
    EXPECT_NE(first_story, 100u);
    EXPECT_EQ(as_text_frame((*doc.pages[1].items)[0])->story, first_story);
}

TEST(DuplicatePage, CopiesThreadedFramesIntoANewStory) {
    Document doc = document_with_pages(0);
    doc.pages.push_back(page_of({text_frame(1, 100), text_frame(2, 100), with_page_link(shape(3), 1)}));
    doc.pages.push_back(page_of({text_frame(4, 100)}));
    doc.stories.push_back(story_of(100, {1, 2, 4}, {"text"}));
    doc.sections = {section_at(0), section_at(1)};

    ASSERT_EQ(duplicate_page(doc, 0), 1u);
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(doc.stories[0]->frames, (std::vector<Id>{1, 2, 4}));
    const std::vector<Item>& copies = *doc.pages[1].items;
    ASSERT_EQ(doc.stories.size(), 2u);
    const Story& made = *doc.stories[1];
    EXPECT_EQ(made.frames, (std::vector<Id>{copies[0].id, copies[1].id}));
    EXPECT_EQ(texts(made), (std::vector<std::string>{"text"}));
    EXPECT_EQ(as_text_frame(copies[0])->story, made.id);
    // Both the original's and the copy's link to page 1 now point at page 2.
    EXPECT_EQ(page_links(doc), (std::vector<std::optional<std::uint64_t>>{2, 2}));
    EXPECT_EQ(section_starts(doc), (std::vector<std::uint64_t>{0, 2}));
}

TEST(DuplicatePage, RefusesMissingPagesAndTheLimit) {
    Document full = document_with_pages(kPageLimit);
    EXPECT_EQ(duplicate_page(full, 0).error(), ModelError::PageLimit);
    Document almost = document_with_pages(kPageLimit - 1);
    EXPECT_TRUE(duplicate_page(almost, 0).has_value());
    EXPECT_EQ(duplicate_page(almost, kPageLimit).error(), ModelError::NoSuchPage);
}

TEST(PageGeometry, Spreads) {
    using Spreads = std::vector<std::vector<std::size_t>>;
    EXPECT_EQ(page_spreads(true, 1), (Spreads{{0}}));
    EXPECT_EQ(page_spreads(true, 4), (Spreads{{0}, {1, 2}, {3}}));
    EXPECT_EQ(page_spreads(true, 5), (Spreads{{0}, {1, 2}, {3, 4}}));
    EXPECT_EQ(page_spreads(true, 0), (Spreads{}));
    EXPECT_EQ(page_spreads(false, 3), (Spreads{{0}, {1}, {2}}));
}

TEST(PageGeometry, ContentBoxAndColumnsFollowTheSide) {
    Document doc = document_with_pages(2);
    doc.setup.width = 600;
    doc.setup.height = 800;
    doc.setup.facing = true;
    doc.setup.margins = Margins{10, 20, 30, 40};
    doc.pages.make_mut(1).size = PageSize{300, 400};
    EXPECT_EQ(content_box(doc, 0), (Rect{30, 10, 560, 780}));
    EXPECT_EQ(content_box(doc, 1), (Rect{40, 10, 270, 380}));
    EXPECT_EQ(page_size(doc, 5).width, 600.0);

    doc.setup.columns = 0;
    EXPECT_EQ(page_column_rects(doc, 0), (std::vector<Rect>{{30, 10, 560, 780}}));
    doc.setup.columns = 2;
    doc.setup.gutter = -5;
    EXPECT_EQ(page_column_rects(doc, 0), (std::vector<Rect>{{30, 10, 295, 780}, {295, 10, 560, 780}}));
    // Beyond the last page: the setup's size, the side by parity.
    doc.setup.gutter = 10;
    EXPECT_EQ(page_column_rects(doc, 3).front().x0, 40.0);
    // Columns never narrower than 1.
    doc.setup.columns = 1000;
    EXPECT_EQ(page_column_rects(doc, 0)[1].x0, 30 + 1 + 10);
}

TEST(PageGeometry, NormalizePageList) {
    using List = std::vector<std::size_t>;
    EXPECT_EQ(normalize_page_list(3, List{}), (List{0, 1, 2}));
    EXPECT_EQ(normalize_page_list(3, List{5, 1, 1, 0}), (List{1, 1, 0}));
    EXPECT_EQ(normalize_page_list(3, List{7}), (List{}));
}

TEST(PageGeometry, DefaultSetup) {
    const model::Setup s = default_page_setup();
    EXPECT_EQ(s.width, 595.276);
    EXPECT_EQ(s.height, 841.89);
    EXPECT_EQ(s.margins, Margins::all(36));
    EXPECT_EQ(s.bleed, Insets::all(8.504));
    EXPECT_EQ(s.slug, Insets{});
    EXPECT_EQ(s.baseline_grid, (BaselineGrid{36, 12, false}));
    EXPECT_EQ(s.columns, 1);
    EXPECT_EQ(s.gutter, 12.0);
    EXPECT_FALSE(s.facing || s.primary_text_frame);
}

}  // namespace
}  // namespace layout::model
