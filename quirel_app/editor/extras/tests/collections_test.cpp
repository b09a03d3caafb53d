#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/model/default_document.hpp"
#include "quirel_app/editor/extras/collections.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::extras {
namespace {

layout::model::Para marked(std::vector<std::string> terms) {
    layout::model::Para para;
    for (std::string& term : terms) {
        layout::model::Run run;
        run.special = layout::model::RunSpecial{layout::model::IndexTerm{std::move(term)}};
        para.runs.push_back(std::move(run));
    }
    return para;
}

TEST(IndexEntries, SpellingsJoinTheFirstAndPagesAreLabelled) {
    layout::model::Document d = layout::model::default_styles({});
    d.pages.resize(4);
    layout::model::Story story;
    story.id = 5;
    story.blocks = {marked({" Apple  "}), marked({"apple"}), marked({"   "}), marked({"Pear", "Pear"}),
                    marked({"Unplaced"})};
    d.stories.push_back(base::Cow<layout::model::Story>(story));
    layout::compose::ComposedStory laid;
    laid.story_id = 5;
    laid.placements = {{1, 2, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 3, 0}};
    const std::vector<IndexEntry> entries = collect_index_entries({laid}, d);
    EXPECT_EQ(entries, (std::vector<IndexEntry>{{"Apple", {"3", "1"}}, {"Pear", {"2"}}}));
}

TEST(SplitCells, KeepsEmptyCellsAsTheyStand) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a\t\tb\t", {"a", "", "b", ""}},
        {"no separator", {"no separator"}},
        {" x \t y", {" x ", " y"}},
    };
    for (const auto& [line, cells] : cases) EXPECT_EQ(split_cells(line, U'\t'), cells) << line;
}

TEST(MergePairs, BlankNamesSkippedAndMissingValuesEmpty) {
    const std::vector<std::string> names = {" First ", "", "Third", "Fourth"};
    const std::vector<std::string> values = {"x", "y", "z"};
    MergePairs pairs(names, values);
    std::vector<std::pair<std::string, std::string>> got;
    while (auto pair = next_merge_pair(pairs)) got.emplace_back(pair->name, pair->value);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"First", "x"}, {"Third", "z"}, {"Fourth", ""}}));
}

}  // namespace
}  // namespace quirel_app::editor::extras

namespace quirel_app::editor::extras {
namespace {

namespace model = layout::model;

model::Document items_document() {
    model::Document d = model::default_styles({});
    model::ObjectStyle red;
    red.id = "red";
    red.name = "Red";
    red.appearance.opacity = 0.5f;
    d.styles.objects.push_back(red);
    model::Item turned = testing::shape(10);
    turned.bounds = {0, 0, 20, 10};
    turned.transform = geometry::Affine{0, 1, -1, 0, 100, 50};  // a quarter turn, then moved
    model::Item styled = testing::shape(11);
    styled.style = "red";
    model::Item group = testing::shape(12);
    group.kind = model::Group{{testing::shape(13)}};
    d.pages.resize(2);
    d.pages.make_mut(0).items = model::ItemList(std::vector{turned, styled});
    d.pages.make_mut(1).items = model::ItemList(std::vector{group});
    model::Master master;
    master.id = 20;
    model::Item on_template = testing::shape(21);
    on_template.bounds = {5, 6, 7, 8};
    master.left.items = model::ItemList(std::vector{on_template});
    d.masters.push_back(master);
    return d;
}

TEST(ItemsById, BoxesInTheOrderAskedWithTurnedItemsBoxedAndMissingOnesSkipped) {
    const model::Document d = items_document();
    const std::vector<model::Id> ids{21, 99, 10, 13};
    EXPECT_EQ(item_bounds_by_id(ids, d),
              (std::vector<model::Rect>{{5, 6, 7, 8}, {90, 50, 100, 70}, {0, 0, 100, 100}}));
}

TEST(ItemsById, AppearancesResolveTheObjectStyle) {
    const model::Document d = items_document();
    const std::vector<model::Id> ids{99, 11, 10};
    ItemAppearances items(ids, d);
    const auto first = item_ids_step(items);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, 11u);
    EXPECT_FLOAT_EQ(first->appearance.opacity, 0.5f);
    const auto second = item_ids_step(items);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, 10u);
    EXPECT_FLOAT_EQ(second->appearance.opacity, 1.0f);
    EXPECT_FALSE(item_ids_step(items));
}

}  // namespace
}  // namespace quirel_app::editor::extras
