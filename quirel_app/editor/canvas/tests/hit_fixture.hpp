#pragma once

#include <memory>
#include <numbers>
#include <vector>

#include "layout/compose/composition_records.hpp"
#include "layout/model/document.hpp"
#include "quirel_app/editor/step_layout.hpp"

namespace quirel_app::editor::canvas_edit::testing {

namespace model = layout::model;
namespace compose = layout::compose;

inline model::Item shape_item(model::Id id, model::Rect bounds, model::Shape shape = model::Rectangle{}) {
    model::Item item;
    item.id = id;
    item.kind = std::move(shape);
    item.bounds = bounds;
    return item;
}

inline model::Item text_item(model::Id id, model::Id story, model::Rect bounds) {
    model::Item item;
    item.id = id;
    model::TextFrame frame;
    frame.story = story;
    item.kind = frame;
    item.bounds = bounds;
    return item;
}

inline compose::ChainFrame chain_frame(model::Id item, std::uint64_t page, model::Rect box) {
    compose::ChainFrame frame;
    frame.x0 = box.x0;
    frame.y0 = box.y0;
    frame.x1 = box.x1;
    frame.y1 = box.y1;
    frame.item_id = item;
    frame.page_index = page;
    frame.content_bottom = box.y1;
    return frame;
}

// Facing pages 0 (alone) and 1, 2 (a spread), 200 by 300 pt. Page 1 holds a turned square (11), a frame
// scaled to zero width (12), a line (13), a group of two boxes (14: 141, 142), a text frame of a story with
// a 3 by 3 table (15, story 50) whose first cell spans two rows and whose middle column is 0.5 pt wide, and
// an overset story's frame (16, story 51). Page 1's template shows item 70. Page 2 sets story 52 on the
// outline of shape 17, along its top edge from (20, 100) to (180, 100), 2 pt above it.
struct HitFixture {
    StepLayout layout;
};

inline HitFixture hit_fixture() {
    model::Document doc;
    doc.setup.width = 200;
    doc.setup.height = 300;
    doc.setup.facing = true;
    model::Master master;
    master.id = 60;
    master.left.items = std::vector<model::Item>{shape_item(70, {150, 250, 190, 290})};
    doc.masters.push_back(master);

    model::Item turned = shape_item(11, {0, 0, 20, 20});
    turned.transform = geometry::Affine::translate(40, 40) * geometry::Affine::rotate(std::numbers::pi / 4);
    model::Item flat = shape_item(12, {100, 10, 140, 50});
    flat.transform = {0, 0, 0, 1, 0, 0};
    model::Item group = shape_item(14, {100, 100, 160, 120});
    group.kind = model::Group{{shape_item(141, {100, 100, 120, 120}), shape_item(142, {140, 100, 160, 120})}};

    model::Page first;
    model::Page second;
    second.master = 60;
    second.items = std::vector<model::Item>{turned,
                                            flat,
                                            shape_item(13, {10, 150, 90, 150}, model::Line{}),
                                            group,
                                            text_item(15, 50, {20, 200, 100, 260}),
                                            text_item(16, 51, {120, 200, 180, 220})};
    model::Page third;
    third.items = std::vector<model::Item>{shape_item(17, {20, 100, 180, 200})};
    doc.pages = {first, second, third};

    model::Table table;
    table.columns = {30, 0.5, 49.5};
    table.rows = {10, 10, 10};
    for (std::uint64_t r = 0; r < 3; ++r)
        for (std::uint64_t c = 0; c < 3; ++c) {
            if (c == 0 && r == 1) continue;  // covered by the spanning cell
            model::Cell cell;
            cell.row = r;
            cell.column = c;
            cell.row_span = c == 0 && r == 0 ? 2 : 1;
            table.cells.push_back(cell);
        }
    model::Story story;
    story.id = 50;
    story.blocks = {model::Para{}, table};
    story.frames = {15};
    model::Story overset;
    overset.id = 51;
    overset.frames = {16};
    doc.stories.push_back(base::Cow<model::Story>(story));
    doc.stories.push_back(base::Cow<model::Story>(overset));
    model::Story on_path;
    on_path.id = 52;
    on_path.blocks = {model::Para{}};
    on_path.frames = {17};
    doc.stories.push_back(base::Cow<model::Story>(on_path));

    compose::ComposedStory composed;
    composed.story_id = 50;
    composed.frames = {chain_frame(15, 1, {20, 200, 100, 260})};
    compose::TableLayout grid;
    grid.block = 1;
    grid.fragments = {{0, 20, 210, 100, 240}};
    const double xs[] = {20, 50, 50.5, 100};
    for (const model::Cell& cell : table.cells) {
        compose::CellLayout placed;
        placed.row = cell.row;
        placed.column = cell.column;
        placed.left = xs[cell.column];
        placed.right = xs[cell.column + 1];
        placed.top = 210 + 10.0 * static_cast<double>(cell.row);
        placed.bottom = placed.top + 10.0 * static_cast<double>(cell.row_span);
        grid.cells.push_back(placed);
    }
    composed.table_layouts = {grid};
    compose::ComposedStory composed_overset;
    composed_overset.story_id = 51;
    composed_overset.overset = true;
    composed_overset.frames = {chain_frame(16, 1, {120, 200, 180, 220})};

    compose::ComposedStory composed_path;
    composed_path.story_id = 52;
    composed_path.frames = {chain_frame(17, 2, {20, 100, 180, 200})};
    auto text_path = std::make_shared<compose::FrameTextPath>();
    text_path->path = text_engine::measure_path({geometry::MoveTo{{20, 100}}, geometry::LineTo{{180, 100}}});
    text_path->total_length = text_path->path.total_length;
    text_path->baseline_offset = 2;
    composed_path.frames.make_mut_front().text_path = text_path;

    HitFixture fixture;
    fixture.layout.document = std::make_shared<const model::Document>(std::move(doc));
    fixture.layout.composition =
        std::make_shared<const ComposedStories>(ComposedStories{composed, composed_overset, composed_path});
    fixture.layout.placements = page_placements(*fixture.layout.document);
    return fixture;
}

}  // namespace quirel_app::editor::canvas_edit::testing
