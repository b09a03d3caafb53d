#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/model/default_document.hpp"
#include "quirel_app/editor/extras/collections.hpp"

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
