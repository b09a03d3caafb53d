#include <gtest/gtest.h>

#include <vector>

#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_round_trip.hpp"
#include "layout/idml/idml_writer.hpp"
#include "layout/model/style_resolve.hpp"
#include "quirel_app/document/tests/fixtures.hpp"
#include "quirel_app/document/text_import.hpp"

namespace quirel_app::document {
namespace {

using namespace fixtures;
namespace model = layout::model;

// Every paragraph's resolved list and every linked run's text and destination, in story order.
struct ListsAndLinks {
    std::vector<std::optional<model::List>> lists;
    std::vector<std::pair<std::string, model::Link>> links;
};

ListsAndLinks lists_and_links(const model::Document& document) {
    ListsAndLinks out;
    for (const auto& story : document.stories) {
        for (const model::Block& block : story->blocks) {
            const auto* para = std::get_if<model::Para>(&block);
            if (!para) continue;
            if (auto list = model::resolve_style(document.styles, *para).list) out.lists.push_back(list);
            for (const model::Run& run : para->runs) {
                if (run.link) out.links.emplace_back(run.text, *run.link);
            }
        }
    }
    return out;
}

// A Markdown list of three items and a link under a heading, opened and written as IDML, reads back with
// its three list paragraphs of the same kind, level, format and start, its one linked run and the lines
// the heading keeps with the next paragraph, and the round-trip check agrees.
TEST(MarkdownThroughIdml, ListsLinksAndHeadingsComeBack) {
    TempDir dir;
    write_file(dir / "notes.md",
               "# Notes\n\n"
               "Read [the guide](https://example.org/guide) first.\n\n"
               "- one\n"
               "- two\n"
               "  1. two and a half\n");
    const auto document = build_text_document(dir / "notes.md");
    ASSERT_TRUE(document.has_value());
    const ListsAndLinks before = lists_and_links(*document);
    ASSERT_EQ(before.lists.size(), 3u);
    ASSERT_EQ(before.links.size(), 1u);

    auto bytes = layout::idml::write_idml(*document);
    ASSERT_TRUE(bytes.has_value());
    const auto back = layout::idml::read_idml(std::move(*bytes));
    ASSERT_TRUE(back.has_value());
    const ListsAndLinks after = lists_and_links(*back);
    EXPECT_EQ(after.lists, before.lists);
    EXPECT_EQ(after.links, before.links);
    const auto keep = [](const model::Document& d) {
        const auto& heading = std::get<model::Para>(d.stories.at(0)->blocks[0]);
        return model::resolve_style(d.styles, heading).format.paragraph.keep;
    };
    EXPECT_EQ(keep(*back), keep(*document));
    EXPECT_GT(keep(*document).with_next, 1);
    const auto check = layout::idml::check_idml_round_trip(*document);
    EXPECT_TRUE(check.has_value()) << check.error();
}

}  // namespace
}  // namespace quirel_app::document
