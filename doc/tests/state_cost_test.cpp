#include <gtest/gtest.h>

#include "doc/state_cost.hpp"
#include "layout/model/document.hpp"

namespace doc {
namespace {

namespace model = layout::model;

model::Para para_of(std::vector<std::string> texts) {
    model::Para para;
    for (auto& text : texts) {
        model::Run run;
        run.text = std::move(text);
        para.runs.push_back(std::move(run));
    }
    return para;
}

model::Table table_of(std::size_t cells) {
    model::Table table;
    table.cells.resize(cells);
    return table;
}

std::uint64_t cost_of(model::Document document) {
    return document_state_cost(doc_format::document_from_layout(std::move(document)));
}

TEST(DocumentStateCost, CountsTextTablesAndPageItems) {
    EXPECT_EQ(cost_of({}), 4096u);

    model::Document pages;
    model::Page page;
    page.items.make_mut().resize(3);
    pages.pages.push_back(page);
    EXPECT_EQ(cost_of(pages), 5496u);

    const std::pair<model::Block, std::uint64_t> blocks[] = {
        {para_of({}), 128},
        {para_of({"abc"}), 195},
        {para_of({"\xC3\xA9"}), 128 + 64 + 2},
        {para_of({"\xF0\x9F\x98\x80", "x"}), 128 + 64 + 4 + 64 + 1},
        {table_of(12), 1920},
    };
    for (const auto& [block, added] : blocks) {
        model::Document document;
        model::Story story;
        story.blocks.push_back(block);
        document.stories.emplace_back(std::move(story));
        EXPECT_EQ(cost_of(document), 4096 + added);
    }
}

// The remembered figure equals a fresh count as stories are edited in place, grow, shrink, appear and go.
TEST(DocumentStateCost, RememberedFigureFollowsEachState) {
    const auto remembered = remembering_document_state_cost();
    model::Document document;
    model::Story story;
    story.id = 1;
    for (std::size_t i = 0; i < 40; ++i)
        story.blocks.push_back(i == 9 ? model::Block(table_of(3))
                                      : model::Block(para_of({std::string(i, 'a')})));
    document.stories.emplace_back(story);
    auto check = [&](const model::Document& version, const char* name) {
        const auto state = doc_format::document_from_layout(model::clone_document(version));
        EXPECT_EQ(remembered(state), document_state_cost(state)) << name;
    };
    check(document, "first");
    model::Document typed = model::clone_document(document);
    std::get<model::Para>(typed.stories.make_mut(0).make_mut().blocks.make_mut(20)).runs[0].text += "xyz";
    check(typed, "typed");
    check(document, "back");
    auto& blocks = typed.stories.make_mut(0).make_mut().blocks;
    blocks.insert(blocks.begin() + 2, model::Block(para_of({"new", "runs"})));
    blocks.erase(blocks.begin() + 30, blocks.end());
    check(typed, "grown and cut");
    model::Story other;
    other.id = 2;
    other.blocks.push_back(para_of({"b"}));
    typed.stories.emplace_back(other);
    check(typed, "two stories");
    check(model::Document{}, "none");
}

// The same as pages are changed in place, added and removed.
TEST(DocumentStateCost, RememberedFigureFollowsThePages) {
    const auto remembered = remembering_document_state_cost();
    model::Document document;
    for (std::size_t i = 0; i < 60; ++i) {
        model::Page page;
        page.items.make_mut().resize(i % 4);
        document.pages.push_back(page);
    }
    auto check = [&](const model::Document& version, const char* name) {
        const auto state = doc_format::document_from_layout(model::clone_document(version));
        EXPECT_EQ(remembered(state), document_state_cost(state)) << name;
    };
    check(document, "first");
    model::Document changed = model::clone_document(document);
    changed.pages.make_mut(33).items.make_mut().resize(7);
    check(changed, "items added on a page");
    check(document, "back");
    changed.pages.insert(changed.pages.begin() + 5, model::Page{});
    changed.pages.erase(changed.pages.begin() + 40, changed.pages.begin() + 52);
    check(changed, "a page added and some removed");
    changed.pages.make_mut(0).items.make_mut().clear();
    check(changed, "the first page emptied");
    check(model::Document{}, "none");
}

}  // namespace
}  // namespace doc
