#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/model/item_lookup.hpp"
#include "layout/model/story_edit.hpp"
#include "quirel_app/editor/extras/data_merge.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "ui/toast.hpp"

namespace quirel_app::editor::extras {
namespace {

using layout::model::Para;
using layout::model::Run;
using namespace quirel_app::editor::testing;

Para para_of(std::vector<Run> runs) {
    Para p;
    p.runs = std::move(runs);
    return p;
}

Run run(std::string text, std::optional<std::string> style = std::nullopt) {
    Run r;
    r.text = std::move(text);
    r.style = std::move(style);
    return r;
}

const std::vector<MergeField> fields = {{"Name", "Ada"}, {"City", ""}};

TEST(DataMerge, PlaceholdersPairTheirOwnMarkersAndMatchExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"Hi <<Name>>!", "Hi Ada!"},
        {"Hi \xC2\xAB Name \xC2\xBB!", "Hi Ada!"},
        {"\xC2\xABName>>", "\xC2\xABName>>"},
        {"<<name>>", "<<name>>"},
        {"<<Other>> <<Name>>", "<<Other>> Ada"},
        {"<<Na\nme>>", "<<Na\nme>>"},
    };
    for (const auto& [text, expected] : cases) {
        Para p = para_of({run(text)});
        fill_merge_paragraph(p, fields);
        EXPECT_EQ(layout::model::paragraph_text(p), expected) << text;
    }
}

TEST(DataMerge, TheValueTakesTheOpeningMarkersRun) {
    Para p = para_of({run("<<", "bold"), run("Name>> end")});
    ASSERT_TRUE(fill_merge_paragraph(p, fields));
    ASSERT_EQ(p.runs.size(), 2u);
    EXPECT_EQ(p.runs[0].text, "Ada");
    EXPECT_EQ(p.runs[0].style, std::optional<std::string>("bold"));
    EXPECT_EQ(p.runs[1].text, " end");

    Para empty = para_of({run("<<City>>", "bold")});
    ASSERT_TRUE(fill_merge_paragraph(empty, fields));
    ASSERT_EQ(empty.runs.size(), 1u);
    EXPECT_EQ(empty.runs[0].text, "");
    EXPECT_EQ(empty.runs[0].style, std::optional<std::string>("bold"));
}

TEST(DataMerge, RecordsSkipBlankRowsAndShortRowsGiveEmptyValues) {
    const MergeTable table = {{"Name", " ", "City"}, {"Ada", "x"}, {" ", ""}, {"Bo", "y", "Rome"}};
    EXPECT_EQ(merge_records(table), (std::vector<std::size_t>{1, 3}));
    const std::vector<MergeField> f = merge_fields(table, 1);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[1].name, "City");
    EXPECT_EQ(f[1].value, "");
}

// Page 0 holds "<<Name>>" in a frame; page 1 holds the same text in a frame that is not merged.
doc_format::DocumentState merge_page(std::size_t extra_pages = 0) {
    layout::model::Document d = layout::model::default_styles(layout::model::Setup{});
    d.pages.resize(2 + extra_pages);
    d.next_id = 100;
    for (std::size_t page : {0, 1})
        layout::model::new_story_frame(d, layout::model::PageTarget{page}, {0, 0, 200, 100},
                                       {layout::model::new_paragraph(std::nullopt, "<<Name>>")}, 0);
    return doc_format::document_from_layout(std::move(d));
}

struct MergeFixture : EditorFixture {
    const layout::model::Document& doc() { return tab().history().current_state().layout; }
    std::string page_text(std::size_t page) {
        const auto& item = doc().pages[page].items.get().front();
        return layout::model::paragraph_text(std::get<Para>(
            layout::model::find_story(doc(), layout::model::as_text_frame(item)->story)->blocks.front()));
    }
    std::string toast() {
        const auto& state = h.app.global<ui::ToastState>();
        return state.current ? state.current->message : std::string();
    }
    void merge(MergeTable table, bool keep) {
        auto shared = std::make_shared<const MergeTable>(std::move(table));
        run([&](Editor& e, gui::Window& w, EditorContext& cx) { run_data_merge(e, shared, keep, w, cx); });
    }
};

TEST_F(MergeFixture, ThreeRecordsMakeThreePagesInFileOrder) {
    for (bool keep : {false, true}) {
        open(merge_page());
        merge({{"Name"}, {"A"}, {"B"}, {"C"}}, keep);
        const std::size_t first = keep ? 1 : 0;
        ASSERT_EQ(doc().pages.size(), first + 4);
        if (keep) {
            EXPECT_EQ(page_text(0), "<<Name>>");
        }
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(page_text(first + i), std::string(1, char('A' + i)));
        EXPECT_EQ(page_text(first + 3), "<<Name>>");
        EXPECT_EQ(tab().current_page, first);
        EXPECT_EQ(toast(), "Made 3 pages from the file.");
    }
}

TEST_F(MergeFixture, RefusedMergesLeaveTheDocument) {
    const struct {
        std::size_t extra_pages;
        MergeTable table;
        std::string toast;
    } cases[] = {
        {9996,
         {{"Name"}, {"A"}, {"B"}, {"C"}},
         "That many rows would make more pages than a document can hold."},
        {0,
         {{"Name"}, {" "}},
         "The file has no rows to merge. Its first row names the fields, the rows under it hold the values."},
    };
    for (const auto& c : cases) {
        open(merge_page(c.extra_pages));
        const std::size_t steps = tab().history().steps.size();
        merge(c.table, false);
        EXPECT_EQ(tab().history().steps.size(), steps);
        EXPECT_EQ(doc().pages.size(), 2 + c.extra_pages);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(h.app.global<ui::ToastState>().current->sticky);
    }
}

}  // namespace
}  // namespace quirel_app::editor::extras
