#include <gtest/gtest.h>

#include <tuple>

#include "quirel_app/editor/inspector/tests/object_fixture.hpp"
#include "texts/language.hpp"

namespace quirel_app::editor::testing {
namespace {

struct DocumentGroups : ObjectFixture {
    std::vector<std::pair<std::uint8_t, std::optional<model::Id>>> opened;

    DocumentGroups() {
        auto services = std::make_shared<EditorServices>(*read().services);
        services->open_new_colour_window = [this](Editor&, std::uint8_t mode, std::optional<model::Id> swatch,
                                                  gui::Window&,
                                                  EditorContext&) { opened.emplace_back(mode, swatch); };
        run([&](Editor& e, gui::Window&, EditorContext&) { e.services = services; });
    }
    std::size_t position(std::string_view id) { return h.dump().find(id); }
};

TEST_F(DocumentGroups, TheMarginReadsInTheDocumentsUnit) {
    shown = Shown::Document;
    doc_format::DocumentState state = state_with({}, 2);
    state.layout.setup.margins.top = 36;
    open(std::move(state));
    redraw();
    EXPECT_TRUE(has("doc-setup") && has("doc-place"));
    for (const auto& [unit, text] : {std::pair{doc_format::Units::Inches, "margins 0.5 in"},
                                     {doc_format::Units::Points, "margins 36 pt"},
                                     {doc_format::Units::Picas, "margins 3 pc"},
                                     {doc_format::Units::Centimetres, "margins 1.27 cm"}}) {
        set_units(unit);
        EXPECT_TRUE(shows(text)) << text << h.dump();
    }
    EXPECT_TRUE(shows(", 2 pages, "));
}

TEST_F(DocumentGroups, TheSummaryCountsPagesByTheLanguagesPluralRules) {
    shown = Shown::Document;
    const std::tuple<std::size_t, texts::Language, const char*> cases[] = {
        {1, texts::Language::English, ", 1 page, "},
        {3, texts::Language::English, ", 3 pages, "},
        {1, texts::Language::German, ", 1 Seite, "},
        {3, texts::Language::Slovak, ", 3 strany, "},
    };
    for (const auto& [pages, language, text] : cases) {
        texts::set_ui_language(language);
        open(state_with({}, pages));
        redraw();
        EXPECT_TRUE(shows(text)) << text << h.dump();
    }
    texts::set_ui_language(texts::Language::English);
}

TEST_F(DocumentGroups, GroupedSwatchesFollowAndLockedOnesCannotBeDeleted) {
    shown = Shown::Colours;
    doc_format::DocumentState state = state_with({});
    state.layout.swatches.groups.push_back(model::SwatchGroup{
        "Brand",
        {model::Swatch{.id = 50, .name = "Brand blue", .color = model::Process(model::Rgb{0, 0, 1})}}});
    state.layout.swatches.swatches.push_back(
        model::Swatch{.id = 40, .name = "Late", .color = model::Process(model::Cmyk{0, 1, 0, 0})});
    open(std::move(state));
    redraw();
    const std::size_t late = position("swatch-row-40");
    const std::size_t grouped = position("swatch-row-50");
    ASSERT_NE(late, std::string::npos);
    ASSERT_NE(grouped, std::string::npos);
    EXPECT_LT(late, grouped);
    EXPECT_LT(position("swatch-row-0"), late);
    EXPECT_FALSE(has("swatch-del-1")) << "Black is locked";
    EXPECT_TRUE(has("swatch-del-40"));
    EXPECT_FALSE(shows("'CMYK'")) << "no model in the simple mode";
    ui::set_interface_mode(1, h.app);
    redraw();
    EXPECT_TRUE(shows("'CMYK'") && shows("'RGB'"));
    ui::set_interface_mode(0, h.app);
}

TEST_F(DocumentGroups, OnlyADoubleClickOpensASwatchAndNewColourOpensANewOne) {
    shown = Shown::Colours;
    open(state_with({}));
    redraw();
    click("swatch-row-2");
    EXPECT_TRUE(opened.empty());
    advance(std::chrono::seconds(2));
    const gui::Point at = node("swatch-row-2")->bounds.center();
    h.input().click_at(at);
    h.input().click_at(at);
    redraw();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::pair<std::uint8_t, std::optional<model::Id>>{1, 2}));
    click("swatch-new");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, 0);
}

TEST_F(DocumentGroups, DeletingAUsedSwatchKeepsTheItemsColour) {
    shown = Shown::Colours;
    model::Item item = box(1, {0, 0, 50, 50});
    item.appearance.fill = model::Solid{model::SwatchRef{5}, 1.0f};
    open(state_with({item}));
    const model::Color red = model::find_swatch_by_id(document().swatches, 5)->color;
    redraw();
    click("swatch-del-5");
    EXPECT_EQ(model::find_swatch_by_id(document().swatches, 5), nullptr);
    const auto& fill = std::get<model::Solid>(*look(1).fill);
    EXPECT_EQ(model::resolve_swatch_color(document().swatches, fill.color), red);
    EXPECT_EQ(last_label(), "Colour");
}

}  // namespace
}  // namespace quirel_app::editor::testing
