#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "layout/idml/idml_reader.hpp"
#include "layout/model/story_text.hpp"

namespace layout::idml {
namespace {

struct CorpusCase {
    const char* file;
    std::size_t pages;
    std::size_t stories;
    const char* longest_story_starts;  // empty when the file has no story
};

// Counted from the packages' own XML: Page elements of the spreads, distinct ParentStory values of frames.
const CorpusCase kCorpus[] = {
    {"2articles-1photo.idml", 1, 5, "Lorem ipsum dolor sit amet"},
    {"4-pages-layers-with-guides.idml", 4, 4, "Lorem ipsum dolor sit amet"},
    {"4-pages.idml", 4, 4, "Lorem ipsum dolor sit amet"},
    {"interview.idml", 1, 12, "Stanislas Guerra. Quels sont"},
    {"magazineA-template.idml", 1, 0, ""},
    {"page-9modules.idml", 1, 1, "HEADLINE"},
};

std::vector<std::byte> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

TEST(IdmlCorpus, EveryPackageReadsWithItsPagesStoriesAndText) {
    const std::filesystem::path folder = std::filesystem::path(FOLVANE_SOURCE_DIR) / "../shared/corpus/idml";
    if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no corpus at " << folder;
    for (const CorpusCase& c : kCorpus) {
        SCOPED_TRACE(c.file);
        auto document = read_idml(read_file(folder / c.file));
        ASSERT_TRUE(document.has_value()) << layout::model::idml_error_text(document.error());
        EXPECT_EQ(document->pages.size(), c.pages);
        EXPECT_EQ(document->stories.size(), c.stories);
        std::string longest;
        for (const auto& story : document->stories) {
            std::string text = layout::model::story_text_lines(story->blocks);
            if (text.size() > longest.size()) longest = std::move(text);
        }
        EXPECT_TRUE(longest.starts_with(c.longest_story_starts)) << longest.substr(0, 80);
        for (const auto& story : document->stories) EXPECT_LT(story->id, document->next_id);
    }
}

}  // namespace
}  // namespace layout::idml
