#include <gtest/gtest.h>

#include "gui_kit/tests/kit_harness.hpp"
#include "layout/model/default_document.hpp"
#include "quirel_app/editor/sheets/frame/sheet_dialog.hpp"
#include "quirel_app/editor/sheets/views/swatch_sheet.hpp"
#include "quirel_app/editor/tabs.hpp"
#include "quirel_app/editor/tests/editor_fixture.hpp"

namespace quirel_app::editor::sheets {
namespace {

namespace model = layout::model;

model::Swatch swatch(std::uint64_t id, std::string name, model::Color colour) {
    return model::Swatch{.id = id, .name = std::move(name), .color = std::move(colour)};
}

const model::Color kSpot = model::Spot{"Ink", 0.5f, model::Process(model::Cmyk{0, 1, 0, 0})};
const model::Color kRgb = model::Process(model::Rgb{0.2f, 0.4f, 0.6f});

TEST(SwatchSheetStart, TakesTheSwatchsChannelsOrBlackForOtherModels) {
    model::SwatchBook book;
    book.swatches = {swatch(4, "Ink", kSpot), swatch(5, "Sky", kRgb),
                     swatch(6, "Cyan", model::Process(model::Cmyk{0.4f, 0, 0, 0}))};
    const SwatchSheetStart spot = swatch_sheet_start(book, 1, 4);
    EXPECT_EQ(spot.name, "Ink");
    EXPECT_DOUBLE_EQ(spot.channels.m, 50);
    EXPECT_TRUE(spot.channels.spot);
    EXPECT_FALSE(spot.kept);
    const SwatchSheetStart rgb = swatch_sheet_start(book, 1, 5);
    EXPECT_EQ(rgb.channels.k, 100);
    EXPECT_EQ(rgb.channels.c, 0);
    EXPECT_EQ(rgb.kept, kRgb);
    EXPECT_NEAR(swatch_sheet_start(book, 1, 6).channels.c, 40, 1e-5);
    for (const SwatchSheetStart& fresh :
         {swatch_sheet_start(book, 0, std::nullopt), swatch_sheet_start(book, 1, 99)}) {
        EXPECT_EQ(fresh.name, "");
        EXPECT_EQ(fresh.channels.c, 60);
        EXPECT_EQ(fresh.channels.y, 20);
        EXPECT_EQ(fresh.channels.k, 0);
        EXPECT_FALSE(fresh.channels.spot);
    }
}

// The editor in a window with the kit's dialog layer; sheets open there.
struct SwatchSheetView : ::testing::Test {
    shell::testing::TempFolder folder;
    platform::testing::EnvironmentGuard data_home{"XDG_DATA_HOME", folder.path().string()};
    gui_kit::testing::KitHarness h{[](gui::Window&, gui::Context<gui_kit::testing::FunctionView>&) {
                                       return gui::div().size_full().into_element();
                                   },
                                   {640, 640}};
    gui::Entity<Editor> editor = new_editor(h.app, h.window_id, {{}, {}, services(), nullptr});

    static std::shared_ptr<EditorServices> services() {
        auto s = testing::recording_services(std::make_shared<testing::ServiceLog>());
        s->open_sheet_dialog = open_sheet_dialog;
        s->open_new_colour_window = open_new_colour_window;
        return s;
    }
    template <typename F>
    void run(F&& f) {
        editor.update(h.app, [&](Editor& e, EditorContext& cx) { f(e, h.window(), cx); });
        redraw();
    }
    void redraw() {
        h.window().refresh();
        h.app.run_until_idle();
    }
    void open_with(std::vector<model::Swatch> extra) {
        model::Document d = model::default_styles(model::Setup{});
        for (auto& s : extra) d.swatches.swatches.push_back(std::move(s));
        d.swatches.next_id = 100;
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            open_new_document(e, doc_format::document_from_layout(std::move(d)), std::nullopt, no_sample, w,
                              cx);
        });
    }
    void open_sheet(std::uint8_t mode, std::optional<std::uint64_t> id) {
        run([&](Editor& e, gui::Window& w, EditorContext& cx) {
            e.services->open_new_colour_window(e, mode, id, w, cx);
        });
    }
    const model::SwatchBook& book() {
        return editor.read(h.app).current()->history().current_state().layout.swatches;
    }
    std::size_t steps() { return editor.read(h.app).current()->history().steps.size(); }
    bool has(std::string_view id) { return h.window().frame_record().find(id) != nullptr; }
    std::string dump() { return gui::headless::dump_tree(h.window()); }
    void type_into(std::string_view id, const char* text) {
        ASSERT_TRUE(h.input().click(id)) << id;
        h.input().press("a", gui::Modifiers{.control = true});
        h.window().dispatch_text_input({text}, h.app);
        h.app.run_until_idle();
        // Leaving the field, not Enter, which would press the sheet's default button.
        h.window().blur();
        redraw();
    }
    void apply() {
        ASSERT_TRUE(h.input().click("sheet-ok"));
        h.app.run_until_idle();
    }
};

TEST_F(SwatchSheetView, ASpotOpensAtItsTintedAlternateAndAppliesItAtFullTint) {
    open_with({swatch(40, "Ink", kSpot)});
    open_sheet(1, 40);
    EXPECT_NE(dump().find("'Change colour'"), std::string::npos);
    EXPECT_NE(dump().find("'50'"), std::string::npos);
    EXPECT_TRUE(has("swatch-spot"));
    const std::size_t before = steps();
    apply();
    EXPECT_EQ(steps(), before + 1);
    const model::Swatch* changed = model::find_swatch_by_id(book(), 40);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->color,
              model::Color(model::Spot{"Ink", 1.0f, model::Process(model::Cmyk{0, 0.5f, 0, 0})}));
    EXPECT_FALSE(has("swatch-spot")) << "closed";
}

TEST_F(SwatchSheetView, ABlankNameCommitsNewColourAtTheEnd) {
    open_with({});
    const std::size_t count = book().swatches.size();
    open_sheet(0, std::nullopt);
    EXPECT_NE(dump().find("'New colour'"), std::string::npos);
    type_into("swatch-name", "   ");
    type_into("swatch-K-field", "150");
    apply();
    ASSERT_EQ(book().swatches.size(), count + 1);
    EXPECT_EQ(book().swatches.back().name, "New colour");
    EXPECT_EQ(book().swatches.back().color, model::Color(model::Process(model::Cmyk{0.6f, 0, 0.2f, 1.0f})));
}

TEST_F(SwatchSheetView, AnRgbSwatchStaysRgbUntilAChannelChanges) {
    open_with({swatch(40, "Sky", kRgb)});
    open_sheet(1, 40);
    type_into("swatch-name", "Sea");
    apply();
    EXPECT_EQ(model::find_swatch_by_id(book(), 40)->name, "Sea");
    EXPECT_EQ(model::find_swatch_by_id(book(), 40)->color, kRgb);

    open_sheet(1, 40);
    type_into("swatch-C-field", "50");
    apply();
    EXPECT_EQ(model::find_swatch_by_id(book(), 40)->color,
              model::Color(model::Process(model::Cmyk{0.5f, 0, 0, 1.0f})));
}

TEST_F(SwatchSheetView, CancelChangesNothing) {
    open_with({});
    const std::size_t before = steps();
    open_sheet(0, std::nullopt);
    ASSERT_TRUE(h.input().click("sheet-cancel"));
    h.app.run_until_idle();
    EXPECT_EQ(steps(), before);
    EXPECT_FALSE(has("swatch-name"));
}

}  // namespace
}  // namespace quirel_app::editor::sheets
