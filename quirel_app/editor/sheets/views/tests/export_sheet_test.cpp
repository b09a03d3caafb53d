#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pdf_engine/tests/tool_runner.hpp"
#include "quirel_app/editor/handlers/document_sheets.hpp"
#include "quirel_app/editor/handlers/handlers.hpp"
#include "quirel_app/editor/sheets/views/tests/export_sheets_fixture.hpp"
#include "ui/interface_mode.hpp"
#include "ui/tests/reference_image.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace fs = std::filesystem;
using pdf_engine::testing::run_tool;
using pdf_engine::testing::tool_available;

constexpr const char* home_card = "pdfPDF for a home printer";
constexpr const char* print_shop_card = "pdfPDF for a print shop";
constexpr const char* screen_card = "pdfPDF for screens";
constexpr const char* png_card = "pngPNG pictures";
constexpr const char* idml_card = "idmlIDML for other layout apps";
constexpr const char* epub_card = "epubE-book (EPUB)";

struct ExportSheetView : ExportSheets {
    void open_sheet(layout::model::Document document) {
        open(doc_format::document_from_layout(std::move(document)));
        watch<sheets::ExportSheet>();
        act<quirel::Export>(on_export);
    }
    const ExportRequest& request() { return drawn<sheets::ExportSheet>().fields.request; }
    std::string field(std::string_view id) {
        const gui::FrameNode* n = node(id);
        return n ? n->value : "(no " + std::string(id) + ")";
    }
    // Exports through the scripted save panel and waits for the file.
    fs::path export_to(const std::string& name) {
        const fs::path target = folder.path() / name;
        EXPECT_TRUE(click("sheet-ok"));
        EXPECT_EQ(dialogs(), 0u);
        EXPECT_EQ(panels->requests().size(), 1u);
        EXPECT_TRUE(panels->answer_save(gui_kit::SavePanelResult(target)));
        EXPECT_TRUE(settle([&] { return !toast().empty(); })) << "no export finished";
        EXPECT_TRUE(fs::exists(target)) << toast();
        return target;
    }
};

TEST_F(ExportSheetView, OpensOnTheHomePrinterCardForEveryPage) {
    open_sheet(numbered_pages(3));
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_EQ(dialog_width(), 620);
    EXPECT_TRUE(selected(home_card));
    EXPECT_FALSE(selected(print_shop_card));
    EXPECT_TRUE(selected("export-range-0"));
    EXPECT_FALSE(has("export-from"));
    EXPECT_TRUE(has("export-bleed"));
    EXPECT_FALSE(checked("export-bleed"));
    EXPECT_FALSE(has("export-marks"));
    EXPECT_FALSE(has("export-dpi-0"));
    ASSERT_TRUE(click("export-range-2"));
    EXPECT_TRUE(selected("export-range-2"));
    EXPECT_EQ(field("export-from"), "1");
    EXPECT_EQ(field("export-to"), "3");
}

// The Export button stays where the pointer found it, whichever card is chosen: a kind without the
// PDF's rows keeps their room.
TEST_F(ExportSheetView, TheExportButtonKeepsItsPlaceFromCardToCard) {
    for (const int mode : {0, 1}) {
        ui::set_interface_mode(mode, h.app);
        open_sheet(numbered_pages(1));
        const auto button_top = [&] {
            const gui::FrameNode* ok = node("sheet-ok");
            return ok ? ok->bounds.top() : -1.0f;
        };
        const float pdf = button_top();
        for (const char* card : {png_card, screen_card, idml_card, epub_card}) {
            ASSERT_TRUE(click(card));
            EXPECT_FLOAT_EQ(button_top(), pdf) << card << " in mode " << mode;
        }
        EXPECT_FALSE(has("export-range-0")) << "the room kept shows nothing";
        ASSERT_TRUE(click("sheet-cancel"));
    }
}

TEST_F(ExportSheetView, EachCardBringsItsOwnOptions) {
    ui::set_interface_mode(1, h.app);
    open_sheet(numbered_pages(1));
    ASSERT_TRUE(click(print_shop_card));
    EXPECT_TRUE(selected(print_shop_card));
    EXPECT_TRUE(checked("export-bleed"));
    EXPECT_TRUE(checked("export-marks"));
    ASSERT_TRUE(click("export-spreads"));
    EXPECT_TRUE(checked("export-spreads"));
    ASSERT_TRUE(click("export-range-1"));

    ASSERT_TRUE(click(png_card));
    EXPECT_FALSE(has("export-bleed"));
    EXPECT_TRUE(selected("export-range-1"));
    EXPECT_TRUE(selected("export-dpi-1"));
    ASSERT_TRUE(click("export-dpi-2"));
    EXPECT_EQ(request().resolution, 300u);

    ASSERT_TRUE(click(screen_card));
    EXPECT_FALSE(has("export-dpi-0"));
    EXPECT_FALSE(checked("export-bleed"));
    EXPECT_FALSE(checked("export-marks"));
    EXPECT_FALSE(checked("export-spreads"));
    EXPECT_EQ(request().resolution, 150u);

    for (const char* card : {idml_card, epub_card}) {
        ASSERT_TRUE(click(card)) << card;
        EXPECT_TRUE(selected(card));
        for (const char* row : {"export-range-0", "export-bleed", "export-marks", "export-dpi-0"})
            EXPECT_FALSE(has(row)) << card << " " << row;
    }
    // The range chosen for the PDF goes along with the other formats.
    EXPECT_EQ(drawn<sheets::ExportSheet>().fields.range, sheets::ExportRange::Current);
}

TEST_F(ExportSheetView, TheSimpleInterfaceStillSendsCropMarks) {
    open_sheet(numbered_pages(1));
    ASSERT_TRUE(click(print_shop_card));
    EXPECT_TRUE(checked("export-bleed"));
    EXPECT_FALSE(has("export-marks"));
    EXPECT_FALSE(has("export-spreads"));
    EXPECT_TRUE(request().marks);
}

TEST_F(ExportSheetView, PageNumbersAreWholeAndAtLeastOne) {
    open_sheet(numbered_pages(3));
    ASSERT_TRUE(click("export-range-2"));
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"0", "1"}, {"-3", "1"}, {"0.4", "1"}, {"2.5", "3"}, {"2.49", "2"}, {"40", "40"}};
    for (const auto& c : cases) {
        enter("export-from", c.typed);
        EXPECT_EQ(field("export-from"), c.shown) << c.typed;
        enter("export-to", c.typed);
        EXPECT_EQ(field("export-to"), c.shown) << c.typed;
    }
}

TEST_F(ExportSheetView, CancelExportsNothing) {
    open_sheet(numbered_pages(1));
    ASSERT_TRUE(click("sheet-cancel"));
    EXPECT_EQ(dialogs(), 0u);
    h.app.run_until_idle();
    EXPECT_TRUE(panels->requests().empty());
}

TEST_F(ExportSheetView, FromFiveToThreeExportsTheThirdToTheFifthPage) {
    if (!tool_available("pdfinfo") || !tool_available("pdftotext")) GTEST_SKIP() << "needs poppler-utils";
    open_sheet(numbered_pages(6));
    ASSERT_TRUE(click("export-range-2"));
    enter("export-from", "5");
    enter("export-to", "3");
    const fs::path pdf = export_to("part.pdf");
    EXPECT_EQ(pdf_page_count(pdf), 3);
    const std::string first = run_tool("pdftotext -f 1 -l 1 '" + pdf.string() + "' -").output;
    const std::string last = run_tool("pdftotext -f 3 -l 3 '" + pdf.string() + "' -").output;
    EXPECT_NE(first.find("Page 3"), std::string::npos) << first;
    EXPECT_NE(last.find("Page 5"), std::string::npos) << last;
}

TEST_F(ExportSheetView, ATwoPagePrintShopPdfPassesQpdf) {
    if (!tool_available("qpdf")) GTEST_SKIP() << "needs qpdf";
    open_sheet(numbered_pages(2));
    ASSERT_TRUE(click(print_shop_card));
    const fs::path pdf = export_to("shop.pdf");
    const auto checked_pdf = run_tool("qpdf --check '" + pdf.string() + "'");
    EXPECT_EQ(checked_pdf.status, 0) << checked_pdf.output;
    EXPECT_NE(run_tool("qpdf --show-npages '" + pdf.string() + "'").output.find("2"), std::string::npos);
}

TEST_F(ExportSheetView, LooksLikeItsReference) {
    open_sheet(numbered_pages(2));
    ASSERT_TRUE(click(png_card));
    h.redraw();
    ui::testing::expect_matches_reference(h.window(), "quirel_app/editor/sheets/views/tests/references",
                                          "export_sheet.png");
}

}  // namespace
}  // namespace quirel_app::editor::testing
