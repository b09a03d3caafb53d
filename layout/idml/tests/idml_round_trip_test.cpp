#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/idml/tests/idml_fixture.hpp"
#include "layout/model/default_document.hpp"
#include "layout/model/item.hpp"
#include "layout/model/page_geometry.hpp"
#include "layout/samples/sample_document.hpp"

namespace layout::idml {
namespace {

using namespace layout::model;

bool near(const Rect& a, const Rect& b) {
    const double t = 0.01;
    return std::abs(a.x0 - b.x0) < t && std::abs(a.y0 - b.y0) < t && std::abs(a.x1 - b.x1) < t &&
           std::abs(a.y1 - b.y1) < t;
}

std::vector<Rect> text_frame_boxes(const Document& document) {
    std::vector<Rect> boxes;
    for (const Page& page : document.pages) {
        for (const Item& item : *page.items) {
            if (as_text_frame(item)) boxes.push_back(item.transform.apply(item.bounds));
        }
    }
    return boxes;
}

// Thread order as positions of frames among all text frames of the pages, story by story in text order.
std::vector<std::vector<std::size_t>> thread_positions(const Document& document) {
    std::vector<Id> order;
    for (const Page& page : document.pages) {
        for (const Item& item : *page.items) {
            if (as_text_frame(item)) order.push_back(item.id);
        }
    }
    std::vector<std::vector<std::size_t>> threads;
    for (const auto& story : document.stories) {
        std::vector<std::size_t> positions;
        for (Id frame : story->frames) {
            const auto at = std::find(order.begin(), order.end(), frame);
            if (at != order.end()) positions.push_back(static_cast<std::size_t>(at - order.begin()));
        }
        if (positions.size() > 1) threads.push_back(positions);
    }
    std::sort(threads.begin(), threads.end());
    return threads;
}

// The document written as IDML and read back, or nothing when either fails.
std::optional<Document> written_and_read(const Document& document) {
    auto bytes = write_idml(document);
    EXPECT_TRUE(bytes);
    if (!bytes) return std::nullopt;
    auto back = read_idml(std::move(*bytes));
    EXPECT_TRUE(back);
    if (!back) return std::nullopt;
    return std::move(*back);
}

TEST(IdmlRoundTrip, TemplatesComeBackWithPagesTextFramesAndThreads) {
    for (std::size_t i = 0; i < layout::samples::kSampleCount; ++i) {
        SCOPED_TRACE(layout::samples::sample_ids[i]);
        const Document document = layout::samples::build_sample_document(i).layout;
        const auto check = check_idml_round_trip(document);
        EXPECT_TRUE(check.has_value()) << check.error();
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        for (std::size_t p = 0; p < document.pages.size() && p < back->pages.size(); ++p) {
            EXPECT_NEAR(page_size(document, p).width, page_size(*back, p).width, 0.001);
            EXPECT_NEAR(page_size(document, p).height, page_size(*back, p).height, 0.001);
        }
        const auto before = text_frame_boxes(document);
        const auto after = text_frame_boxes(*back);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t f = 0; f < before.size(); ++f) EXPECT_TRUE(near(before[f], after[f])) << f;
        EXPECT_EQ(thread_positions(document), thread_positions(*back));
    }
}

// The templates' picture placeholders come back as picture frames, not as rectangles, each where it was,
// for two generations.
TEST(IdmlRoundTrip, TemplatesKeepTheirEmptyPictureFrames) {
    std::size_t templates_with_frames = 0;
    for (std::size_t i = 0; i < layout::samples::kSampleCount; ++i) {
        SCOPED_TRACE(layout::samples::sample_ids[i]);
        Document document = layout::samples::build_sample_document(i).layout;
        const auto frames = testing::empty_picture_frames(document);
        if (!frames.empty()) ++templates_with_frames;
        for (int generation = 0; generation < 2; ++generation) {
            auto back = written_and_read(document);
            ASSERT_TRUE(back);
            const auto back_frames = testing::empty_picture_frames(*back);
            EXPECT_EQ(back_frames.size(), frames.size()) << generation;
            EXPECT_TRUE(testing::same_page_boxes(back_frames, frames)) << generation;
            for (std::size_t p = 0; p < document.pages.size() && p < back->pages.size(); ++p)
                EXPECT_EQ(item_kinds(*back->pages[p].items), item_kinds(*document.pages[p].items)) << p;
            document = std::move(*back);
        }
    }
    EXPECT_GE(templates_with_frames, 6u);
}

// A page with an item of every kind, a group among them, and a story holding a table between two
// paragraphs: each comes back as the kind it was, over two generations.
TEST(IdmlRoundTrip, EveryItemKindAndTheTablesComeBack) {
    Document document = default_styles(layout::model::Setup{});
    auto item = [&](ItemKind kind, double x) {
        Item out;
        out.id = take_id(document);
        out.bounds = {x, 0, x + 40, 30};
        out.kind = std::move(kind);
        return out;
    };
    Story story;
    story.id = take_id(document);
    auto para = [](std::string text) {
        Para out;
        layout::model::Run run;
        run.text = std::move(text);
        out.runs = {run};
        return out;
    };
    Table table;
    table.columns = {40, 40, 40};
    table.rows = {12, 12};
    for (std::uint64_t r = 0; r < 2; ++r) {
        for (std::uint64_t c = 0; c < 3; ++c) {
            Cell cell;
            cell.row = r;
            cell.column = c;
            cell.paragraphs = {para("cell")};
            table.cells.push_back(cell);
        }
    }
    story.blocks = {para("before"), table, para("after")};
    TextFrame text;
    text.story = story.id;
    const layout::model::Path open{
        {geometry::MoveTo{{0, 0}}, geometry::LineTo{{20, 30}}, geometry::LineTo{{40, 0}}}};
    std::vector<Item> items = {item(text, 0),
                               item(ImageFrame{}, 50),
                               item(Shape{layout::model::Rectangle{}}, 100),
                               item(Shape{Line{}}, 150),
                               item(Shape{open}, 200),
                               item(Group{{item(Shape{Ellipse{}}, 250), item(Shape{Line{}}, 300)}}, 0)};
    story.frames = {items[0].id};
    document.stories.emplace_back(std::move(story));
    document.pages = layout::model::PageList(std::vector<Page>(1));
    document.pages.make_mut(0).items = ItemList(std::move(items));
    for (int generation = 0; generation < 2; ++generation) {
        SCOPED_TRACE(generation);
        const auto check = check_idml_round_trip(document);
        EXPECT_TRUE(check.has_value()) << check.error();
        auto back = written_and_read(document);
        ASSERT_TRUE(back);
        EXPECT_EQ(item_kinds(*back->pages.at(0).items), "text image shape line line group(shape line)");
        EXPECT_EQ(story_tables(*back), std::vector<std::string>{"table 2x3"});
        document = std::move(*back);
    }
}

}  // namespace
}  // namespace layout::idml
