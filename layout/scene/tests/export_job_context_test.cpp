#include "layout/scene/export_job_context.hpp"

#include <gtest/gtest.h>

#include "layout/model/text_edit.hpp"
#include "text_engine/font_collection.hpp"

namespace layout::scene {
namespace {

TEST(CivilDate, ClockReadingsGiveTheirUtcDay) {
    struct Case {
        std::int64_t seconds;
        std::int32_t year;
        unsigned month, day;
    };
    const Case cases[] = {
        {0, 1970, 1, 1},
        {-1, 1970, 1, 1},  // before the epoch
        {-10'000'000'000, 1970, 1, 1},
        {86'399, 1970, 1, 1},
        {86'400, 1970, 1, 2},  // the day changes at midnight UTC
        {951'782'400, 2000, 2, 29},
        {951'868'800, 2000, 3, 1},
        {1'709'164'800, 2024, 2, 29},
        {4'107'456'000, 2100, 2, 28},
        {4'107'542'400, 2100, 3, 1},  // 2100 is no leap year
        {1'798'675'200, 2026, 12, 31},
    };
    for (const Case& c : cases) {
        const compose::CompositionDate date = compose::civil_date(c.seconds);
        EXPECT_EQ(date, (compose::CompositionDate{c.year, static_cast<std::uint8_t>(c.month),
                                                  static_cast<std::uint8_t>(c.day)}))
            << c.seconds;
    }
}

TEST(ExportJobContext, ComposesWithTheDisplayNameAndToday) {
    model::Document doc;
    model::Item frame;
    frame.id = 1;
    frame.kind = model::TextFrame{5, 1, 12.0, model::VerticalAlign::Top, false, false, std::nullopt};
    frame.bounds = {0, 0, 300, 100};
    model::Page page;
    page.items = model::ItemList(std::vector<model::Item>{frame});
    doc.pages.push_back(page);
    doc.variables.push_back({"File", model::FileNameVariable{}});
    doc.variables.push_back({"Year", model::DateVariable{"yyyy"}});
    model::Para para;
    for (const char* name : {"File", "Year"}) {
        model::Run run;
        run.special = model::VariableRef{name};
        para.runs.push_back(run);
    }
    model::Story story;
    story.id = 5;
    story.frames = {1};
    story.blocks.emplace_back(para);
    doc.stories.emplace_back(std::move(story));

    compose::LayoutContext context(text_engine::scan_system_fonts());
    const std::string year = std::to_string(compose::today_utc().year);
    for (const char* name : {"Untitled 2", ""}) {
        const auto stories = export_job_context(context, name, doc);
        ASSERT_EQ(stories.size(), 1u);
        EXPECT_EQ(*stories[0].texts[0], std::string(name) + year);
    }
}

}  // namespace
}  // namespace layout::scene
