#include "layout/samples/blank_document.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "layout/model/item_lookup.hpp"
#include "layout/samples/tests/sample_queries.hpp"

namespace layout::samples {
namespace {

NewDocumentSettings a4() {
    NewDocumentSettings settings;
    settings.margin_top = 36.0;
    settings.margin_bottom = 48.0;
    settings.margin_inside = 40.0;
    settings.margin_outside = 30.0;
    settings.width = 595.2755905511812;
    settings.height = 841.8897637795277;
    settings.gutter = 14.173228346456694;
    settings.bleed = 8.503937007874017;
    settings.slug = 0.0;
    return settings;
}

TEST(BlankDocument, SetupFromSettings) {
    NewDocumentSettings settings = a4();
    settings.columns = 3;
    settings.facing = true;
    settings.slug = 5.0;
    const doc_format::DocumentState state = build_blank_document(settings);
    const model::Setup& setup = state.layout.setup;
    EXPECT_EQ(setup.width, settings.width);
    EXPECT_EQ(setup.height, settings.height);
    EXPECT_TRUE(setup.facing);
    EXPECT_EQ(setup.margins, (model::Margins{36.0, 48.0, 40.0, 30.0}));
    EXPECT_EQ(setup.columns, 3);
    EXPECT_EQ(setup.gutter, settings.gutter);
    EXPECT_EQ(setup.bleed, model::Insets::all(settings.bleed));
    EXPECT_EQ(setup.slug, model::Insets::all(5.0));
    EXPECT_EQ(setup.baseline_grid, (model::BaselineGrid{36.0, 12.0, false}));
    EXPECT_FALSE(setup.primary_text_frame);
    EXPECT_TRUE(setup.extra.empty());
    ASSERT_EQ(state.layout.pages.size(), 1u);
    EXPECT_TRUE(state.layout.pages[0].items->empty());
    EXPECT_TRUE(state.layout.stories.empty());
    EXPECT_EQ(state.settings->units, doc_format::Units::Millimetres);
}

TEST(BlankDocument, ClampsSettings) {
    struct Case {
        const char* what;
        NewDocumentSettings settings;
        model::Setup expected;
    };
    auto with = [](auto change) {
        NewDocumentSettings s = a4();
        change(s);
        return s;
    };
    auto setup = [](auto change) {
        model::Setup s;
        s.width = 595.2755905511812;
        s.height = 841.8897637795277;
        s.margins = {36.0, 48.0, 40.0, 30.0};
        s.columns = 1;
        s.gutter = 14.173228346456694;
        s.bleed = model::Insets::all(8.503937007874017);
        s.slug = model::Insets::all(0.0);
        change(s);
        return s;
    };
    const Case cases[] = {
        {"columns 0", with([](auto& s) { s.columns = 0; }), setup([](auto&) {})},
        {"columns 20", with([](auto& s) { s.columns = 20; }), setup([](auto& s) { s.columns = 20; })},
        {"columns 25", with([](auto& s) { s.columns = 25; }), setup([](auto& s) { s.columns = 20; })},
        {"width 5", with([](auto& s) { s.width = 5.0; }), setup([](auto& s) { s.width = 10.0; })},
        {"height 20000", with([](auto& s) { s.height = 20000.0; }),
         setup([](auto& s) { s.height = 15000.0; })},
        {"width 15000", with([](auto& s) { s.width = 15000.0; }), setup([](auto& s) { s.width = 15000.0; })},
        {"negative gutter, bleed, slug", with([](auto& s) {
             s.gutter = -1.0;
             s.bleed = -2.0;
             s.slug = -3.0;
         }),
         setup([](auto& s) {
             s.gutter = 0.0;
             s.bleed = model::Insets::all(0.0);
         })},
        {"negative margins stay", with([](auto& s) { s.margin_top = -4.0; }),
         setup([](auto& s) { s.margins.top = -4.0; })},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build_blank_document(c.settings).layout.setup, c.expected) << c.what;
    }
}

TEST(BlankDocument, PageCountIsOneToAThousand) {
    const std::uint64_t counts[][2] = {
        {0, 1}, {1, 1}, {3, 3}, {1000, 1000}, {5000, 1000}, {std::numeric_limits<std::uint64_t>::max(), 1000},
    };
    for (const auto& [asked, expected] : counts) {
        NewDocumentSettings settings = a4();
        settings.pages = asked;
        const doc_format::DocumentState state = build_blank_document(settings);
        ASSERT_EQ(state.layout.pages.size(), expected) << asked;
        const auto master = state.layout.pages.front().master;
        ASSERT_TRUE(master.has_value());
        for (const model::Page& page : state.layout.pages) EXPECT_EQ(page.master, master);
    }
}

TEST(BlankDocument, PrimaryFramesOnEveryPageThreadedInOrder) {
    NewDocumentSettings settings = a4();
    settings.primary_text_frame = true;
    settings.columns = 2;
    settings.pages = 3;
    const doc_format::DocumentState state = build_blank_document(settings);
    const model::Document& document = state.layout;
    ASSERT_EQ(document.pages.size(), 3u);

    std::vector<model::Id> frames;
    for (std::size_t page = 0; page < 3; ++page) {
        ASSERT_EQ(page_items(document, page).size(), 1u) << page;
        const model::Item& frame = page_items(document, page)[0];
        const base::json::Value* primary = frame.extra.find("primary");
        ASSERT_NE(primary, nullptr) << page;
        EXPECT_EQ(*primary, base::json::Value(true));
        EXPECT_EQ(text_frame(frame).columns, 2);
        EXPECT_EQ(text_frame(frame).gutter, settings.gutter);
        frames.push_back(frame.id);
    }
    EXPECT_EQ(page_items(document, 0)[0].bounds,
              (model::Rect{40.0, 36.0, settings.width - 30.0, settings.height - 48.0}));
    ASSERT_EQ(document.stories.size(), 1u);
    EXPECT_EQ(document.stories[0]->frames, frames);
    ASSERT_EQ(document.stories[0]->blocks.size(), 1u);
    EXPECT_EQ(para_at(*document.stories[0], 0).style, "body");
    EXPECT_TRUE(para_at(*document.stories[0], 0).runs.empty());
}

TEST(BlankDocument, MarginsPastThePageGiveAnEmptyFrameAtTheInsideAndTopMargins) {
    NewDocumentSettings settings = a4();
    settings.primary_text_frame = true;
    settings.margin_inside = 400.0;
    settings.margin_outside = 400.0;
    settings.margin_top = 500.0;
    settings.margin_bottom = 500.0;
    const doc_format::DocumentState state = build_blank_document(settings);
    ASSERT_EQ(page_items(state.layout, 0).size(), 1u);
    EXPECT_EQ(page_items(state.layout, 0)[0].bounds, (model::Rect{400.0, 500.0, 400.0, 500.0}));
}

using LocalizedBlankDocument = InterfaceLanguageTest;

TEST_F(LocalizedBlankDocument, GermanNames) {
    texts::set_ui_language(texts::Language::German);
    const doc_format::DocumentState state = build_blank_document(a4());
    const model::Document& document = state.layout;
    const char* names[] = {"Papier", "Schwarz", "Cyan", "Magenta", "Gelb", "Rot", "Grün", "Blau", "Grau"};
    ASSERT_EQ(document.swatches.swatches.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(document.swatches.swatches[i].name, names[i]);
    ASSERT_EQ(document.layers.size(), 1u);
    EXPECT_EQ(document.layers[0].name, "Ebene 1");
    ASSERT_EQ(document.masters.size(), 1u);
    EXPECT_EQ(document.masters[0].name, "Vorlage A");
    EXPECT_EQ(document.masters[0].prefix, "A");
    EXPECT_EQ(document.info.language, "de");
}

TEST_F(LocalizedBlankDocument, EnglishNames) {
    const doc_format::DocumentState state = build_blank_document(a4());
    EXPECT_EQ(state.layout.swatches.swatches[0].name, "Paper");
    EXPECT_EQ(state.layout.layers[0].name, "Layer 1");
    EXPECT_EQ(state.layout.masters[0].name, "Template A");
    EXPECT_EQ(state.layout.info.language, "en");
}

}  // namespace
}  // namespace layout::samples
