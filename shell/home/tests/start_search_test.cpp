#include <gtest/gtest.h>

#include "shell/home/start_search.hpp"
#include "shell/home/tests/home_fixture.hpp"

namespace shell::home::view {
namespace {

struct Hit {
    HitGroup group;
    std::string title;
    std::uint32_t score;
    std::size_t index;
    friend bool operator==(const Hit&, const Hit&) = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& hit) {
    return out << static_cast<int>(hit.group) << ":" << hit.title << "@" << hit.index << "=" << hit.score;
}

std::vector<Hit> search(std::string_view query, const std::vector<std::filesystem::path>& recent = {}) {
    const testing::TableContent lists = testing::application_lists();
    std::vector<Hit> hits;
    for (const StartHit& hit :
         start_search_hits(lists.task_list, lists.preset_list, lists.template_list, recent, query))
        hits.push_back({hit.group, hit.hit.title, hit.hit.score, hit.hit.index});
    return hits;
}

TEST(StartSearch, TheApplicationsListsGroupedBestFirst) {
    constexpr auto task = HitGroup::Task;
    constexpr auto card = HitGroup::Template;
    struct Case {
        const char* query;
        std::vector<Hit> hits;
    };
    const Case cases[] = {
        {"flyer", {{task, "Make a flyer", 3, 0}, {card, "Flyer", 5, 6}}},
        {"make",
         {{task, "Make a flyer", 5, 0},
          {task, "Make a tri-fold brochure", 5, 2},
          {task, "Make a menu", 5, 3},
          {task, "Make a booklet", 5, 6}}},
        {"leaflet", {{task, "Make a flyer", 1, 0}, {task, "Make a tri-fold brochure", 1, 2}}},
        {"a5 flyer", {{task, "Make a flyer", 4, 0}}},
        {"poster xyz", {}},
        {"BROCHURE", {{task, "Make a tri-fold brochure", 3, 2}}},
        {"Café", {{task, "Make a menu", 1, 3}}},
        {"CAFE", {{task, "Make a menu", 1, 3}}},
        {"   ", {}},
        // The best preset or template first, whatever the list order.
        {"card", {{task, "Print business cards", 3, 5}, {card, "Card", 5, 5}, {card, "Card", 5, 11}}},
    };
    for (const Case& c : cases) EXPECT_EQ(search(c.query), c.hits) << c.query;
}

TEST(StartSearch, FilesComeLastWithTheirFolder) {
    const auto hits = search("menu", {"/home/ana/Lunch menu.qrld", "/home/ana/menus/x.qrld"});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[1], (Hit{HitGroup::Template, "Menu", 5, 9}));
    EXPECT_EQ(hits[2], (Hit{HitGroup::File, "Lunch menu.qrld", 3, 0}));
    EXPECT_EQ(hits[3], (Hit{HitGroup::File, "x.qrld", 1, 1}));
}

TEST(StartSearch, ResultsReplaceThePageAndActLikeTheirItem) {
    testing::HomeHarness h;
    h.content().recent = {"/home/ana/Lunch menu.qrld"};
    h.redraw();
    h.set_search("poster xyz");
    EXPECT_TRUE(h.has("search-none"));
    EXPECT_FALSE(h.has("start-tasks-grid"));
    h.set_search("lunch");
    EXPECT_EQ(h.texts_under("search-results"), "Your files|Lunch menu.qrld|/home/ana");
    ASSERT_TRUE(h.input().click("hit-0"));
    ASSERT_EQ(h.content().opened.size(), 1u);
    EXPECT_EQ(h.content().opened[0], std::vector<std::filesystem::path>{"/home/ana/Lunch menu.qrld"});
}

}  // namespace
}  // namespace shell::home::view
