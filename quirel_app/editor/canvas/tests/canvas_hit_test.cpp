#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "quirel_app/editor/canvas/canvas_hit.hpp"
#include "quirel_app/editor/canvas/tests/hit_fixture.hpp"

namespace quirel_app::editor::canvas_edit {
namespace {

using testing::hit_fixture;
using testing::HitFixture;
using Id = layout::model::Id;

// Page 1 lies left of the spine in the second row.
geometry::Point on_page_1(double x, double y) {
    return {x - 200, y + 348};
}

struct HitTests : ::testing::Test {
    HitFixture fixture = hit_fixture();
    std::vector<Id> selection;
    HitView view(double zoom = 1, bool editing_template = false) {
        return {&fixture.layout, selection, zoom, editing_template};
    }
};

TEST_F(HitTests, ItemsUnderThePointer) {
    struct Case {
        double x, y;
        bool editing_template;
        std::optional<Id> item;
    };
    const Case cases[] = {
        {40, 50, false, 11},              // inside the turned square
        {26, 41, false, std::nullopt},    // inside its axis box only
        {120, 30, false, std::nullopt},   // the zero-width frame is never hit
        {50, 155, false, 13},             // 5 pt from the line
        {50, 158, false, std::nullopt},   // 8 pt from it, within its box
        {130, 110, false, 14},            // the group as a whole
        {170, 270, false, std::nullopt},  // template items only while a template is edited
        {170, 270, true, 70},
    };
    for (const Case& c : cases) {
        const geometry::Point p = on_page_1(c.x, c.y);
        const auto hit = item_at_point(view(1, c.editing_template), p.x, p.y);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->placement.page_index, 1u);
        EXPECT_EQ(hit->item ? std::optional(hit->item->id) : std::nullopt, c.item) << c.x << "," << c.y;
    }
    EXPECT_FALSE(item_at_point(HitView{}, 0, 0));
}

TEST_F(HitTests, TextFramesAndTableCells) {
    struct Case {
        double x, y;
        std::optional<Id> story;
        std::optional<TableCellHit> cell;
    };
    const Case cases[] = {
        {60, 205, 50, std::nullopt},
        {60, 263, 50, std::nullopt},  // 4 pt below the frame
        {60, 265, std::nullopt, std::nullopt},
        {30, 225, 50, TableCellHit{50, 1, 0, 0}},  // the lower half of the spanning cell
        {50.2, 215, 50, TableCellHit{50, 1, 0, 1}},
        {99.9, 239.9, 50, TableCellHit{50, 1, 2, 2}},
        {150, 210, 51, std::nullopt},
    };
    for (const Case& c : cases) {
        const geometry::Point p = on_page_1(c.x, c.y);
        const auto frame = text_frame_at_point(view(), p.x, p.y);
        EXPECT_EQ(frame ? std::optional(frame->story) : std::nullopt, c.story) << c.x << "," << c.y;
        EXPECT_EQ(table_cell_at_point(view(), p.x, p.y), c.cell) << c.x << "," << c.y;
    }
    EXPECT_FALSE(text_frame_at_point(view(), 100, 100));   // page 0 has no frames
    EXPECT_FALSE(text_frame_at_point(view(), 5000, 100));  // beyond 200 pt of the nearest page
}

TEST_F(HitTests, TextOnAPathIsHitNearItsBaseline) {
    const PagePlacement& page = fixture.layout.placements[2];
    ASSERT_EQ(page.page_index, 2u);
    struct Case {
        double x, y;
        bool hit;
    };
    // The baseline runs 2 pt above the path; without lines the reach is 16 pt.
    const Case cases[] = {
        {100, 98, true}, {100, 82.5, true}, {100, 113.5, true}, {100, 81.5, false}, {100, 114.5, false},
        {190, 98, true}, {197, 98, false},  {100, 150, false},  // inside the shape's box, far from its
                                                                // outline
    };
    for (const Case& c : cases) {
        const auto frame = text_frame_at_point(view(), page.x + c.x, page.y + c.y);
        EXPECT_EQ(frame ? std::optional(frame->story) : std::nullopt,
                  c.hit ? std::optional<Id>(52) : std::nullopt)
            << c.x << "," << c.y;
    }
}

TEST_F(HitTests, TableLines) {
    struct Case {
        double x, y;
        std::optional<TableLineKind> kind;
        std::uint64_t index;
        double row_height;
    };
    const Case cases[] = {
        {50, 215, TableLineKind::Column, 0, 0},
        {51.2, 215, TableLineKind::Column, 1, 0},  // the 0.5 pt column ends 1 pt after the line before
        {100.5, 239, TableLineKind::Column, 2, 0},
        {70, 220.3, TableLineKind::Row, 0, 10},
        {30, 220, std::nullopt, 0, 0},  // no row line on a cell spanning two rows
        {70, 250, std::nullopt, 0, 0},  // below the fragment
    };
    for (const Case& c : cases) {
        const geometry::Point p = on_page_1(c.x, c.y);
        const auto hit = canvas_hover_info(view(10), p.x, p.y);
        ASSERT_EQ(hit.has_value(), c.kind.has_value()) << c.x << "," << c.y;
        if (!hit) continue;
        EXPECT_EQ(hit->kind, *c.kind);
        EXPECT_EQ(hit->index, c.index);
        EXPECT_EQ(hit->row_height, c.row_height);
        EXPECT_EQ(hit->story, 50u);
        EXPECT_EQ(hit->block, 1u);
        EXPECT_DOUBLE_EQ(hit->across, hit->kind == TableLineKind::Column ? c.x : c.y);
    }
}

TEST_F(HitTests, StoryPorts) {
    const geometry::Point overset_port = on_page_1(183, 220);
    const geometry::Point port = on_page_1(100, 262);
    EXPECT_EQ(story_port_at_point(view(), overset_port.x, overset_port.y), 51u);
    EXPECT_FALSE(story_port_at_point(view(), port.x, port.y));  // not overset and not selected
    selection = {15};
    EXPECT_EQ(story_port_at_point(view(), port.x, port.y), 50u);
    // At zoom 0 the reach is computed with zoom 1e-6: everything is in reach.
    EXPECT_EQ(story_port_at_point(view(0), 0, 0), 50u);
}

TEST_F(HitTests, HandlesAndPathPoints) {
    selection = {11};
    const geometry::Point near_corner = on_page_1(45, 40);
    const auto handle = handle_at_point(view(), near_corner.x, near_corner.y);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->handle, ResizeHandle::TopLeft);
    EXPECT_EQ(handle->item.id, 11u);
    EXPECT_EQ(handle->placement.page_index, 1u);
    EXPECT_FALSE(handle_at_point(view(0.5), on_page_1(60, 40).x, on_page_1(60, 40).y));

    selection = {12};  // zero width: no handles
    EXPECT_FALSE(handle_at_point(view(), on_page_1(100, 10).x, on_page_1(100, 10).y));
    selection = {141};  // inside a group: found, but on no page's top level
    EXPECT_EQ(single_selected_item(view())->id, 141u);
    EXPECT_FALSE(placement_of_item(view(), 141));

    selection = {13};
    const geometry::Point start = on_page_1(12, 151);
    const auto point = selected_point_at(view(), start.x, start.y);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->item, 13u);
    EXPECT_EQ(point->element, 0u);
    selection = {13, 11};
    EXPECT_FALSE(selected_point_at(view(), start.x, start.y));
}

TEST_F(HitTests, OutlinesForTextOnAPath) {
    const geometry::Point on_line = on_page_1(50, 153);
    const geometry::Point on_square = on_page_1(40, 38);
    const geometry::Point inside_square = on_page_1(40, 54);
    EXPECT_EQ(path_text_hit(view(), on_line.x, on_line.y), 13u);
    EXPECT_EQ(path_text_hit(view(), on_square.x, on_square.y), 11u);
    EXPECT_FALSE(path_text_hit(view(), inside_square.x, inside_square.y));  // 10 pt from every side
}

}  // namespace
}  // namespace quirel_app::editor::canvas_edit
