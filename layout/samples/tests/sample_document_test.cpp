#include "layout/samples/sample_document.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "layout/model/item_lookup.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/samples/tests/sample_queries.hpp"

namespace layout::samples {
namespace {

using model::Document;
using model::Item;
using model::Rect;

constexpr double kBleed = 8.503937007874017;
constexpr std::uint64_t kLake = 9;
constexpr std::uint64_t kSand = 10;

template <typename Kind>
bool is(const Item& item) {
    return std::holds_alternative<Kind>(item.kind);
}

bool is_rectangle(const Item& item) {
    const model::Shape* shape = std::get_if<model::Shape>(&item.kind);
    return shape != nullptr && std::holds_alternative<model::Rectangle>(*shape);
}

void expect_empty_picture_frame(const Item& item) {
    const model::ImageFrame* frame = model::as_image_frame(item);
    ASSERT_NE(frame, nullptr) << item.id;
    EXPECT_EQ(*frame,
              (model::ImageFrame{std::nullopt, model::ImageFit::FillProportionally, {0.0, 0.0}, 1.0}));
}

void expect_white(const model::Para& para) {
    ASSERT_FALSE(para.runs.empty());
    for (const model::Run& run : para.runs) EXPECT_EQ(run.props->paint, 1u);
}

void expect_lead(const model::Para& para, const std::string& text) {
    EXPECT_EQ(para.style, "body");
    EXPECT_EQ(model::paragraph_text(para), text);
    ASSERT_EQ(para.runs.size(), 1u);
    EXPECT_EQ(para.runs[0].props->size, 13.0f);
    EXPECT_EQ(para.runs[0].props->paint, kLake + 1);
    EXPECT_EQ(para.props->space_after, 10.0f);
    EXPECT_EQ(para.props->align, model::Align::left());
}

void expect_heading(const model::Para& para, const std::string& text) {
    EXPECT_EQ(para.style, "h1");
    EXPECT_EQ(model::paragraph_text(para), text);
    EXPECT_EQ(para.props->space_after, 8.0f);
}

const std::string lake_1 =
    "When the summer crowds are gone, the lake turns quiet. The water is still warm, the paths along the "
    "shore "
    "are empty and the evening light stays soft for hours.";
const std::string lake_2 =
    "Walk up to the old church before breakfast, rent a bicycle for the flat road east, and finish the day "
    "at "
    "the harbour, where the fishing boats come in at dusk.";

// Body paragraphs alternate between the two lake texts, starting with the first.
void expect_lake_bodies(const model::Story& story, std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(para_at(story, first + i).style, "body") << first + i;
        EXPECT_EQ(text_at(story, first + i), i % 2 == 0 ? lake_1 : lake_2) << first + i;
        EXPECT_EQ(para_at(story, first + i).props, model::ParaProps{}) << first + i;
    }
}

TEST(SampleDocument, PageSetups) {
    struct Expected {
        double width, height, margin, gutter;
        std::uint16_t columns;
        std::size_t pages;
        bool facing;
    };
    const Expected table[kSampleCount] = {
        {419.52755905511816, 595.2755905511812, 34.01574803149607, 14.173228346456694, 1, 1, false},
        {841.8897637795277, 1190.5511811023623, 51.0236220472441, 14.173228346456694, 1, 1, false},
        {841.8897637795277, 595.2755905511812, 28.34645669291339, 56.69291338582678, 3, 2, false},
        {595.2755905511812, 841.8897637795277, 51.0236220472441, 14.173228346456694, 2, 1, false},
        {595.2755905511812, 841.8897637795277, 42.51968503937008, 14.173228346456694, 2, 4, true},
        {240.9448818897638, 155.90551181102364, 14.173228346456694, 14.173228346456694, 1, 2, false},
        {419.52755905511816, 595.2755905511812, 42.51968503937008, 14.173228346456694, 1, 8, true},
    };
    for (std::size_t index = 0; index < kSampleCount; ++index) {
        SCOPED_TRACE(sample_ids[index]);
        const doc_format::DocumentState state = build_sample_document(index);
        const Expected& e = table[index];
        model::Setup setup;
        setup.width = e.width;
        setup.height = e.height;
        setup.facing = e.facing;
        setup.margins = model::Margins::all(e.margin);
        setup.columns = e.columns;
        setup.gutter = e.gutter;
        setup.bleed = model::Insets::all(kBleed);
        setup.slug = model::Insets::all(0.0);
        setup.baseline_grid = {36.0, 12.0, false};
        EXPECT_EQ(state.layout.setup, setup);
        ASSERT_EQ(state.layout.pages.size(), e.pages);
        for (const model::Page& page : state.layout.pages) {
            EXPECT_EQ(page.master, state.layout.masters.front().id);
            EXPECT_FALSE(page.size.has_value());
        }
        EXPECT_EQ(state.settings->units, doc_format::Units::Millimetres);
        EXPECT_EQ(state.layout.info.title, "");
        EXPECT_EQ(state.layout.info.language, "en");
    }
}

TEST(SampleDocument, NineDefaultSwatchesThenLakeAndSand) {
    const char* names[] = {"Paper", "Black", "Cyan", "Magenta", "Yellow", "Red",
                           "Green", "Blue",  "Grey", "Lake",    "Sand"};
    for (std::size_t index = 0; index < kSampleCount; ++index) {
        SCOPED_TRACE(sample_ids[index]);
        const model::SwatchBook& book = build_sample_document(index).layout.swatches;
        ASSERT_EQ(book.swatches.size(), 11u);
        for (std::size_t i = 0; i < 11; ++i) {
            EXPECT_EQ(book.swatches[i].id, i);
            EXPECT_EQ(book.swatches[i].name, names[i]);
        }
        EXPECT_EQ(book.swatches[kLake],
                  (model::Swatch{kLake, "Lake", model::Process{model::Cmyk{0.9f, 0.05f, 0.4f, 0.0f}}, false,
                                 false}));
        EXPECT_EQ(book.swatches[kSand],
                  (model::Swatch{kSand, "Sand", model::Process{model::Cmyk{0.0f, 0.08f, 0.18f, 0.02f}}, false,
                                 false}));
        EXPECT_EQ(book.next_id, 11u);
    }
}

// Ids are unique and come from the counter, items lie on the first layer untransformed, and every text frame
// is listed by the story it shows.
TEST(SampleDocument, ItemsAndStoriesHoldTogether) {
    for (std::size_t index = 0; index < kSampleCount; ++index) {
        SCOPED_TRACE(sample_ids[index]);
        const doc_format::DocumentState state = build_sample_document(index);
        const Document& document = state.layout;
        std::set<model::Id> ids;
        for (const Item* item : model::all_items(document)) {
            EXPECT_TRUE(ids.insert(item->id).second) << item->id;
            EXPECT_LT(item->id, document.next_id);
            EXPECT_EQ(item->layer, document.layers.front().id);
            EXPECT_TRUE(item->transform.is_identity());
            EXPECT_LE(item->bounds.x0, item->bounds.x1);
            EXPECT_LE(item->bounds.y0, item->bounds.y1);
            if (const model::TextFrame* frame = model::as_text_frame(*item)) {
                const model::Story* story = model::find_story(document, frame->story);
                ASSERT_NE(story, nullptr);
                EXPECT_NE(std::find(story->frames.begin(), story->frames.end(), item->id),
                          story->frames.end());
                EXPECT_FALSE(frame->auto_height);
                EXPECT_FALSE(frame->balance);
            }
        }
        for (const auto& story : document.stories) {
            EXPECT_TRUE(ids.insert(story->id).second) << story->id;
            EXPECT_LT(story->id, document.next_id);
            EXPECT_FALSE(story->frames.empty());
        }
    }
}

TEST(SampleDocument, Flyer) {
    const doc_format::DocumentState state = build_sample_document(0);
    const Document& document = state.layout;
    const double w = 419.52755905511816;
    const double h = 595.2755905511812;
    const double m = 34.01574803149607;
    const auto& items = page_items(document, 0);
    ASSERT_EQ(items.size(), 4u);

    expect_empty_picture_frame(items[0]);
    EXPECT_EQ(items[0].bounds, (Rect{-kBleed, -kBleed, w + kBleed, 0.45 * h}));

    EXPECT_EQ(items[1].bounds, (Rect{m, 0.5 * h, w - m, h - m - 56.69291338582678}));
    EXPECT_EQ(text_frame(items[1]).columns, 1);
    EXPECT_EQ(text_frame(items[1]).gutter, 14.173228346456694);
    EXPECT_EQ(text_frame(items[1]).vertical, model::VerticalAlign::Top);
    const model::Story& story = story_of(document, items[1]);
    ASSERT_EQ(story.blocks.size(), 4u);
    expect_heading(para_at(story, 0), "Autumn by the lake");
    expect_lead(para_at(story, 1), "Three quiet days on the north shore");
    expect_lake_bodies(story, 2, 2);

    ASSERT_TRUE(is_rectangle(items[2]));
    EXPECT_EQ(items[2].appearance.fill, swatch_fill(kLake));
    EXPECT_EQ(items[2].bounds, (Rect{-kBleed, h - 39.68503937007874, w + kBleed, h + kBleed}));

    EXPECT_EQ(items[3].bounds, (Rect{m, h - 31.181102362204726, w - m, h - 11.338582677165356}));
    EXPECT_EQ(text_frame(items[3]).vertical, model::VerticalAlign::Center);
    const model::Story& visitor = story_of(document, items[3]);
    ASSERT_EQ(visitor.blocks.size(), 1u);
    EXPECT_EQ(para_at(visitor, 0).style, "caption");
    EXPECT_EQ(text_at(visitor, 0), "Visitor centre, Harbour Street 4, open daily 9 to 17");
    expect_white(para_at(visitor, 0));
}

TEST(SampleDocument, PosterDiffersFromFlyerInSetupAndTexts) {
    const doc_format::DocumentState state = build_sample_document(1);
    const auto& items = page_items(state.layout, 0);
    ASSERT_EQ(items.size(), 4u);
    const model::Story& story = story_of(state.layout, items[1]);
    ASSERT_EQ(story.blocks.size(), 4u);
    expect_heading(para_at(story, 0), "Open air cinema");
    expect_lead(para_at(story, 1), "Every Friday in August at sunset, in the castle garden");
    EXPECT_EQ(items[0].bounds,
              (Rect{-kBleed, -kBleed, 841.8897637795277 + kBleed, 0.45 * 1190.5511811023623}));
}

TEST(SampleDocument, Trifold) {
    const doc_format::DocumentState state = build_sample_document(2);
    const Document& document = state.layout;
    const double w = 841.8897637795277;
    const double h = 595.2755905511812;
    const double m = 28.34645669291339;
    const std::vector<Rect> panels = model::page_column_rects(document, 0);
    ASSERT_EQ(panels.size(), 3u);
    const Rect& cover = panels[2];

    const auto& front = page_items(document, 0);
    ASSERT_EQ(front.size(), 4u);
    ASSERT_TRUE(is_rectangle(front[0]));
    EXPECT_EQ(front[0].appearance.fill, swatch_fill(kSand));
    EXPECT_EQ(front[0].bounds, (Rect{cover.x0 - 28.34645669291339, -kBleed, w + kBleed, h + kBleed}));
    expect_empty_picture_frame(front[1]);
    EXPECT_EQ(front[1].bounds, (Rect{cover.x0, m, cover.x1, m + 198.42519685039372}));
    EXPECT_EQ(front[2].bounds, (Rect{cover.x0, m + 215.43307086614175, cover.x1, h - m}));
    const model::Story& title = story_of(document, front[2]);
    ASSERT_EQ(title.blocks.size(), 2u);
    expect_heading(para_at(title, 0), "The village bakery");
    expect_lead(para_at(title, 1), "Bread baked in a wood oven since 1928");
    EXPECT_EQ(front[3].bounds, panels[1]);
    EXPECT_EQ(text_at(story_of(document, front[3]), 0),
              "Visitor centre, Harbour Street 4, open daily 9 to 17");

    const auto& inside = page_items(document, 1);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].bounds, (Rect{m, m, w - m, h - m}));
    EXPECT_EQ(text_frame(inside[0]).columns, 3);
    EXPECT_EQ(text_frame(inside[0]).gutter, 56.69291338582678);
    const model::Story& story = story_of(document, inside[0]);
    ASSERT_EQ(story.blocks.size(), 5u);
    expect_heading(para_at(story, 0), "How we bake");
    expect_lake_bodies(story, 1, 4);
}

TEST(SampleDocument, MenuPricesLineUpAtTheColumnEdge) {
    const doc_format::DocumentState state = build_sample_document(3);
    const Document& document = state.layout;
    const double w = 595.2755905511812;
    const double h = 841.8897637795277;
    const double m = 51.0236220472441;
    const auto& items = page_items(document, 0);
    ASSERT_EQ(items.size(), 3u);

    EXPECT_EQ(items[0].bounds, (Rect{m, m, w - m, m + 85.03937007874016}));
    const model::Story& title = story_of(document, items[0]);
    expect_heading(para_at(title, 0), "Lunch menu");
    expect_lead(para_at(title, 1), "Served from noon to three");

    EXPECT_EQ(items[1].bounds, (Rect{m, m + 102.0472440944882, w - m, h - m - 141.73228346456693}));
    EXPECT_EQ(text_frame(items[1]).columns, 2);
    const model::Story& dishes = story_of(document, items[1]);
    const char* lines[] = {"Fish soup with paprika\t4 900", "Cottage cheese dumplings\t3 600",
                           "Grilled trout and potatoes\t5 200", "Walnut cake\t2 400"};
    ASSERT_EQ(dishes.blocks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const model::Para& para = para_at(dishes, i);
        EXPECT_EQ(para.style, "body");
        EXPECT_EQ(model::paragraph_text(para), lines[i]);
        EXPECT_EQ(para.props->align, model::Align::left());
        ASSERT_TRUE(para.props->tabs.has_value());
        ASSERT_EQ(para.props->tabs->size(), 1u);
        const model::TabStop& stop = para.props->tabs->front();
        EXPECT_EQ(stop.position, 239.52755737304688f);
        EXPECT_EQ(stop.align.kind, model::TabAlignKind::Right);
        EXPECT_EQ(stop.leader, U'.');
    }

    expect_empty_picture_frame(items[2]);
    EXPECT_EQ(items[2].bounds, (Rect{m, h - m - 127.55905511811025, w - m, h - m}));
}

// Both sides of the first page's template carry a page number in the outside corner below the text area.
void expect_footers(const Document& document) {
    const model::Master& master = document.masters.front();
    const double w = document.setup.width;
    const double h = document.setup.height;
    const double m = document.setup.margins.outside;
    struct Side {
        const model::MasterPage& page;
        double x0;
        model::Align align;
    };
    const Side sides[] = {{master.left, m, model::Align::left()},
                          {master.right, w - m - 85.03937007874016, model::Align::right()}};
    for (const Side& side : sides) {
        ASSERT_EQ(side.page.items->size(), 1u);
        const Item& frame = side.page.items->front();
        EXPECT_EQ(frame.bounds, (Rect{side.x0, h - m + 11.338582677165356, side.x0 + 85.03937007874016,
                                      h - m + 28.34645669291339}));
        EXPECT_EQ(text_frame(frame),
                  (model::TextFrame{text_frame(frame).story, 1, 12.0, model::VerticalAlign::Top, false, false,
                                    std::nullopt}));
        const model::Story& story = story_of(document, frame);
        EXPECT_EQ(story.frames, std::vector<model::Id>{frame.id});
        ASSERT_EQ(story.blocks.size(), 1u);
        const model::Para& para = para_at(story, 0);
        EXPECT_EQ(para.style, "caption");
        EXPECT_EQ(para.props->align, side.align);
        ASSERT_EQ(para.runs.size(), 1u);
        EXPECT_EQ(para.runs[0].special, model::RunSpecial{model::PageNumber{model::PageNumberKind::Current}});
    }
    // The story is taken before its frame.
    const Item& left = master.left.items->front();
    EXPECT_EQ(text_frame(left).story + 1, left.id);
}

TEST(SampleDocument, NewsletterRunsOnAndNumbersItsPages) {
    const doc_format::DocumentState state = build_sample_document(4);
    const Document& document = state.layout;
    const double w = 595.2755905511812;
    const double h = 841.8897637795277;
    const double m = 42.51968503937008;
    expect_footers(document);

    const auto& first = page_items(document, 0);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_TRUE(is_rectangle(first[0]));
    EXPECT_EQ(first[0].appearance.fill, swatch_fill(kLake));
    EXPECT_EQ(first[0].bounds, (Rect{-kBleed, -kBleed, w + kBleed, 141.73228346456693}));
    EXPECT_EQ(first[1].bounds, (Rect{m, m, w - m, 119.05511811023624}));
    const model::Story& banner = story_of(document, first[1]);
    ASSERT_EQ(banner.blocks.size(), 1u);
    EXPECT_EQ(para_at(banner, 0).style, "h1");
    EXPECT_EQ(text_at(banner, 0), "Club news");
    EXPECT_EQ(para_at(banner, 0).props, model::ParaProps{});
    expect_white(para_at(banner, 0));
    expect_empty_picture_frame(first[2]);
    EXPECT_EQ(first[2].bounds, (Rect{m, 164.40944881889766, w - m, 368.5039370078741}));
    EXPECT_EQ(first[3].bounds, (Rect{m, 385.5118110236221, w - m, h - m}));
    EXPECT_EQ(text_frame(first[3]).columns, 2);

    const auto& second = page_items(document, 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].bounds, (Rect{m, m, w - m, h - m}));
    EXPECT_EQ(text_frame(second[0]).columns, 2);
    EXPECT_TRUE(page_items(document, 2).empty());
    EXPECT_TRUE(page_items(document, 3).empty());

    // Frame B shows frame A's story, which has the fourteen paragraphs and no more.
    EXPECT_EQ(text_frame(second[0]).story, text_frame(first[3]).story);
    const model::Story& article = story_of(document, first[3]);
    EXPECT_EQ(article.frames, (std::vector<model::Id>{first[3].id, second[0].id}));
    ASSERT_EQ(article.blocks.size(), 14u);
    expect_heading(para_at(article, 0), "The new boat house is open");
    expect_lead(para_at(article, 1), "After two summers of work, the members moved in on Saturday.");
    expect_lake_bodies(article, 2, 12);
    EXPECT_EQ(document.stories.size(), 4u);  // two footers, the banner and the article
}

TEST(SampleDocument, BusinessCard) {
    const doc_format::DocumentState state = build_sample_document(5);
    const Document& document = state.layout;
    const double w = 240.9448818897638;
    const double h = 155.90551181102364;
    const double m = 14.173228346456694;

    const auto& front = page_items(document, 0);
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].bounds, (Rect{m, m, w - m, h - m}));
    const model::Story& lines = story_of(document, front[0]);
    struct Line {
        const char* style;
        const char* text;
        float size;
        float space_after;
    };
    const Line expected[] = {{"h2", "Emma Hayes", 12.0f, 4.8f},
                             {"body", "Garden designer", 8.0f, 3.2f},
                             {"caption", "+44 20 7946 0321, emma@greencorner.example", 7.0f, 2.8f}};
    ASSERT_EQ(lines.blocks.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const model::Para& para = para_at(lines, i);
        EXPECT_EQ(para.style, expected[i].style);
        EXPECT_EQ(model::paragraph_text(para), expected[i].text);
        EXPECT_EQ(para.props->leading, model::Leading::automatic(1.25f));
        EXPECT_EQ(para.props->space_after, expected[i].space_after);
        for (const model::Run& run : para.runs) EXPECT_EQ(run.props->size, expected[i].size);
    }

    const auto& back = page_items(document, 1);
    ASSERT_EQ(back.size(), 2u);
    ASSERT_TRUE(is_rectangle(back[0]));
    EXPECT_EQ(back[0].appearance.fill, swatch_fill(kLake));
    EXPECT_EQ(back[0].bounds, (Rect{-kBleed, -kBleed, w + kBleed, h + kBleed}));
    EXPECT_EQ(back[1].bounds, (Rect{m, m, w - m, h - m}));
    EXPECT_EQ(text_frame(back[1]).vertical, model::VerticalAlign::Center);
    const model::Story& studio = story_of(document, back[1]);
    ASSERT_EQ(studio.blocks.size(), 1u);
    EXPECT_EQ(para_at(studio, 0).style, "h2");
    EXPECT_EQ(text_at(studio, 0), "Green Corner Studio");
    EXPECT_EQ(para_at(studio, 0).props->align, model::Align::center());
    expect_white(para_at(studio, 0));
}

TEST(SampleDocument, BookletChaptersRunThroughTheChainOfFrames) {
    const doc_format::DocumentState state = build_sample_document(6);
    const Document& document = state.layout;
    const double w = 419.52755905511816;
    const double h = 595.2755905511812;
    const double m = 42.51968503937008;
    expect_footers(document);

    const auto& cover = page_items(document, 0);
    ASSERT_EQ(cover.size(), 2u);
    EXPECT_EQ(cover[0].bounds, (Rect{m, 0.55 * h, w - m, h - m}));
    const model::Story& title = story_of(document, cover[0]);
    ASSERT_EQ(title.blocks.size(), 2u);
    expect_heading(para_at(title, 0), "Recipes from grandmother’s kitchen");
    expect_lead(para_at(title, 1), "Simple dishes for every season");
    expect_empty_picture_frame(cover[1]);
    EXPECT_EQ(cover[1].bounds, (Rect{-kBleed, -kBleed, w + kBleed, 0.5 * h}));

    std::vector<model::Id> chain;
    for (std::size_t page = 1; page < 8; ++page) {
        const auto& items = page_items(document, page);
        ASSERT_EQ(items.size(), 1u) << page;
        EXPECT_EQ(items[0].bounds, (Rect{m, m, w - m, h - m})) << page;
        chain.push_back(items[0].id);
    }
    const model::Story& book = story_of(document, page_items(document, 1)[0]);
    EXPECT_EQ(book.frames, chain);
    // Seven chapters, each after the first starting one of the pages 3 to 8.
    ASSERT_EQ(book.blocks.size(), 35u);
    for (std::size_t chapter = 0; chapter < 7; ++chapter) {
        const model::Para& head = para_at(book, chapter * 5);
        EXPECT_EQ(head.style, "h2");
        EXPECT_EQ(model::paragraph_text(head), "Chapter " + std::to_string(chapter + 1));
        EXPECT_EQ(head.start, chapter == 0 ? model::ParaStart::Anywhere : model::ParaStart::NextPage);
        expect_lake_bodies(book, chapter * 5 + 1, 4);
    }
    EXPECT_EQ(document.stories.size(), 4u);  // two footers, the cover and the book
}

TEST(SampleDocumentDeathTest, OnlySevenSamples) {
    EXPECT_DEATH((void)build_sample_document(kSampleCount),
                 "a sample index names one of the built-in samples");
}

using LocalizedSamples = InterfaceLanguageTest;

TEST_F(LocalizedSamples, GermanSampleIsGermanThroughout) {
    texts::set_ui_language(texts::Language::German);
    const doc_format::DocumentState state = build_sample_document(0);
    const Document& document = state.layout;
    EXPECT_EQ(document.swatches.swatches[kLake].name, "See");
    EXPECT_EQ(document.swatches.swatches[kSand].name, "Sand");
    EXPECT_EQ(document.swatches.swatches[1].name, "Schwarz");
    EXPECT_EQ(document.layers.front().name, "Ebene 1");
    EXPECT_EQ(document.info.language, "de");
    const model::Story& story = story_of(document, page_items(document, 0)[1]);
    EXPECT_EQ(text_at(story, 0), "Herbst am See");
    EXPECT_EQ(text_at(story, 1), "Drei ruhige Tage am Nordufer");
}

TEST_F(LocalizedSamples, ChapterHeadingsFollowTheLanguage) {
    texts::set_ui_language(texts::Language::Hungarian);
    const doc_format::DocumentState state = build_sample_document(6);
    const model::Story& book = story_of(state.layout, page_items(state.layout, 1)[0]);
    EXPECT_EQ(text_at(book, 0), "1. fejezet");
    EXPECT_EQ(text_at(book, 30), "7. fejezet");
}

}  // namespace
}  // namespace layout::samples
