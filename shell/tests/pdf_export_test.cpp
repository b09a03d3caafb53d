// The PDF export of the carried sample and the templates, checked by outside PDF tools: the files are
// valid, their fonts are embedded subsets, their text comes back, and their pages look like the
// program's own raster of the same page.
#include "shell/pdf_export.hpp"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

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

// A pixel rectangle of the page pictures below, from (x0, y0) up to (x1, y1).
struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

template <typename Each>
void each_pixel(const Ppm& pdf, const layout::scene::PageImage& own, Area area, Each each) {
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x)
            each(&pdf.rgb[(std::size_t(y) * pdf.width + x) * 3],
                 &own.pixels[(std::size_t(y) * own.width + x) * 4]);
}

// The mean difference of the two pictures' colours over the area, 0 to 255.
double mean_difference(const Ppm& pdf, const layout::scene::PageImage& own, Area area) {
    double sum = 0;
    each_pixel(pdf, own, area, [&](const std::uint8_t* a, const std::uint8_t* b) {
        for (int k = 0; k < 3; ++k) sum += std::abs(int(a[k]) - int(b[k]));
    });
    return sum / (double(area.x1 - area.x0) * (area.y1 - area.y0) * 3.0);
}

// The same of their channels, each measured from its mean over the area in its standard deviations: the
// drawing whatever its colours, for CMYK, which every renderer brings back to RGB its own way.
double shape_difference(const Ppm& pdf, const layout::scene::PageImage& own, Area area) {
    double sum[2][3]{}, squares[2][3]{};
    const double n = double(area.x1 - area.x0) * (area.y1 - area.y0);
    each_pixel(pdf, own, area, [&](const std::uint8_t* a, const std::uint8_t* b) {
        for (int k = 0; k < 3; ++k) {
            sum[0][k] += a[k];
            sum[1][k] += b[k];
            squares[0][k] += a[k] * a[k];
            squares[1][k] += b[k] * b[k];
        }
    });
    double mean[2][3], spread[2][3];
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
            mean[i][k] = sum[i][k] / n;
            // A channel that does not change (blue's red) counts as one standard deviation of 1 of 255.
            spread[i][k] = std::sqrt(std::max(squares[i][k] / n - mean[i][k] * mean[i][k], 1.0));
        }
    double difference = 0;
    each_pixel(pdf, own, area, [&](const std::uint8_t* a, const std::uint8_t* b) {
        for (int k = 0; k < 3; ++k)
            difference += std::abs((a[k] - mean[0][k]) / spread[0][k] - (b[k] - mean[1][k]) / spread[1][k]);
    });
    return difference / (n * 3.0);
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

// The colour-glyph font of the text engine's tests with its gradient turned upright, compiled once: its
// "A" paints a red layer, a red to blue gradient from the baseline up and a half-transparent blue layer.
// (A gradient across the line looks the same flipped upside down.)
std::string color_glyph_font() {
    static const std::string path = [] {
        std::string source = pdf_engine::testing::read_file(std::string(FOLVANE_SOURCE_DIR) +
                                                            "/text_engine/tests/fonts/test_colr1.ttx");
        const std::string across =
            "<x1 value=\"600\"/>\n          <y1 value=\"0\"/>\n          <x2 "
            "value=\"0\"/>\n          <y2 value=\"600\"/>";
        const std::size_t at = source.find(across);
        if (at == std::string::npos) return std::string();
        source.replace(at, across.size(),
                       "<x1 value=\"0\"/><y1 value=\"600\"/><x2 value=\"600\"/><y2 value=\"0\"/>");
        const auto ttx = write_temp("upright_colr.ttx", source);
        const auto made = run_tool("/usr/bin/python3 -m fontTools.ttx -q -o '" + ttx.string() + ".ttf' '" +
                                   ttx.string() + "'");
        return made.status == 0 ? ttx.string() + ".ttf" : std::string();
    }();
    return path;
}

// Gradients in each preset: the file, rasterised by two other renderers, looks like the canvas's picture
// of the same page inside each painted item.
TEST_F(PdfExportFiles, GradientsLookLikeTheCanvasInEveryPreset) {
    if (!tools()) GTEST_SKIP() << "poppler-utils are not installed";
    using namespace layout::model;
    const Color blue{Process{Rgb{0, 0, 1}}};
    const Color orange{Process{Rgb{1, 0.5f, 0}}};
    const Gradient linear{GradientKind::Linear, 270, {{0, blue}, {1, orange}}};
    const Gradient radial{GradientKind::Radial, 0, {{0, orange}, {0.5f, blue}, {1, orange}}};
    struct Case {
        const char* name;
        std::function<void(Item&)> look;
    };
    const Case cases[] = {
        {"linear fill", [&](Item& item) { item.appearance.fill = linear; }},
        {"radial fill", [&](Item& item) { item.appearance.fill = radial; }},
        {"linear stroke",
         [&](Item& item) {
             item.appearance.fill = NoPaint{};
             item.appearance.stroke = Stroke{linear, 24};
         }},
        {"fill at half opacity",
         [&](Item& item) {
             item.appearance.fill = radial;
             item.appearance.opacity = 0.5f;
         }},
        {"colour-glyph text", nullptr},
    };
    // Off the page's middle, where a flipped y would still land inside the item.
    const Rect box{20, 50, 160, 180};
    const Area area{20, 50, 160, 180};
    for (const Case& c : cases) {
        layout::samples::NewDocumentSettings settings;
        settings.width = settings.height = 200;
        settings.bleed = 9;
        Document document = layout::samples::build_blank_document(settings).layout;
        layout::compose::LayoutContext* fonts = context_;
        std::optional<layout::compose::LayoutContext> glyph_fonts;
        if (c.look) {
            Item item;
            item.id = take_id(document);
            item.layer = document.layers.front().id;
            item.kind = Shape{Rectangle{}};
            item.bounds = box;
            c.look(item);
            document.pages.make_mut(0).items.make_mut().push_back(std::move(item));
        } else {
            if (color_glyph_font().empty()) {
                ADD_FAILURE() << "the colour-glyph font could not be compiled";
                continue;
            }
            Para para = new_paragraph(std::nullopt, "AA");  // a glyph 60 points wide
            para.runs.front().props->font = FontRequest{"Folvane Test Color One", 400, false, 100};
            para.runs.front().props->size = 100;
            ASSERT_TRUE(new_story_frame(document, PageTarget{0}, box, {para}, document.layers.front().id));
            text_engine::FontScanInput input;
            input.listed =
                std::vector<text_engine::ListedFace>{{color_glyph_font(), 0, std::nullopt, nullptr}};
            fonts = &glyph_fonts.emplace(text_engine::scan_fonts(std::move(input)));
        }
        const Exported entry{"gradient", document, layout::scene::export_job_context(*fonts, "", document)};
        const layout::scene::ComposedText text(entry.document, entry.composition);
        layout::scene::RasterCache cache;
        const auto own = layout::scene::render_page_image(
            layout::scene::draw_page_items(entry.document, text, 0, true), cache, 200);
        for (PdfPreset preset : {PdfPreset::Home, PdfPreset::Screen, PdfPreset::PrintShop}) {
            const std::string pdf = export_file(entry, preset).string();
            // The print shop's media box reaches past the bleed to the crop marks: cut out the trim box.
            double trim[4]{};
            const auto boxes = run_tool("pdfinfo -box '" + pdf + "'");
            double media_top = 200;
            std::istringstream lines(boxes.output);
            for (std::string line; std::getline(lines, line);) {
                double b[4]{};
                if (std::sscanf(line.c_str() + line.find(':') + 1, "%lf %lf %lf %lf", &b[0], &b[1], &b[2],
                                &b[3]) != 4)
                    continue;
                if (line.starts_with("MediaBox:")) media_top = b[3];
                if (line.starts_with("TrimBox:")) std::copy(b, b + 4, trim);
            }
            const int left = static_cast<int>(std::lround(trim[0]));
            const int top = static_cast<int>(std::lround(media_top - trim[3]));
            const auto ppm = write_temp("gradient.ppm", "").string();
            const std::string renders[][2] = {
                {"pdftoppm", "pdftoppm -r 72 -x " + std::to_string(left) + " -y " + std::to_string(top) +
                                 " -W 200 -H 200 -singlefile '" + pdf + "' '" +
                                 ppm.substr(0, ppm.size() - 4) + "'"},
                {"mutool", "mutool draw -q -r 72 -F ppm -o '" + ppm + ".full.ppm' '" + pdf +
                               "' 1 && convert '" + ppm + ".full.ppm' -crop 200x200+" + std::to_string(left) +
                               "+" + std::to_string(top) + " +repage '" + ppm + "'"},
            };
            for (const auto& [tool, command] : renders) {
                if (!tool_available(tool) || (std::string(tool) == "mutool" && !tool_available("convert")))
                    continue;
                const auto rendered = run_tool(command);
                ASSERT_EQ(rendered.status, 0) << tool << ": " << rendered.output;
                const Ppm picture = read_ppm(ppm);
                ASSERT_EQ(picture.width, 200u) << tool;
                ASSERT_EQ(picture.height, 200u) << tool;
                const std::string what = std::string(c.name) + ", preset " +
                                         std::to_string(static_cast<int>(preset)) + ", " + tool;
                if (preset == PdfPreset::PrintShop) {
                    EXPECT_LT(shape_difference(picture, own, area), 0.2) << what;
                } else {
                    EXPECT_LT(mean_difference(picture, own, area), 6.0) << what << " (of 255)";
                }
            }
        }
    }
}

}  // namespace
}  // namespace shell
