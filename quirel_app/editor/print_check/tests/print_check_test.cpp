#include "quirel_app/editor/print_check/print_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>

#include "layout/model/default_document.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/samples/blank_document.hpp"
#include "layout/samples/sample_document.hpp"
#include "quirel_app/editor/commit.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::editor::print_check {
namespace {

using namespace layout::model;

constexpr double kMm3 = 8.503937007874;

Item frame(Id id, Rect bounds) {
    Item item;
    item.id = id;
    item.kind = Shape{Rectangle{}};
    item.bounds = bounds;
    return item;
}

Item filled(Id id, Rect bounds, Color colour = Process{Rgb{1, 0, 0}}) {
    Item item = frame(id, bounds);
    item.appearance.fill = Solid{colour, 1.0f};
    return item;
}

Item picture(Id id, double width, Id asset) {
    Item item = frame(id, {100, 100, 100 + width, 200});
    ImageFrame image;
    image.asset = asset;
    image.fit = ImageFit::Stretch;
    item.kind = image;
    return item;
}

Document document_with(std::vector<Item> items, double bleed = kMm3) {
    Setup setup;
    setup.bleed = Insets::all(bleed);
    Document d = default_styles(setup);
    d.pages.resize(1);
    d.pages.make_mut(0).items = ItemList(std::move(items));
    PictureAsset asset;
    asset.id = 500;
    asset.width = 1000;
    asset.height = 500;
    asset.data = PictureBytes(std::vector<std::uint8_t>{1, 2, 3});
    d.assets.push_back(asset);
    return d;
}

std::vector<Finding> check(
    const Document& document, std::span<const layout::compose::ComposedStory> stories = {},
    const FontKnown& known = [](std::string_view) { return true; }) {
    return check_document(document, stories, known, 250.0);
}

struct ItemCase {
    const char* name;
    std::vector<Item> items;
    double bleed;
    std::vector<FindingKind> expected;
};

TEST(PrintCheck, FindsWhatEachItemSpoils) {
    const std::vector<ItemCase> cases = {
        {"rich black", {filled(1, {100, 100, 200, 200}, Process{Cmyk{1, 1, 1, 1}})}, kMm3, {TooMuchInk{400}}},
        {"300 per cent", {filled(1, {100, 100, 200, 200}, Process{Cmyk{1, 1, 1, 0}})}, kMm3, {}},
        {"rgb black", {filled(1, {100, 100, 200, 200}, Process{Rgb{0, 0, 0}})}, kMm3, {}},
        {"coarse picture", {picture(1, 360, 500)}, kMm3, {LowResolution{200}}},
        {"sharp enough", {picture(1, 288, 500)}, kMm3, {}},
        {"no picture asset", {picture(1, 288, 77)}, kMm3, {MissingPicture{}}},
        {"short of the bleed", {filled(1, {0.3, 100, 200, 200})}, kMm3, {StopsAtEdge{}}},
        {"no bleed", {filled(1, {0.3, 100, 200, 200})}, 0.0, {}},
        {"no paint", {frame(1, {0.3, 100, 200, 200})}, kMm3, {}},
        {"off the page", {filled(1, {700, 100, 800, 200}, Process{Cmyk{1, 1, 1, 1}})}, kMm3, {OffPage{}}},
    };
    for (const ItemCase& c : cases) {
        std::vector<FindingKind> kinds;
        for (const Finding& f : check(document_with(c.items, c.bleed))) {
            kinds.push_back(f.kind);
            EXPECT_EQ(f.page, 0u) << c.name;
            EXPECT_EQ(f.item, 1u) << c.name;
        }
        EXPECT_EQ(kinds, c.expected) << c.name;
    }
}

TEST(PrintCheck, LeftHandPagesTakeTheOutsideBleedOnTheLeft) {
    Document d = document_with({});
    d.setup.facing = true;
    d.setup.bleed = Insets{kMm3, 0.0, kMm3, kMm3};  // no inside bleed
    d.pages.resize(2);
    d.pages.make_mut(0).items = ItemList(std::vector{filled(1, {0.2, 100, 100, 200})});
    d.pages.make_mut(1).items = ItemList(std::vector{filled(2, {0.2, 100, 100, 200})});
    const auto findings = check(d);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].item, 2u);
    EXPECT_EQ(findings[0].kind, FindingKind(StopsAtEdge{}));
}

TEST(PrintCheck, ReportsMissingFamiliesInUseOnce) {
    Document d = document_with({});
    ParagraphStyle unused;
    unused.id = "unused";
    unused.props.character.font = FontRequest{"Unused Sans"};
    d.styles.sheet.paragraph_styles.push_back(unused);
    Story story;
    story.id = 40;
    Para para = new_paragraph(std::nullopt, "x");
    for (int i = 0; i < 10; ++i) {
        layout::model::Run run;
        run.text = "word ";
        run.props->font = FontRequest{"Gone Serif"};
        para.runs.push_back(run);
    }
    story.blocks = {para};
    d.stories.push_back(base::Cow<Story>(story));
    const auto findings = check(
        d, {}, [](std::string_view family) { return family != "Gone Serif" && family != "Unused Sans"; });
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, FindingKind(MissingFont{"Gone Serif"}));
    EXPECT_TRUE(findings[0].error);
    EXPECT_FALSE(findings[0].page.has_value());
}

TEST(PrintCheck, ErrorsComeFirstThenByPage) {
    Document d = document_with({filled(1, {0.3, 100, 200, 200})});
    d.pages.resize(4);
    Story story;
    story.id = 40;
    story.frames = {9};
    story.blocks = {new_paragraph(std::nullopt, "x")};
    d.stories.push_back(base::Cow<Story>(story));
    layout::compose::ComposedStory composed;
    composed.story_id = 40;
    composed.overset = true;
    layout::compose::ChainFrame end;
    end.page_index = 3;
    end.item_id = 9;
    composed.frames.push_back(end);
    const std::vector stories{composed};
    const std::string base = d.styles.sheet.base_character.font.family;
    const auto findings = check(d, stories, [&](std::string_view family) { return family != base; });
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].kind, FindingKind(MissingFont{base}));
    EXPECT_EQ(findings[1].kind, FindingKind(Overset{40}));
    EXPECT_EQ(findings[1].page, 3u);
    EXPECT_EQ(findings[1].item, 9u);
    EXPECT_EQ(findings[2].kind, FindingKind(StopsAtEdge{}));
    EXPECT_FALSE(findings[2].error);
}

Para para_in(const char* family) {
    Para para = new_paragraph(std::nullopt, "x");
    para.runs.front().props->font = FontRequest{family};
    return para;
}

// Each edit builds on the one before, as a session's states do: checked through the memo, every state
// gives exactly what a check of the whole document gives.
TEST(PrintCheck, AMemoOfTheLastStateFindsWhatAWholeCheckFinds) {
    Document d = document_with({filled(1, {0.3, 100, 200, 200})});
    d.pages.resize(60);
    d.pages.make_mut(33).items = ItemList(std::vector{picture(2, 360, 500)});
    d.pages.make_mut(47).items = ItemList(std::vector{filled(3, {700, 100, 800, 200})});
    Story story;
    story.id = 40;
    for (int i = 0; i < 400; ++i) story.blocks.push_back(para_in(i % 7 == 0 ? "Gone Serif" : "Known"));
    d.stories.push_back(base::Cow<Story>(story));
    const FontKnown known = [](std::string_view family) { return family == "Known"; };
    double min_ppi = 250.0;
    const auto edit_block = [](Document& doc, std::size_t at, const char* family) {
        doc.stories.make_mut(0).make_mut().blocks.make_mut(at) = para_in(family);
    };
    const std::pair<const char*, std::function<void(Document&)>> edits[] = {
        {"no change", [](Document&) {}},
        {"a paragraph in a missing family", [&](Document& doc) { edit_block(doc, 390, "Lost Mono"); }},
        {"that paragraph back", [&](Document& doc) { edit_block(doc, 390, "Known"); }},
        {"first use moved earlier", [&](Document& doc) { edit_block(doc, 1, "Lost Mono"); }},
        {"an item off a later page",
         [](Document& doc) {
             doc.pages.make_mut(58).items = ItemList(std::vector{filled(4, {700, 0, 800, 9})});
         }},
        {"a lower least resolution", [&](Document&) { min_ppi = 150.0; }},
        {"a page put first", [](Document& doc) { doc.pages.insert(doc.pages.begin(), Page{}); }},
        {"no bleed", [](Document& doc) { doc.setup.bleed = Insets::all(0); }},
        {"no picture", [](Document& doc) { doc.assets.clear(); }},
        {"another base family",
         [](Document& doc) { doc.styles.sheet.base_character.font.family = "Gone Sans"; }},
    };
    PrintCheckMemo memo;
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        edit(d);
        EXPECT_EQ(check_document(d, {}, known, min_ppi, memo), check_document(d, {}, known, min_ppi));
    }
    // The edits left findings of both kinds to compare.
    const std::vector<Finding> last = check_document(d, {}, known, 250.0, memo);
    const auto finds = [&](const FindingKind& kind) {
        return std::ranges::any_of(last, [&](const Finding& f) { return f.kind == kind; });
    };
    EXPECT_TRUE(finds(MissingFont{"Lost Mono"}));
    EXPECT_TRUE(finds(MissingPicture{}));
}

// A chunk's worth of paragraphs leaves the first story and joins the last: as many chunks as before,
// but the story between stands one chunk earlier, so its chunks are not where the memo kept them.
TEST(PrintCheck, AMemoFindsWhatAWholeCheckFindsWhenAStoryBetweenMoves) {
    constexpr std::size_t kChunk = BlockList::chunk_size;
    Document d = document_with({});
    const auto story_of = [](Id id, std::vector<const char*> chunk_families) {
        Story story;
        story.id = id;
        for (const char* family : chunk_families)
            for (std::size_t i = 0; i < kChunk; ++i) story.blocks.push_back(para_in(family));
        return base::Cow<Story>(story);
    };
    d.stories.push_back(story_of(1, {"Known", "Known", "Known", "Known"}));
    d.stories.push_back(story_of(2, {"Known", "Gone Serif"}));
    d.stories.push_back(story_of(3, {"Known", "Lost Mono"}));
    const FontKnown known = [](std::string_view family) { return family == "Known"; };
    PrintCheckMemo memo;
    EXPECT_EQ(check_document(d, {}, known, 250.0, memo), check_document(d, {}, known, 250.0));
    BlockList& first = d.stories.make_mut(0).make_mut().blocks;
    first.erase(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(kChunk));
    BlockList& last = d.stories.make_mut(2).make_mut().blocks;
    for (std::size_t i = 0; i < kChunk; ++i) last.push_back(para_in("Known"));
    EXPECT_EQ(check_document(d, {}, known, 250.0, memo), check_document(d, {}, known, 250.0));
}

// Random edits of the kinds typing and page work make, each on the state before it: through the memo,
// every state gives exactly what a whole check gives.
TEST(PrintCheck, AMemoFindsWhatAWholeCheckFindsThroughRandomEdits) {
    Document d = document_with({filled(1, {0.3, 100, 200, 200})});
    d.pages.resize(80);
    const char* const families[] = {"Known", "Known", "Known", "Gone Serif", "Lost Mono", "Other Known"};
    for (Id s = 0; s < 3; ++s) {
        Story story;
        story.id = 40 + s;
        for (int i = 0; i < 150; ++i) story.blocks.push_back(para_in("Known"));
        d.stories.push_back(base::Cow<Story>(story));
    }
    const FontKnown known = [](std::string_view family) { return family.ends_with("Known"); };
    std::mt19937 random(2718);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const std::function<void(Document&)> edits[] = {
        [&](Document& doc) {  // a paragraph's family
            Story& story = doc.stories.make_mut(pick(doc.stories.size())).make_mut();
            story.blocks.make_mut(pick(story.blocks.size())) = para_in(families[pick(std::size(families))]);
        },
        [&](Document& doc) {  // a paragraph put in
            Story& story = doc.stories.make_mut(pick(doc.stories.size())).make_mut();
            story.blocks.insert(story.blocks.begin() + static_cast<std::ptrdiff_t>(pick(story.blocks.size())),
                                para_in(families[pick(std::size(families))]));
        },
        [&](Document& doc) {  // a paragraph taken out
            Story& story = doc.stories.make_mut(pick(doc.stories.size())).make_mut();
            if (story.blocks.size() > 1)
                story.blocks.erase(story.blocks.begin() +
                                   static_cast<std::ptrdiff_t>(pick(story.blocks.size())));
        },
        [&](Document& doc) {  // an item that spoils its page, or none
            const std::size_t page = pick(doc.pages.size());
            doc.pages.make_mut(page).items =
                pick(2) ? ItemList(std::vector{filled(Id(1000 + page), {700, 0, 800, 9})}) : ItemList();
        },
        [&](Document& doc) {  // a page put in or taken out
            const auto at = doc.pages.begin() + static_cast<std::ptrdiff_t>(pick(doc.pages.size()));
            if (pick(2) || doc.pages.size() < 10) {
                doc.pages.insert(at, Page{});
            } else {
                doc.pages.erase(at);
            }
        },
        [&](Document& doc) {  // a story's order
            if (doc.stories.size() > 1) std::swap(doc.stories.make_mut(0), doc.stories.make_mut(1));
        },
    };
    PrintCheckMemo memo;
    std::size_t missing_seen = 0;
    for (int step = 0; step < 300; ++step) {
        const std::size_t kind = pick(std::size(edits));
        SCOPED_TRACE(::testing::Message() << "step " << step << ", edit " << kind);
        edits[kind](d);
        const std::vector<Finding> whole = check_document(d, {}, known, 250.0);
        ASSERT_EQ(check_document(d, {}, known, 250.0, memo), whole);
        missing_seen += static_cast<std::size_t>(std::ranges::count_if(
            whole, [](const Finding& f) { return std::holds_alternative<MissingFont>(f.kind); }));
    }
    EXPECT_GT(missing_seen, 0u);
}

struct PrintCheckCacheTest : testing::EditorFixture {};

TEST_F(PrintCheckCacheTest, OneComputationPerDocumentState) {
    open(doc_format::document_from_layout(document_with({filled(1, {0.3, 100, 200, 200})})));
    const Findings first =
        run([](Editor& e, gui::Window&, EditorContext& cx) { return print_check_findings(e, cx.app()); });
    const Findings second =
        run([](Editor& e, gui::Window&, EditorContext& cx) { return print_check_findings(e, cx.app()); });
    EXPECT_EQ(first, second);
    const auto at_edge = [](const Findings& list) {
        return std::count_if(list->begin(), list->end(),
                             [](const Finding& f) { return f.kind == FindingKind(StopsAtEdge{}); });
    };
    EXPECT_EQ(at_edge(first), 1);
    EXPECT_EQ(tab().print_check.computations, 1u);

    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_look, [](doc_format::DocumentState& s) -> EditResult {
            s.layout.pages.make_mut(0).items.make_mut()[0].bounds.x0 = 50;
            return {};
        });
    });
    const Findings third =
        run([](Editor& e, gui::Window&, EditorContext& cx) { return print_check_findings(e, cx.app()); });
    EXPECT_EQ(tab().print_check.computations, 2u);
    EXPECT_EQ(at_edge(third), 0);
}

TEST_F(PrintCheckCacheTest, EmptyWithoutATabOrWhileATemplateIsEdited) {
    EXPECT_TRUE(run([](Editor& e, gui::Window&, EditorContext& cx) {
                    return print_check_findings(e, cx.app());
                })->empty());
    open(doc_format::document_from_layout(document_with({filled(1, {0.3, 100, 200, 200})})));
    tab().history().edited_template = 20;
    EXPECT_TRUE(run([](Editor& e, gui::Window&, EditorContext& cx) {
                    return print_check_findings(e, cx.app());
                })->empty());
    EXPECT_EQ(tab().print_check.computations, 0u);
}

// The built-in templates and a blank page name families that a Linux system stands in for with
// metric-compatible ones (Arial by Liberation Sans): a new document starts with no font missing.
TEST_F(PrintCheckCacheTest, NoNewDocumentStartsWithAMissingFont) {
    std::vector<std::pair<std::string, doc_format::DocumentState>> documents;
    for (std::size_t i = 0; i < layout::samples::kSampleCount; ++i)
        documents.emplace_back(layout::samples::sample_ids[i], layout::samples::build_sample_document(i));
    layout::samples::NewDocumentSettings blank;
    blank.width = 595;
    blank.height = 842;
    blank.margin_top = blank.margin_bottom = blank.margin_inside = blank.margin_outside = 36;
    blank.primary_text_frame = true;
    documents.emplace_back("blank", layout::samples::build_blank_document(blank));
    for (auto& [name, state] : documents) {
        SCOPED_TRACE(name);
        open(std::move(state));
        ASSERT_TRUE(tab().text_context.layout);
        const Findings findings =
            run([](Editor& e, gui::Window&, EditorContext& cx) { return print_check_findings(e, cx.app()); });
        for (const Finding& finding : *findings)
            if (const auto* font = std::get_if<MissingFont>(&finding.kind)) ADD_FAILURE() << font->family;
    }
    // A family no system has is still missing.
    open(doc_format::document_from_layout(document_with({})));
    run([](Editor& e, gui::Window& w, EditorContext& cx) {
        object_edit(e, w, cx, &texts::UndoTexts::undo_look, [](doc_format::DocumentState& s) -> EditResult {
            s.layout.styles.sheet.base_character.font.family = "Gone Serif";
            return {};
        });
    });
    const Findings gone =
        run([](Editor& e, gui::Window&, EditorContext& cx) { return print_check_findings(e, cx.app()); });
    EXPECT_TRUE(std::ranges::any_of(
        *gone, [](const Finding& f) { return f.kind == FindingKind(MissingFont{"Gone Serif"}); }));
}

}  // namespace
}  // namespace quirel_app::editor::print_check
