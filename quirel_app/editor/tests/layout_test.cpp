#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "layout/model/item_edit.hpp"
#include "layout/model/pages.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/page_raster.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/preview.hpp"
#include "quirel_app/editor/step_layout.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor {
namespace {

using layout::scene::PagePlacement;

bool same(const PagePlacement& a, const PagePlacement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.page_index == b.page_index && a.spread == b.spread;
}

layout::model::Document pages(bool facing, std::vector<std::pair<double, double>> sizes) {
    layout::model::Document d;
    d.setup.width = 500;
    d.setup.height = 700;
    d.setup.facing = facing;
    for (auto [w, h] : sizes) {
        layout::model::Page page;
        if (w > 0) page.size = layout::model::PageSize{w, h};
        d.pages.push_back(page);
    }
    return d;
}

TEST(PagePlacements, RowsAndSpreads) {
    struct Case {
        const char* name;
        layout::model::Document document;
        std::vector<PagePlacement> expected;
    } cases[] = {
        {"facing: [0], [1, 2] around the spine",
         pages(true, {{0, 0}, {300, 400}, {0, 0}}),
         {{0, 0, 500, 700, 0, 0}, {-300, 748, 300, 400, 1, 1}, {0, 748, 500, 700, 2, 1}}},
        {"single pages: one row each",
         pages(false, {{0, 0}, {200, 900}, {0, 0}}),
         {{0, 0, 500, 700, 0, 0}, {0, 748, 200, 900, 1, 1}, {0, 1696, 500, 700, 2, 2}}},
        {"a spread as tall as its tallest page",
         pages(true, {{0, 0}, {500, 1000}, {0, 0}, {0, 0}}),
         {{0, 0, 500, 700, 0, 0},
          {-500, 748, 500, 1000, 1, 1},
          {0, 748, 500, 700, 2, 1},
          {-500, 1796, 500, 700, 3, 2}}},
    };
    for (const auto& c : cases) {
        const auto placements = page_placements(c.document);
        ASSERT_EQ(placements.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < placements.size(); ++i)
            EXPECT_TRUE(same(placements[i], c.expected[i])) << c.name << " page " << i;
    }
}

struct StepLayouts : testing::EditorFixture {};

TEST_F(StepLayouts, AFacingTemplateShowsTwoDefaultPagesAroundTheSpine) {
    auto state = testing::sample_state();
    state.layout.setup.facing = true;
    state.layout.sections.push_back({});
    open(std::move(state));
    tab().history().edited_template = 20;
    const StepLayout& layout = current_layout(tab());
    EXPECT_EQ(layout.template_key, layout::model::Id{20});
    ASSERT_EQ(layout.document->pages.size(), 2u);
    EXPECT_EQ(layout.template_document, layout.document);
    EXPECT_TRUE(layout.document->sections.empty());
    EXPECT_EQ(layout.page_scenes.size(), 2u);
    const double w = layout.document->setup.width, h = layout.document->setup.height;
    ASSERT_EQ(layout.placements.size(), 2u);
    EXPECT_TRUE(same(layout.placements[0], {-w, 0, w, h, 1, 0}));
    EXPECT_TRUE(same(layout.placements[1], {0, 0, w, h, 0, 0}));
    // A template the document does not have: the pages, and no template key.
    tab().history().edited_template = 99;
    EXPECT_FALSE(current_layout(tab()).template_key);
    EXPECT_EQ(current_layout(tab()).page_scenes.size(), 3u);
}

TEST_F(StepLayouts, TheCacheLastsUntilTheChangeCounterMoves) {
    open();
    const StepLayout* first = &current_layout(tab());
    const auto scenes = first->page_scenes;
    EXPECT_EQ(&current_layout(tab()), first);
    EXPECT_EQ(current_layout(tab()).page_scenes, scenes) << "read twice, built once";
    run([](Editor& e, gui::Window&, EditorContext& cx) { set_selection(e, {10}, cx); });
    const StepLayout& after = current_layout(tab());
    EXPECT_EQ(after.change_counter, tab().history().selection_changes);
    EXPECT_EQ(after.page_scenes, scenes) << "an equal document takes the scenes over";
}

// Story 30 threaded through a frame on each of the three pages, beside the sample's shapes.
doc_format::DocumentState threaded_state() {
    auto state = testing::sample_state();
    auto& d = state.layout;
    layout::model::Story& story = d.stories.make_mut(0).make_mut();
    for (int i = 0; i < 40; ++i)
        story.blocks.push_back(testing::paragraph("A line of the threaded story, long enough to wrap."));
    for (std::size_t page = 0; page < 3; ++page) {
        layout::model::Item frame;
        frame.id = 50 + page;
        frame.kind = layout::model::TextFrame{30,    1,     12.0,        layout::model::VerticalAlign::Top,
                                              false, false, std::nullopt};
        frame.bounds = {36, 36, 300, 300};
        d.pages.make_mut(page).items.make_mut().push_back(frame);
        story.frames.push_back(frame.id);
    }
    return state;
}

TEST_F(StepLayouts, AReusingBuildEqualsAFullBuild) {
    // Paragraphs wholly in the frames on pages 1 and 2, found before each change.
    std::size_t on_page_1 = 0;
    std::size_t on_page_2 = 0;
    struct Case {
        const char* name;
        std::function<void(doc_format::DocumentState&)> change;
        std::vector<bool> reused;      // by page
        bool placements_kept = false;  // the very same chunks, the pages and the setup being the same
    } cases[] = {
        {"a shape moved on page 0",
         [](doc_format::DocumentState& s) {
             s.layout.pages.make_mut(0).items.make_mut()[0].transform.e += 5;
         },
         {false, true, true}},
        {"the text edited",
         [](doc_format::DocumentState& s) {
             auto& para =
                 std::get<layout::model::Para>(s.layout.stories.make_mut(0).make_mut().blocks.make_mut(1));
             layout::model::insert_paragraph_text(para, 0, "More ");
         },
         {false, true, true},
         true},
        {"a paragraph split, moving the blocks after it",
         [](doc_format::DocumentState& s) {
             auto& story = s.layout.stories.make_mut(0).make_mut();
             layout::model::split_paragraph(s.layout.styles.sheet.paragraph_styles, story.blocks, 1, 4);
         },
         {false, false, false},
         true},
        {"the shading of a paragraph on page 1",
         [&](doc_format::DocumentState& s) {
             auto& block = s.layout.stories.make_mut(0).make_mut().blocks.make_mut(on_page_1);
             std::get<layout::model::Para>(block).decor->shading =
                 std::optional<layout::model::ColorRef>(layout::model::ColorRef{layout::model::SwatchRef{2}});
         },
         {true, false, true},
         true},
        {"the text edited on the last page",
         [&](doc_format::DocumentState& s) {
             auto& para = std::get<layout::model::Para>(
                 s.layout.stories.make_mut(0).make_mut().blocks.make_mut(on_page_2));
             layout::model::insert_paragraph_text(para, 0, "More ");
         },
         {true, true, false},
         true},
        {"the shading on page 1 and the text on the last page",
         [&](doc_format::DocumentState& s) {
             auto& blocks = s.layout.stories.make_mut(0).make_mut().blocks;
             std::get<layout::model::Para>(blocks.make_mut(on_page_1)).decor->shading =
                 std::optional<layout::model::ColorRef>(layout::model::ColorRef{layout::model::SwatchRef{2}});
             layout::model::insert_paragraph_text(std::get<layout::model::Para>(blocks.make_mut(on_page_2)),
                                                  0, "More ");
         },
         {true, false, false},
         true},
        // Blocks inserted after a changed decoration: the pages before the change are the only ones kept.
        {"the shading on page 1 and a paragraph split on the last page",
         [&](doc_format::DocumentState& s) {
             auto& blocks = s.layout.stories.make_mut(0).make_mut().blocks;
             std::get<layout::model::Para>(blocks.make_mut(on_page_1)).decor->shading =
                 std::optional<layout::model::ColorRef>(layout::model::ColorRef{layout::model::SwatchRef{2}});
             layout::model::split_paragraph(s.layout.styles.sheet.paragraph_styles, blocks, on_page_2, 4);
         },
         {true, false, false},
         true},
        {"a layer renamed",
         [](doc_format::DocumentState& s) { s.layout.layers.front().name = "Other"; },
         {false, false, false},
         true},
        // Pages at or after the new one show another page; the ones before it are kept.
        {"a page added after the last page",
         [](doc_format::DocumentState& s) { ASSERT_TRUE(layout::model::insert_pages(s.layout, 2, 1, {})); },
         {true, true, true, false}},
        {"a page added before the first page",
         [](doc_format::DocumentState& s) {
             ASSERT_TRUE(layout::model::insert_pages(s.layout, std::nullopt, 1, {}));
         },
         {false, false, false, false}},
    };
    for (const auto& c : cases) {
        run([](Editor& e, gui::Window&, EditorContext&) { e.tabs.clear(), e.current_tab.reset(); });
        open(threaded_state());
        const auto before = current_layout(tab()).page_scenes;
        const layout::scene::PagePlacements placed_before = current_layout(tab()).placements;
        const auto& lines = current_layout(tab()).composition->front().lines;
        std::map<std::uint64_t, std::set<std::uint64_t>> frames_of_block;
        for (const auto& line : lines) frames_of_block[line.block].insert(line.chain_frame);
        const auto wholly_on_1 =
            std::find_if(frames_of_block.begin(), frames_of_block.end(),
                         [](const auto& b) { return b.second == std::set<std::uint64_t>{1}; });
        ASSERT_NE(wholly_on_1, frames_of_block.end());
        on_page_1 = wholly_on_1->first;
        // One after the first on its page, away from the lines on page 1.
        std::vector<std::uint64_t> wholly_on_2;
        for (const auto& [block, frames] : frames_of_block)
            if (frames == std::set<std::uint64_t>{2}) wholly_on_2.push_back(block);
        ASSERT_GE(wholly_on_2.size(), 2u);
        on_page_2 = wholly_on_2.back();
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                        [&](doc_format::DocumentState& s) -> EditResult {
                            c.change(s);
                            return {};
                        });
        });
        const StepLayout& reused = current_layout(tab());
        const StepLayout full = lay_out_step(tab().text_context, tab().history().current_state(),
                                             std::nullopt, tab().history().selection_changes);
        ASSERT_EQ(reused.page_scenes.size(), full.page_scenes.size()) << c.name;
        ASSERT_FALSE(full.composition->empty());
        EXPECT_GT(full.composition->front().lines.size(), 10u) << "the frames show the story";
        for (std::size_t i = 0; i < full.page_scenes.size(); ++i) {
            EXPECT_EQ(*reused.page_scenes[i]->scene(), *full.page_scenes[i]->scene())
                << c.name << ", page " << i;
            EXPECT_EQ(i < before.size() && reused.page_scenes[i] == before[i], c.reused.at(i))
                << c.name << ", page " << i;
        }
        EXPECT_EQ(*reused.document, *full.document) << c.name;
        EXPECT_EQ(reused.job, full.job);
        EXPECT_EQ(reused.placements.to_vector(), full.placements.to_vector()) << c.name;
        const auto& kept = reused.placements.list();
        bool shared = kept.chunk_count() == placed_before.list().chunk_count();
        for (std::size_t k = 0; shared && k < kept.chunk_count(); ++k)
            shared = kept.chunk(k).data() == placed_before.list().chunk(k).data();
        EXPECT_EQ(shared, c.placements_kept) << c.name;
    }
    EXPECT_EQ(current_layout(tab()).job.date, layout::compose::today_utc());
}

TEST_F(StepLayouts, APageTakenOverBeforeItIsDrawnHoldsOnlyTheNewStep) {
    open(threaded_state());
    const std::weak_ptr<const ComposedStories> earlier = current_layout(tab()).composition;
    const layout::scene::SharedPageSceneCell page_1 = current_layout(tab()).page_scenes[1];
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_move, [](doc_format::DocumentState& s) -> EditResult {
            s.layout.pages.make_mut(0).items.make_mut()[0].transform.e += 5;
            return {};
        });
    });
    const StepLayout& after = current_layout(tab());
    ASSERT_EQ(after.page_scenes[1], page_1) << "page 1 is taken over";
    EXPECT_TRUE(earlier.expired()) << "no cell keeps the earlier composition";
    const StepLayout full = lay_out_step(tab().text_context, tab().history().current_state(), std::nullopt,
                                         tab().history().selection_changes);
    EXPECT_EQ(*page_1->scene(), *full.page_scenes[1]->scene());
}

// Story 30 through a frame on each of 24 pages, its paragraphs filling about ten of them by default.
// With `chapter` set, the paragraph there starts on a page of its own.
// `numbered`: each paragraph begins with its number, so that a line showing another paragraph's text shows.
doc_format::DocumentState long_state(int paragraphs = 200, int chapter = -1, bool numbered = false) {
    auto state = testing::sample_state();
    auto& d = state.layout;
    layout::model::Story& story = d.stories.make_mut(0).make_mut();
    for (int i = 0; i < paragraphs; ++i) {
        const std::string text = "A line of the long story, long enough to wrap in it.";
        story.blocks.push_back(testing::paragraph(numbered ? std::to_string(i) + " " + text : text));
        if (i == chapter)
            std::get<layout::model::Para>(story.blocks.make_mut_back()).start =
                layout::model::ParaStart::NextPage;
    }
    while (d.pages.size() < 24) d.pages.push_back(layout::model::Page{});
    for (std::size_t page = 0; page < d.pages.size(); ++page) {
        layout::model::Item frame;
        frame.id = 50 + page;
        frame.kind = layout::model::TextFrame{30,    1,     12.0,        layout::model::VerticalAlign::Top,
                                              false, false, std::nullopt};
        frame.bounds = {36, 36, 300, 300};
        d.pages.make_mut(page).items.make_mut().push_back(frame);
        story.frames.push_back(frame.id);
    }
    return state;
}

TEST_F(StepLayouts, PagesPastTheCaretAreFinishedInSlicesAsAFullBuildLaysThem) {
    open(long_state());
    const auto& placements = current_layout(tab()).composition->front().placements;
    const auto on_page_1 = std::ranges::find_if(placements, [](const auto& p) { return p.page_index == 1; });
    ASSERT_NE(on_page_1, placements.end());
    const std::size_t block = static_cast<std::size_t>(on_page_1 - placements.begin());
    tab().caret = TextCaret{std::nullopt, 30, {block, 4}, {block, 4}};
    // Return at the caret: every line after it moves down.
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_move, [&](doc_format::DocumentState& s) -> EditResult {
            layout::model::split_paragraph(s.layout.styles.sheet.paragraph_styles,
                                           s.layout.stories.make_mut(0).make_mut().blocks, block, 4);
            return {};
        });
    });
    ASSERT_TRUE(current_layout(tab()).unfinished_from_page);
    EXPECT_EQ(log->slice_starts, 1);
    // The caret's page and the two after it are laid now.
    using Scene = std::decay_t<decltype(*current_layout(tab()).page_scenes[0]->scene())>;
    std::vector<Scene> laid_now;
    for (std::size_t i = 0; i <= 3; ++i) laid_now.push_back(*current_layout(tab()).page_scenes[i]->scene());
    std::size_t slices = 0;
    while (compose_further(tab()) && slices < 50) ++slices;
    const StepLayout finished = current_layout(tab());
    EXPECT_FALSE(finished.unfinished_from_page);
    // Scenes compare composed text by identity, so the full build is made from the same cache; that the
    // lines themselves equal those of a composition from nothing is the composition tests' part.
    const StepLayout full = lay_out_step(tab().text_context, tab().history().current_state(), std::nullopt,
                                         tab().history().selection_changes);
    ASSERT_EQ(finished.page_scenes.size(), full.page_scenes.size());
    for (std::size_t i = 0; i < laid_now.size(); ++i)
        EXPECT_EQ(laid_now[i], *full.page_scenes[i]->scene()) << "laid at once, page " << i;
    for (std::size_t i = 0; i < full.page_scenes.size(); ++i)
        EXPECT_EQ(*finished.page_scenes[i]->scene(), *full.page_scenes[i]->scene()) << "finished, page " << i;
}

// Pages the step lays show its composition. Past the pages laid, the lines still carry the numbers they
// had before the Return that left the flow unfinished, which name other paragraphs now: a page kept there
// keeps the cell of the step that placed them, which shows their own paragraphs' text, and the same pixels.
TEST_F(StepLayouts, PagesKeptPastAnUnfinishedFlowShowTheirLinesAsTheStepThatPlacedThem) {
    using Blocks = layout::model::BlockList;
    // Each edit falls on page 1.
    struct Case {
        const char* name;
        std::function<void(const doc_format::DocumentState&, Blocks&, std::size_t block)> edit;
    } cases[] = {
        {"text typed",
         [](const auto&, Blocks& blocks, std::size_t block) {
             layout::model::insert_paragraph_text(std::get<layout::model::Para>(blocks.make_mut(block)), 0,
                                                  "More ");
         }},
        {"another Return",
         [](const auto& s, Blocks& blocks, std::size_t block) {
             layout::model::split_paragraph(s.layout.styles.sheet.paragraph_styles, blocks, block + 1, 6);
         }},
        {"a paragraph removed",
         [](const auto&, Blocks& blocks, std::size_t block) { blocks.erase(blocks.begin() + block + 2); }},
    };
    auto edit = [&](auto change) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                        [&](doc_format::DocumentState& s) -> EditResult {
                            change(s, s.layout.stories.make_mut(0).make_mut().blocks);
                            return {};
                        });
        });
    };
    for (const auto& c : cases) {
        run([](Editor& e, gui::Window&, EditorContext&) { e.tabs.clear(), e.current_tab.reset(); });
        open(long_state(200, -1, true));
        const auto& placements = current_layout(tab()).composition->front().placements;
        const auto on_page_1 =
            std::ranges::find_if(placements, [](const auto& p) { return p.page_index == 1; });
        ASSERT_NE(on_page_1, placements.end());
        const std::size_t block = static_cast<std::size_t>(on_page_1 - placements.begin());
        tab().caret = TextCaret{std::nullopt, 30, {block, 4}, {block, 4}};
        std::size_t kept = 0;
        base::CowVector<layout::scene::SharedPageSceneCell> before;
        layout::scene::RasterCache cache;
        const auto pixels = [&](const layout::scene::PageScene& scene) {
            return layout::scene::render_page_image(scene, cache, 200).pixels;
        };
        // Every page drawn at each step, so that a page kept is one drawn from the step before. Gives how
        // many pages past the unfinished flow were kept.
        auto check_pages = [&](const char* step) {
            std::size_t kept_past = 0;
            const StepLayout& laid = current_layout(tab());
            const layout::scene::ComposedText text(*laid.document, *laid.composition);
            for (std::size_t i = 0; i < laid.page_scenes.size(); ++i) {
                const bool kept_here = i < before.size() && laid.page_scenes[i] == before[i];
                const bool past = laid.unfinished_from_page && i > *laid.unfinished_from_page;
                const layout::scene::PageScene drawn =
                    layout::scene::draw_page_items(*laid.document, text, i, false);
                if (kept_here && past)
                    EXPECT_EQ(pixels(*laid.page_scenes[i]->scene()), pixels(drawn))
                        << c.name << ", " << step << ", page " << i;
                else
                    EXPECT_EQ(*laid.page_scenes[i]->scene(), drawn)
                        << c.name << ", " << step << ", page " << i;
                kept += kept_here;
                kept_past += kept_here && past;
            }
            before = laid.page_scenes;
            return kept_past;
        };
        check_pages("opened");
        edit([&](const auto& s, Blocks& blocks) {
            layout::model::split_paragraph(s.layout.styles.sheet.paragraph_styles, blocks, block, 4);
        });
        ASSERT_TRUE(current_layout(tab()).unfinished_from_page) << c.name;
        ASSERT_FALSE(current_layout(tab()).composition->front().numbered_elsewhere.empty()) << c.name;
        // The Return moved every later line, but left those past the pages laid where they were.
        EXPECT_GT(check_pages("after the Return"), 0u) << c.name;
        edit([&](const auto& s, Blocks& blocks) { c.edit(s, blocks, block); });
        check_pages("after the edit");
        (void)compose_further(tab());
        check_pages("after a slice");
        edit([&](const auto&, Blocks& blocks) {
            layout::model::insert_paragraph_text(std::get<layout::model::Para>(blocks.make_mut(block)), 0,
                                                 "x");
        });
        check_pages("typed after the slice");
        std::size_t slices = 0;
        while (compose_further(tab()) && slices < 50) ++slices;
        check_pages("finished");
        EXPECT_FALSE(current_layout(tab()).unfinished_from_page) << c.name;
        EXPECT_TRUE(current_layout(tab()).composition->front().numbered_elsewhere.empty()) << c.name;
        EXPECT_GT(kept, 0u) << c.name << ": pages away from the edits are kept";
    }
}

// The first block whose lines all lie in the frame on `page` of a layout of long_state.
std::size_t block_wholly_on(const StepLayout& layout, std::size_t page) {
    std::map<std::uint64_t, std::set<std::uint64_t>> frames_of_block;
    for (const auto& line : layout.composition->front().lines)
        frames_of_block[line.block].insert(line.chain_frame);
    for (const auto& [block, frames] : frames_of_block)
        if (frames == std::set<std::uint64_t>{page}) return block;
    return SIZE_MAX;
}

TEST_F(StepLayouts, AnEditDrawsAgainOnlyThePagesItChanged) {
    using Blocks = layout::model::BlockList;
    std::size_t next_chapter_page = 0;  // where the chapter after the edited block starts
    struct Case {
        const char* name;
        std::function<void(doc_format::DocumentState&, std::size_t block)> edit;  // a block on page 10
        // The pages that may be drawn again: a page's decorations read the lines on either side, so the
        // page before a change may be too.
        std::function<bool(std::size_t page)> may_change;
    } cases[] = {
        {"a letter typed",
         [](doc_format::DocumentState& s, std::size_t block) {
             layout::model::insert_paragraph_text(
                 std::get<layout::model::Para>(
                     s.layout.stories.make_mut(0).make_mut().blocks.make_mut(block)),
                 0, "x");
         },
         [](std::size_t page) { return page == 9 || page == 10; }},
        // The lines after it move down to the end of its chapter; the chapter after shows what it did from
        // the page where the flow takes up its old lines again, a paragraph or two in.
        {"a line's worth typed",
         [](doc_format::DocumentState& s, std::size_t block) {
             layout::model::insert_paragraph_text(
                 std::get<layout::model::Para>(
                     s.layout.stories.make_mut(0).make_mut().blocks.make_mut(block)),
                 0, "Words enough to fill a line of their own, and then some more. ");
         },
         [&](std::size_t page) { return page >= 9 && page <= next_chapter_page + 1; }},
        {"a Return",
         [](doc_format::DocumentState& s, std::size_t block) {
             layout::model::split_paragraph(s.layout.styles.sheet.paragraph_styles,
                                            s.layout.stories.make_mut(0).make_mut().blocks, block, 4);
         },
         [](std::size_t page) { return page >= 9; }},
        {"a paragraph shaded",
         [](doc_format::DocumentState& s, std::size_t block) {
             Blocks& blocks = s.layout.stories.make_mut(0).make_mut().blocks;
             std::get<layout::model::Para>(blocks.make_mut(block)).decor->shading =
                 std::optional<layout::model::ColorRef>(layout::model::ColorRef{layout::model::SwatchRef{2}});
         },
         [](std::size_t page) { return page >= 9 && page <= 11; }},
        {"the frame on page 15 narrowed",
         [](doc_format::DocumentState& s, std::size_t) {
             s.layout.pages.make_mut(15).items.make_mut().back().bounds.x1 -= 40;
         },
         [](std::size_t page) { return page >= 14; }},
        {"a page added after page 12",
         [](doc_format::DocumentState& s, std::size_t) {
             ASSERT_TRUE(layout::model::insert_pages(s.layout, 12, 1, {}));
         },
         [](std::size_t page) { return page >= 12; }},
    };
    for (const auto& c : cases) {
        run([](Editor& e, gui::Window&, EditorContext&) { e.tabs.clear(), e.current_tab.reset(); });
        // Lines on nearly every page, the story ending before the last frame, a chapter a few pages on.
        open(long_state(420, 250));
        while (compose_further(tab())) {
        }
        const StepLayout before = current_layout(tab());
        std::vector<const void*> drawn;
        for (const auto& cell : before.page_scenes) drawn.push_back(cell->scene().get());
        const std::size_t block = block_wholly_on(before, 10);
        ASSERT_NE(block, SIZE_MAX) << c.name;
        const auto& placements = before.composition->front().placements;
        next_chapter_page = placements[250].page_index;
        ASSERT_GT(next_chapter_page, 11u) << "the chapter starts after the page edited";
        ASSERT_LT(next_chapter_page + 2, before.page_scenes.size()) << "the chapter fills pages";
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                        [&](doc_format::DocumentState& s) -> EditResult {
                            c.edit(s, block);
                            return {};
                        });
        });
        while (compose_further(tab())) {
        }
        const StepLayout& after = current_layout(tab());
        const layout::scene::ComposedText text(*after.document, *after.composition);
        std::size_t drawn_again = 0;
        for (std::size_t i = 0; i < after.page_scenes.size(); ++i) {
            const layout::scene::PageScene full =
                layout::scene::draw_page_items(*after.document, text, i, false);
            EXPECT_EQ(*after.page_scenes[i]->scene(), full) << c.name << ", page " << i;
            const bool again = i >= drawn.size() || after.page_scenes[i]->scene().get() != drawn[i];
            drawn_again += again;
            const bool differs = i >= before.page_scenes.size() || !(*before.page_scenes[i]->scene() == full);
            EXPECT_TRUE(again || !differs) << c.name << ": page " << i << " shows something else";
            EXPECT_TRUE(!again || c.may_change(i)) << c.name << ": page " << i << " is drawn again";
        }
        EXPECT_GT(drawn_again, 0u) << c.name;
    }
}

// A Return moves the lines of every later page but one the story skips: that one is kept, and the pages
// on either side of it are drawn anew.
TEST_F(StepLayouts, AReturnDrawsAnewThePagesOnEitherSideOfAPageTheStorySkips) {
    doc_format::DocumentState state = long_state(420);
    state.layout.pages.make_mut(15).items.make_mut().pop_back();
    auto& frames = state.layout.stories.make_mut(0).make_mut().frames;
    frames.erase(std::ranges::find(frames, layout::model::Id{65}));
    open(state);
    while (compose_further(tab())) {
    }
    const StepLayout before = current_layout(tab());
    for (const auto& cell : before.page_scenes) (void)cell->scene();
    const std::size_t block = block_wholly_on(before, 10);
    ASSERT_NE(block, SIZE_MAX);
    doc_format::DocumentState edited = tab().history().current_state();
    layout::model::split_paragraph(edited.layout.styles.sheet.paragraph_styles,
                                   edited.layout.stories.make_mut(0).make_mut().blocks, block, 4);
    const StepLayout after = lay_out_step(tab().text_context, edited, std::nullopt, 1, &before);
    const StepLayout full = lay_out_step(tab().text_context, edited, std::nullopt, 1);
    ASSERT_EQ(after.page_scenes.size(), full.page_scenes.size());
    ASSERT_EQ(after.unfinished_from_page, full.unfinished_from_page);
    for (std::size_t i = 0; i < after.unfinished_from_page.value_or(after.page_scenes.size()); ++i)
        EXPECT_EQ(*after.page_scenes[i]->scene(), *full.page_scenes[i]->scene()) << "page " << i;
    EXPECT_EQ(after.page_scenes[15], before.page_scenes[15]);
}

TEST_F(StepLayouts, AnEarlierStepDrawsItsOwnPagesAfterALaterOneTookTheirCellsOver) {
    open(long_state());
    while (compose_further(tab())) {
    }
    // Nothing of it drawn yet: its cells draw from whatever their slot holds when first read.
    const StepLayout earlier = current_layout(tab());
    const std::size_t block = block_wholly_on(earlier, 10);
    ASSERT_NE(block, SIZE_MAX);
    run([&](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_move, [&](doc_format::DocumentState& s) -> EditResult {
            layout::model::insert_paragraph_text(
                std::get<layout::model::Para>(s.layout.stories.make_mut(0).make_mut().blocks.make_mut(block)),
                0, "More ");
            return {};
        });
    });
    const StepLayout& later = current_layout(tab());
    EXPECT_NE(later.page_scenes[10], earlier.page_scenes[10]);
    EXPECT_EQ(later.page_scenes[3], earlier.page_scenes[3]);
    for (const StepLayout* laid : {&earlier, &later}) {
        const layout::scene::ComposedText text(*laid->document, *laid->composition);
        for (std::size_t i = 0; i < laid->page_scenes.size(); ++i)
            EXPECT_EQ(*laid->page_scenes[i]->scene(),
                      layout::scene::draw_page_items(*laid->document, text, i, false))
                << (laid == &earlier ? "earlier" : "later") << ", page " << i;
    }
}

// Each Return draws every later page anew; the steps before it must go on drawing their own pages
// whenever those are first read, whatever later steps did with the cells meanwhile.
TEST_F(StepLayouts, EveryStepOfAFewReturnsDrawsItsOwnPagesWhenFirstReadAfterThem) {
    open(long_state(420));
    while (compose_further(tab())) {
    }
    std::vector<StepLayout> steps{current_layout(tab())};
    steps.reserve(4);
    for (const std::size_t page : {14u, 6u, 10u}) {
        const std::size_t block = block_wholly_on(steps.back(), page);
        ASSERT_NE(block, SIZE_MAX) << page;
        doc_format::DocumentState edited = tab().history().current_state();
        edited.layout = layout::model::clone_document(*steps.back().document);
        layout::model::split_paragraph(edited.layout.styles.sheet.paragraph_styles,
                                       edited.layout.stories.make_mut(0).make_mut().blocks, block, 4);
        steps.push_back(lay_out_step(tab().text_context, edited, std::nullopt, steps.size(), &steps.back()));
        ASSERT_NE(steps.back().page_scenes[page + 2], steps[steps.size() - 2].page_scenes[page + 2]) << page;
        // Some of each step's pages drawn before the next step, the rest only at the end.
        (void)steps.back().page_scenes[page + 1]->scene();
    }
    for (std::size_t k = steps.size(); k-- > 0;) {
        const StepLayout& laid = steps[k];
        const layout::scene::ComposedText text(*laid.document, *laid.composition);
        for (std::size_t i = 0; i < laid.page_scenes.size(); ++i)
            EXPECT_EQ(*laid.page_scenes[i]->scene(),
                      layout::scene::draw_page_items(*laid.document, text, i, false))
                << "step " << k << ", page " << i;
    }
}

// A canvas still showing an early step holds that step's cells while later steps replace them: they
// draw that step's pages, from its composition alone, not from one of every step after it.
TEST_F(StepLayouts, CellsOfAnEarlyStepKeepNoCompositionOfTheStepsThatReplacedThem) {
    open(long_state(480));
    while (compose_further(tab())) {
    }
    const StepLayout& earliest = current_layout(tab());
    const std::shared_ptr<const layout::model::Document> document = earliest.document;
    const std::shared_ptr<const ComposedStories> composition = earliest.composition;
    std::vector<layout::scene::SharedPageSceneCell> shown(earliest.page_scenes.begin(),
                                                          earliest.page_scenes.end());
    std::vector<std::weak_ptr<const ComposedStories>> between;
    // From the end back, so that each edit replaces cells of the earliest step the edit before left.
    for (const std::size_t page : {20u, 16u, 12u, 8u}) {
        const std::size_t block = block_wholly_on(current_layout(tab()), page);
        ASSERT_NE(block, SIZE_MAX) << page;
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            object_edit(e, w, cx, &texts::UndoTexts::undo_move,
                        [&](doc_format::DocumentState& s) -> EditResult {
                            layout::model::insert_paragraph_text(
                                std::get<layout::model::Para>(
                                    s.layout.stories.make_mut(0).make_mut().blocks.make_mut(block)),
                                0, "More ");
                            return {};
                        });
        });
        while (compose_further(tab())) {
        }
        ASSERT_NE(current_layout(tab()).page_scenes[page], shown[page]) << page;
        between.push_back(current_layout(tab()).composition);
    }
    // The current step's, and the one before, which the window's canvas may still show. Cells a step
    // took over are moved off the earlier steps' slots on another thread.
    between.resize(between.size() - 2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto all_expired = [&] {
        return std::ranges::all_of(between, &std::weak_ptr<const ComposedStories>::expired);
    };
    while (!all_expired() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (std::size_t k = 0; k < between.size(); ++k) EXPECT_TRUE(between[k].expired()) << "step " << k + 1;
    const layout::scene::ComposedText text(*document, *composition);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(*shown[i]->scene(), layout::scene::draw_page_items(*document, text, i, false))
            << "page " << i;
}

TEST_F(StepLayouts, AnItemsPreviewEqualsAFullBuildKeepingTheCompositionWhenNoStoryReadsTheItems) {
    struct Case {
        const char* name;
        layout::model::Id item;
        std::function<void(layout::model::Document&)> prepare;
        std::optional<std::size_t> redrawn;  // the one page drawn anew when the composition is kept
    } cases[] = {
        {"a shape over the text", 10, {}, 0},
        {"a group", 12, {}, 1},
        {"a shape pushing the text aside", 10,
         [](layout::model::Document& d) {
             d.pages.make_mut(0).items.make_mut()[0].appearance.wrap =
                 layout::model::Wrap{layout::model::WrapMode::BoundingBox, {}};
         },
         std::nullopt},
        {"a text frame", 51, {}, std::nullopt},
        {"a template's shape", 21, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        run([](Editor& e, gui::Window&, EditorContext&) { e.tabs.clear(), e.current_tab.reset(); });
        auto state = threaded_state();
        if (c.prepare) c.prepare(state.layout);
        for (std::size_t page = 0; page < 3; ++page)
            state.layout.pages.make_mut(page).master = layout::model::Id{20};
        open(std::move(state));
        const StepLayout before = current_layout(tab());
        auto moved = doc_format::clone_document_state(tab().history().current_state());
        const layout::model::Id items[] = {c.item};
        layout::model::move_items(moved.layout, items, 30, 20);
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            show_items_preview(e, doc_format::clone_document_state(moved), items, w, cx);
        });
        ASSERT_TRUE(read().transient) << c.name;
        const StepLayout& shown = read().transient->layout;
        const StepLayout full =
            lay_out_step(tab().text_context, moved, std::nullopt, tab().history().selection_changes);
        EXPECT_EQ(shown.composition == before.composition, c.redrawn.has_value()) << c.name;
        EXPECT_EQ(*shown.document, *full.document) << c.name;
        ASSERT_EQ(shown.page_scenes.size(), full.page_scenes.size()) << c.name;
        for (std::size_t i = 0; i < full.page_scenes.size(); ++i) {
            EXPECT_EQ(*shown.page_scenes[i]->scene(), *full.page_scenes[i]->scene())
                << c.name << ", page " << i;
            if (c.redrawn) {
                EXPECT_EQ(shown.page_scenes[i] == before.page_scenes[i], i != *c.redrawn)
                    << c.name << ", page " << i;
            }
        }
    }
}

}  // namespace
}  // namespace quirel_app::editor
