// The PDF export of the carried sample and the templates, checked by outside PDF tools: the files are
// valid, their fonts are embedded subsets, their text comes back, and their pages look like the
// program's own raster of the same page.
#include "shell/pdf_export.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "base/json_parse.hpp"
#include "color_management/color_context.hpp"
#include "layout/model/story_edit.hpp"
#include "layout/model/text_edit.hpp"
#include "layout/samples/blank_document.hpp"
#include "layout/scene/export_job_context.hpp"
#include "layout/scene/item_scene.hpp"
#include "layout/scene/page_raster.hpp"
#include "layout/scene/text_frame_scene.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "pdf_engine/tests/tool_runner.hpp"
#include "shell/self_test.hpp"
#include "text_engine/font_collection.hpp"

namespace shell {
namespace {

using pdf_engine::testing::run_tool;
using pdf_engine::testing::tool_available;
using pdf_engine::testing::write_temp;

struct Exported {
    std::string name;
    layout::model::Document document;
    std::vector<layout::compose::ComposedStory> composition;
};

class PdfExportFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        auto documents = self_test_documents();
        ASSERT_TRUE(documents.has_value());
        context_ = new layout::compose::LayoutContext(text_engine::scan_system_fonts());
        exported_ = new std::vector<Exported>;
        for (auto& document : *documents) {
            Exported entry{document.name, document.state->layout, {}};
            entry.composition = layout::scene::export_job_context(*context_, "", entry.document);
            exported_->push_back(std::move(entry));
        }
    }
    static void TearDownTestSuite() {
        delete exported_;
        delete context_;
    }

    static std::filesystem::path export_file(const Exported& entry, PdfPreset preset) {
        PdfExportRequest request;
        request.preset = preset;
        auto bytes = export_document_pdf(entry.document, entry.composition, request, entry.name + ".pdf");
        EXPECT_TRUE(bytes.has_value()) << entry.name << ": " << bytes.error().value_or("no print profile");
        return write_temp(entry.name + "-" + std::to_string(static_cast<int>(preset)) + ".pdf",
                          bytes ? *bytes : std::string());
    }

    static bool tools() {
        return tool_available("qpdf") && tool_available("pdffonts") && tool_available("pdftotext") &&
               tool_available("pdftoppm") && tool_available("pdfinfo");
    }

    static inline layout::compose::LayoutContext* context_ = nullptr;
    static inline std::vector<Exported>* exported_ = nullptr;
};

// The words of the document's first paragraph with text: pdftotext must give some of them back.
std::vector<std::string> some_words(const layout::model::Document& document) {
    std::vector<std::string> words;
    for (const auto& story : document.stories) {
        for (const auto& block : story->blocks) {
            const auto* para = std::get_if<layout::model::Para>(&block);
            if (!para) continue;
            std::string text;
            for (const auto& run : para->runs) text += run.text;
            std::string word;
            for (char c : text + " ") {
                if (std::isalpha(static_cast<unsigned char>(c))) {
                    word += c;
                } else {
                    if (word.size() >= 4) words.push_back(word);
                    word.clear();
                }
            }
            if (!words.empty()) return words;
        }
    }
    return words;
}

// A binary PPM (P6) as RGB bytes.
struct Ppm {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

Ppm read_ppm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    unsigned max = 0;
    Ppm ppm;
    in >> magic >> ppm.width >> ppm.height >> max;
    in.get();
    ppm.rgb.resize(static_cast<std::size_t>(ppm.width) * ppm.height * 3);
    in.read(reinterpret_cast<char*>(ppm.rgb.data()), static_cast<std::streamsize>(ppm.rgb.size()));
    if (magic != "P6" || max != 255 || !in) return {};
    return ppm;
}

TEST_F(PdfExportFiles, HomeFilesAreValidWithEmbeddedSubsetsAndTheirText) {
    if (!tools()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    for (const Exported& entry : *exported_) {
        const auto path = export_file(entry, PdfPreset::Home);
        const std::string file = "'" + path.string() + "'";
        const auto checked = run_tool("qpdf --check " + file);
        EXPECT_EQ(checked.status, 0) << entry.name << "\n" << checked.output;

        const auto fonts = run_tool("pdffonts " + file);
        EXPECT_EQ(fonts.status, 0) << fonts.output;
        std::size_t listed = 0;
        std::istringstream lines(fonts.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("name") || line.starts_with("----")) continue;
            ++listed;
            // "ABCDEF+Name ... CID TrueType ... Identity-H yes yes yes"
            EXPECT_EQ(line.find('+'), 6u) << entry.name << ": " << line;
            EXPECT_NE(line.find(" yes yes "), std::string::npos) << entry.name << ": " << line;
        }
        if (!entry.document.stories.empty()) {
            EXPECT_GT(listed, 0u) << entry.name;
        }

        const auto text = run_tool("pdftotext -enc UTF-8 " + file + " -");
        EXPECT_EQ(text.status, 0);
        const auto words = some_words(entry.document);
        std::size_t found = 0;
        for (const std::string& word : words) found += text.output.find(word) != std::string::npos;
        if (!words.empty()) {
            EXPECT_GE(found * 2, words.size()) << entry.name << "\n" << text.output;
        }
    }
}

// Pages are drawn and written on the pool, but fonts, pictures and shared resources are numbered in page
// order: one thread and all of them give the same bytes, with every kind of option.
TEST_F(PdfExportFiles, OneThreadAndAllThreadsWriteTheSameFile) {
    const auto profile = color_management::default_cmyk_context();
    for (const Exported& entry : *exported_) {
        for (int kind = 0; kind < 3; ++kind) {
            pdf_engine::PdfOptions options;
            options.creation_date = pdf_engine::PdfDate{2026, 3, 4, 5, 6, 7};
            options.bookmarks = kind != 2;
            options.live_links = kind == 1;
            options.spreads = kind == 1;
            options.crop_marks = kind == 2;
            if (kind == 2 && profile) options.output_intent = pdf_engine::OutputProfile{{}, *profile};
            const auto all = pdf_engine::export_pdf(entry.document, entry.composition, options);
            std::expected<std::string, layout::model::ExportError> one;
            {
                const tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
                one = pdf_engine::export_pdf(entry.document, entry.composition, options);
            }
            ASSERT_TRUE(all.has_value()) << entry.name << " " << kind;
            ASSERT_TRUE(one.has_value()) << entry.name << " " << kind;
            EXPECT_TRUE(*all == *one) << entry.name << " " << kind;
        }
    }
}

// Two other renderers draw the first page as the program's own raster does, within antialiasing.
TEST_F(PdfExportFiles, PagesLookLikeTheProgramsOwnRaster) {
    if (!tools()) GTEST_SKIP() << "poppler-utils are not installed";
    constexpr std::uint32_t kSize = 300;
    const std::string size = std::to_string(kSize);
    struct Renderer {
        const char* tool;
        std::function<std::string(const std::string& pdf, const std::string& ppm)> command;
    };
    const Renderer renderers[] = {
        {"pdftoppm",
         [&](const std::string& pdf, const std::string& ppm) {
             return "pdftoppm -f 1 -l 1 -singlefile -scale-to " + size + " '" + pdf + "' '" +
                    ppm.substr(0, ppm.size() - 4) + "'";
         }},
        {"mutool",
         [&](const std::string& pdf, const std::string& ppm) {
             return "mutool draw -q -F ppm -w " + size + " -h " + size + " -o '" + ppm + "' '" + pdf + "' 1";
         }},
    };
    for (const Exported& entry : *exported_) {
        const auto path = export_file(entry, PdfPreset::Home);
        const layout::scene::ComposedText text(entry.document, entry.composition);
        const auto scene = layout::scene::draw_page_items(entry.document, text, 0, true);
        layout::scene::RasterCache cache;
        const auto own = layout::scene::render_page_image(scene, cache, kSize);
        for (const Renderer& renderer : renderers) {
            if (!tool_available(renderer.tool)) continue;
            const auto out = path.parent_path() / (entry.name + "-" + renderer.tool + ".ppm");
            const auto rendered = run_tool(renderer.command(path.string(), out.string()));
            ASSERT_EQ(rendered.status, 0) << renderer.tool << ": " << rendered.output;
            const Ppm pdf = read_ppm(out);
            // Renderers round the page's pixel size their own way: compare the area both cover.
            ASSERT_LE(std::abs(int(pdf.width) - int(own.width)), 1) << entry.name << " " << renderer.tool;
            ASSERT_LE(std::abs(int(pdf.height) - int(own.height)), 1) << entry.name << " " << renderer.tool;
            const std::uint32_t width = std::min(pdf.width, own.width);
            const std::uint32_t height = std::min(pdf.height, own.height);
            double difference = 0;
            for (std::uint32_t y = 0; y < height; ++y)
                for (std::uint32_t x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        difference += std::abs(int(pdf.rgb[(std::size_t(y) * pdf.width + x) * 3 + c]) -
                                               int(own.pixels[(std::size_t(y) * own.width + x) * 4 + c]));
            const double mean = difference / (double(width) * height * 3.0);
            EXPECT_LT(mean, 6.0) << entry.name << " " << renderer.tool << ": mean difference " << mean
                                 << " of 255";
        }
    }
}

TEST_F(PdfExportFiles, ThePrintShopFileIsPdfx4WithBleedAndCropMarks) {
    if (!tools()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    for (const Exported& entry : *exported_) {
        const auto path = export_file(entry, PdfPreset::PrintShop);
        const std::string file = "'" + path.string() + "'";
        EXPECT_EQ(run_tool("qpdf --check " + file).status, 0) << entry.name;
        const auto json = run_tool("qpdf --json " + file);
        EXPECT_NE(json.output.find("\"/S\": \"/GTS_PDFX\""), std::string::npos) << entry.name;
        EXPECT_NE(json.output.find("\"/GTS_PDFXVersion\": \"u:PDF/X-4\""), std::string::npos) << entry.name;
        EXPECT_NE(json.output.find("\"/DestOutputProfile\""), std::string::npos);
        EXPECT_NE(json.output.find("/Separation"), std::string::npos)
            << "the crop marks' registration colour";

        const auto boxes = run_tool("pdfinfo -box " + file);
        double media[4]{}, trim[4]{}, bleed[4]{};
        std::istringstream lines(boxes.output);
        for (std::string line; std::getline(lines, line);) {
            double* box = line.starts_with("MediaBox:")   ? media
                          : line.starts_with("TrimBox:")  ? trim
                          : line.starts_with("BleedBox:") ? bleed
                                                          : nullptr;
            if (box)
                std::sscanf(line.c_str() + line.find(':') + 1, "%lf %lf %lf %lf", &box[0], &box[1], &box[2],
                            &box[3]);
        }
        const auto& bleed_setup = entry.document.setup.bleed;
        // Crop marks sit 21 points beyond the bleed; the bleed box holds the document's bleed.
        EXPECT_NEAR(trim[0] - bleed[0], bleed_setup.left, 0.01) << entry.name << "\n" << boxes.output;
        EXPECT_NEAR(bleed[0] - media[0], 21, 0.01) << entry.name << "\n" << boxes.output;
        EXPECT_GT(trim[2] - trim[0], 0) << entry.name;
    }
}

// A shape with a web link and one with a link to the second page.
layout::model::Document with_links(layout::model::Document document) {
    auto& items = document.pages.make_mut(0).items.make_mut();
    for (int i = 0; i < 2; ++i) {
        layout::model::Item item;
        item.id = 900000 + i;
        item.layer = document.layers.front().id;
        item.kind = layout::model::Shape{layout::model::Rectangle{}};
        item.bounds = {10.0 + 40 * i, 10, 40.0 + 40 * i, 40};
        if (i == 0) {
            item.link = layout::model::UrlLink{"https://folvane.example/menu"};
        } else {
            item.link = layout::model::PageLink{1};
        }
        items.push_back(std::move(item));
    }
    return document;
}

TEST_F(PdfExportFiles, OnlyTheScreenFileHasLiveLinks) {
    if (!tools()) GTEST_SKIP() << "qpdf is not installed";
    const Exported& sample = exported_->front();
    ASSERT_GE(sample.document.pages.size(), 2u);
    const Exported linked{"linked", with_links(sample.document), sample.composition};
    for (PdfPreset preset : {PdfPreset::Home, PdfPreset::PrintShop, PdfPreset::Screen}) {
        const auto path = export_file(linked, preset);
        const auto json = run_tool("qpdf --json '" + path.string() + "'");
        const bool screen = preset == PdfPreset::Screen;
        EXPECT_EQ(json.output.find("\"/Annots\"") != std::string::npos, screen) << static_cast<int>(preset);
        EXPECT_EQ(json.output.find("u:https://folvane.example/menu") != std::string::npos, screen);
        EXPECT_EQ(json.output.find("\"/S\": \"/GoTo\"") != std::string::npos, screen);
        EXPECT_EQ(run_tool("qpdf --check '" + path.string() + "'").status, 0);
    }
}

TEST_F(PdfExportFiles, BookmarksAreTheStyledHeadingsTrimmed) {
    if (!tools()) GTEST_SKIP() << "qpdf is not installed";
    layout::samples::NewDocumentSettings settings;
    settings.width = 595;
    settings.height = 842;
    layout::model::Document document = layout::samples::build_blank_document(settings).layout;
    // "toc-title" carries contents level 0; the heading is wrapped in a no-break and an em space.
    ASSERT_TRUE(layout::model::new_story_frame(document, layout::model::PageTarget{0}, {50, 50, 500, 400},
                                               {layout::model::new_paragraph("toc-title", "Contents"),
                                                layout::model::new_paragraph("h1", "\u00A0Chapter\u2003")},
                                               document.layers.front().id));
    Exported entry{"bookmarks", document, {}};
    entry.composition = layout::scene::export_job_context(*context_, "", entry.document);
    const auto path = export_file(entry, PdfPreset::Home);
    const auto json = run_tool("qpdf --json --json-key=outlines '" + path.string() + "'");
    ASSERT_EQ(json.status, 0) << json.output;
    auto parsed = base::json::parse(json.output);
    ASSERT_TRUE(parsed) << json.output;
    const base::json::Value* outlines = parsed->value.find("outlines");
    ASSERT_TRUE(outlines && outlines->is_array()) << json.output;
    std::vector<std::string> titles;
    for (const base::json::Value& item : outlines->items()) {
        titles.emplace_back(item.find("title")->as_string());
        EXPECT_TRUE(item.find("kids")->items().empty()) << json.output;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Contents", "Chapter"})) << json.output;
}

}  // namespace
}  // namespace shell
