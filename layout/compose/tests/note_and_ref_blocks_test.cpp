// The memo of which blocks hold footnotes and cross-references, kept across edits, must count what a
// look at every block counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "layout/compose/note_and_ref_blocks.hpp"
#include "layout/model/text_edit.hpp"

namespace layout::compose {
namespace {

model::Para holding(model::RunSpecial marker) {
    model::Para para = model::new_paragraph(std::nullopt, "Text with a note");
    model::Run run;
    run.special = std::move(marker);
    para.runs.push_back(std::move(run));
    return para;
}

model::Para footnote_para() {
    return holding(model::Footnote{"A note."});
}
model::Para cross_ref_para() {
    return holding(model::CrossRef{model::HeadingTarget{"Intro"}, "", ""});
}

// Blocks holding a run of the kind, counted one by one.
template <typename Kind>
std::size_t counted(const model::BlockList& blocks) {
    std::size_t n = 0;
    for (const model::Block& block : blocks) {
        const auto& runs = std::get<model::Para>(block).runs;
        n += std::any_of(runs.begin(), runs.end(), [](const model::Run& run) {
            return run.special && std::holds_alternative<Kind>(*run.special);
        });
    }
    return n;
}

constexpr std::size_t kChunk = model::BlockList::chunk_size;
constexpr std::size_t kBlocks = 12 * kChunk;

TEST(NoteAndRefBlocks, KeptAcrossEditsTheyCountAsAFreshLook) {
    // Enough blocks for several chunks, notes in a few of them.
    base::Cow<model::Story> story;
    story.make_mut().id = 3;
    for (std::size_t i = 0; i < kBlocks; ++i)
        story.make_mut().blocks.push_back(
            i % 7 == 5    ? footnote_para()
            : i % 53 == 9 ? cross_ref_para()
                          : model::new_paragraph(std::nullopt, "Plain " + std::to_string(i)));
    struct Edit {
        const char* name;
        std::function<void(model::BlockList&)> apply;
    } edits[] = {
        {"nothing", [](model::BlockList&) {}},
        {"a footnote added", [](model::BlockList& b) { b.make_mut(kBlocks / 2 + 1) = footnote_para(); }},
        {"a footnote removed",
         [](model::BlockList& b) { b.make_mut(5) = model::new_paragraph(std::nullopt, "x"); }},
        {"a block with a cross-reference inserted",
         [](model::BlockList& b) { b.insert(b.begin() + 20, model::Block(cross_ref_para())); }},
        {"blocks with notes removed",
         [](model::BlockList& b) { b.erase(b.begin() + kBlocks / 3, b.begin() + kBlocks / 3 + 2 * kChunk); }},
        {"the last block made a note", [](model::BlockList& b) { b.make_mut_back() = footnote_para(); }},
        {"every block cleared",
         [](model::BlockList& b) {
             for (auto& block : b.make_mut_all()) block = model::new_paragraph(std::nullopt, "y");
         }},
    };
    NoteAndRefBlocksByStory memos;
    for (const auto& edit : edits) {
        edit.apply(story.make_mut().blocks);
        const NoteAndRefBlocks& memo = note_and_ref_blocks(memos, story);
        EXPECT_EQ(memo.footnotes, counted<model::Footnote>(story->blocks)) << edit.name;
        EXPECT_EQ(memo.cross_refs, counted<model::CrossRef>(story->blocks)) << edit.name;
    }
    EXPECT_EQ(note_and_ref_blocks(memos, story).footnotes, 0u);
}

}  // namespace
}  // namespace layout::compose
