#include <gtest/gtest.h>

#include "platform/printing.hpp"
#include "quirel_app/editor/handlers/output_reports.hpp"
#include "quirel_app/editor/handlers/tests/documents/document_fixture.hpp"
#include "quirel_app/editor/printing/print_sheet.hpp"
#include "quirel_app/editor/printing/print_slot.hpp"

namespace quirel_app::editor::testing {
namespace {

namespace model = layout::model;

// One printer; what is queued is only recorded.
struct RecordingPrinter final : platform::PrintService {
    std::vector<std::filesystem::path> queued;
    std::expected<std::vector<platform::PrintDestination>, platform::PrintError> destinations() override {
        return std::vector<platform::PrintDestination>{{"Office", "", true}};
    }
    std::expected<int, platform::PrintError> print_file(const platform::PrintDestination&,
                                                        const std::filesystem::path& file, const std::string&,
                                                        const platform::PrintJobOptions&) override {
        queued.push_back(file);
        return 1;
    }
};

struct OutputCommands : DocumentCommands {
    platform::testing::EnvironmentGuard runtime{"XDG_RUNTIME_DIR", folder.path().string()};
};

TEST_F(OutputCommands, PrintWritesTheCopyUnderThePrivatePrintCopiesFolder) {
    auto printer = std::make_shared<RecordingPrinter>();
    with_services([&](EditorServices& s) { s.print_service = printer; });
    open(sample_state(), "Q3/Report: sales");
    act<quirel::Print>(on_print);
    ASSERT_TRUE(settle([&] { return sheet.has_value() || !toast().empty(); })) << toast();
    ASSERT_TRUE(sheet.has_value()) << toast();
    EXPECT_EQ(width, printing::print_sheet_width);
    EXPECT_TRUE(printing::print_in_progress());
    // The copy the sheet holds: the one file in its own folder under "print-copies".
    std::filesystem::path copy;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (entry.path().extension() == ".pdf" &&
            entry.path().parent_path().parent_path().filename() == "print-copies")
            copy = entry.path();
    EXPECT_EQ(copy.filename(), "Report_ sales.pdf");
    EXPECT_EQ(copy.parent_path().parent_path().filename(), "print-copies");
    EXPECT_EQ(copy.parent_path().parent_path().parent_path().parent_path(), folder.path());
    EXPECT_TRUE(std::filesystem::exists(copy));
    // Closing the sheet without printing frees the slot.
    sheet.reset();
    EXPECT_TRUE(settle([] { return !printing::print_in_progress(); }));
}

TEST_F(OutputCommands, PackageFillsTheChosenFolder) {
    open(sample_state(), "Menu");
    act<quirel::Package>(on_package);
    ASSERT_EQ(panels->requests().size(), 1u);
    const auto& asked = std::get<gui_kit::SavePanelOptions>(panels->requests()[0]);
    EXPECT_EQ(asked.suggested_name, "Menu package");
    EXPECT_EQ(asked.title, "Package");
    EXPECT_EQ(asked.extension, "");
    const auto target = folder.path() / "Menu package";
    ASSERT_TRUE(panels->answer_save(gui_kit::SavePanelResult(target)));
    ASSERT_TRUE(settle([&] { return toast().starts_with("Packaged into"); })) << toast();
    for (const char* name : {"Menu.qrld", "Menu.pdf", "Pictures", "Fonts.txt"})
        EXPECT_TRUE(std::filesystem::exists(target / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(target / "Pictures"));
}

TEST_F(OutputCommands, InkPlatesListProcessInksThenSortedSpotsOnce) {
    model::Document d;
    const auto spot = [](std::string name) {
        model::Swatch s;
        model::Spot ink;
        ink.name = std::move(name);
        s.color = ink;
        return s;
    };
    d.swatches.swatches = {spot("Gold"), spot("Silver"), spot("Gold")};
    d.swatches.groups.push_back({"Group", {spot("Blue")}});
    std::vector<std::string> labels;
    for (const auto& plate : ink_plate_list(d)) labels.push_back(plate.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"All inks", "Cyan", "Magenta", "Yellow", "Black", "Blue",
                                                "Gold", "Silver"}));
    d.swatches.swatches.clear();
    d.swatches.groups.clear();
    for (int i = 0; i < 40; ++i) d.swatches.swatches.push_back(spot("Spot " + std::to_string(100 + i)));
    const auto plates = ink_plate_list(d);
    ASSERT_EQ(plates.size(), 5u + 32u);
    EXPECT_EQ(plates.back().label, "Spot 131");

    open();
    act<quirel::InkPlates>(on_ink_plates);
    EXPECT_EQ(width, 560);
    with_sheet<ink_plates::InkSheet>([](ink_plates::InkSheet& s) {
        EXPECT_EQ(s.plates.size(), 5u);
        EXPECT_EQ(s.chosen, 0u);
        EXPECT_NE(s.snapshot, nullptr);
    });
}

TEST_F(OutputCommands, ExportSheetsStartFromTheDocument) {
    doc_format::DocumentState state = sample_state();
    state.layout.pages.resize(12);
    open(std::move(state), "Flyer");
    act<quirel::Export>(on_export);
    EXPECT_EQ(width, 620);
    with_sheet<sheets::ExportSheet>([](sheets::ExportSheet& s) {
        EXPECT_EQ(s.fields.range, sheets::ExportRange::All);
        EXPECT_EQ(s.fields.from, 1);
        EXPECT_EQ(s.fields.to, 12);
        EXPECT_EQ(s.fields.request.resolution, 150u);
        EXPECT_EQ(s.fields.request.kind, ExportKind::home);
        EXPECT_FALSE(s.fields.request.bleed || s.fields.request.marks || s.fields.request.spreads);
    });
    act<quirel::ExportPdf>(on_export_pdf);
    ASSERT_EQ(panels->requests().size(), 1u);
    EXPECT_EQ(std::get<gui_kit::SavePanelOptions>(panels->requests()[0]).suggested_name, "Flyer.pdf");
}

}  // namespace
}  // namespace quirel_app::editor::testing
