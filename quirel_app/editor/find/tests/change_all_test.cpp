#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "layout/model/story_text.hpp"
#include "quirel_app/editor/find/change_all.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::find {
namespace {

using layout::model::FindOptions;
using layout::model::StoryList;

// Two stories of many paragraphs, so the change runs over several slices of each.
StoryList long_stories() {
    StoryList stories;
    for (layout::model::Id id : {7, 8}) {
        layout::model::Story story;
        story.id = id;
        for (int i = 0; i < 700; ++i)
            story.blocks.push_back(editor::testing::paragraph(i % 3 ? "a cat and " + std::to_string(i)
                                                                    : "no match in " + std::to_string(i)));
        stories.push_back(base::Cow<layout::model::Story>(std::move(story)));
    }
    return stories;
}

std::string text_of(const StoryList& stories) {
    std::string text;
    for (const auto& story : stories) text += layout::model::story_text_lines(story->blocks) + "|";
    return text;
}

// Made a slice of blocks at a time, the change is the one made at once, paragraphs it adds included,
// and the progress ends at the whole.
TEST(ChangeAll, ASlicedChangeIsTheChangeMadeAtOnce) {
    const struct {
        const char* find;
        const char* replacement;
        bool pattern;
    } cases[] = {{"cat", "dog", false}, {"cat", "big\ncat", false}, {"(\\d)$", "[$1]\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        const FindOptions options{false, false, c.pattern};
        ChangeAllJob job{0,
                         long_stories(),
                         1400,
                         c.find,
                         c.replacement,
                         options,
                         std::nullopt,
                         std::make_shared<ChangeAllProgress>()};
        StoryList at_once = job.stories;
        const auto expected = layout::model::replace_all(at_once, c.find, c.replacement, options);
        const ChangeAllResult sliced = change_all_stories(job);
        ASSERT_TRUE(sliced.has_value());
        EXPECT_EQ(sliced->count, *expected);
        EXPECT_EQ(text_of(sliced->stories), text_of(at_once));
        EXPECT_EQ(job.progress->per_mille.load(), 1000u);
        EXPECT_NE(text_of(job.stories), text_of(at_once)) << "the job's stories are left as they were";
    }
}

TEST(ChangeAll, AChangeAskedToStopChangesNothing) {
    ChangeAllJob job{
        0, long_stories(), 1400, "cat", "dog", {}, std::nullopt, std::make_shared<ChangeAllProgress>()};
    job.progress->stop.store(true);
    EXPECT_EQ(change_all_stories(job).error(), ChangeAllFailure::stopped);
}

}  // namespace
}  // namespace quirel_app::editor::find
