#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "color_management/color_convert.hpp"
#include "layout/scene/scene.hpp"
#include "pdf_engine/pdf_content.hpp"
#include "pdf_engine/pdf_page_types.hpp"
#include "pdf_engine/picture_prepare.hpp"

namespace pdf_engine {

// 8-bit RGB pixels (3 samples each) into CMYK (4 each); false when it could not convert them.
using PictureTransform = std::function<bool(std::span<const std::uint8_t> rgb, std::span<std::uint8_t> cmyk)>;

// Colours converted for the pages of one export, on any thread.
struct ConvertedColors {
    std::mutex lock;
    std::vector<std::pair<layout::model::Color, PdfColor>> known;
};

// The state of one PDF export that the scene output fills page by page and the writer consumes.
struct ExportContext {
    bool converts_colors = false;
    color_management::ColorConverter converter;
    color_management::ContextPtr srgb;
    std::optional<PictureTransform> picture_transform;
    std::vector<std::pair<text_engine::FontHandle, std::size_t>> font_table;  // handle, font number
    // The same fonts again for glyphs that show a letter of another case (a capital's glyph for a small
    // letter in capitals and small capitals): a glyph reads as one text in a font of the file.
    std::vector<std::pair<text_engine::FontHandle, std::size_t>> shifted_font_table;
    // The glyphs of the letters a to z and A to Z by face, looked up once for the test above.
    std::vector<std::pair<const text_engine::FontFace*, std::array<std::uint16_t, 52>>> letter_glyphs;
    std::vector<FontProgram> fonts;
    std::vector<PdfImage> pictures;
    std::map<std::uint64_t, std::optional<std::size_t>> picture_map;  // picture id: index when prepared
    // (font source, face index, glyph id): index when prepared.
    std::map<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>, std::optional<std::size_t>>
        color_glyph_map;
    // Page index: output page; shared by the contexts of pages drawn on other threads.
    std::shared_ptr<const std::map<std::uint64_t, std::uint64_t>> page_map;
    bool picture_failure = false;
    // The colour converted last and what it gave: runs of text mostly repeat the colour before.
    std::optional<std::pair<layout::model::Color, PdfColor>> last_color;
    // Shared by the export's pages when set: a colour is converted once for all of them, and pages
    // drawn at once wait for that rather than each converting it again.
    std::shared_ptr<ConvertedColors> converted_colors;
};

// The export's settings with fonts and pictures of its own, numbered from 0: for drawing one page on
// any thread.
ExportContext page_context(const ExportContext& context);

// Takes a page's fonts and pictures into the export's, in their order on the page, the ones the export
// already has by their numbers there, and renumbers the page's nodes to match.
void merge_page_context(ExportContext& context, ExportContext& page, std::vector<PdfNode>& nodes);

// Appends the page content of the scene nodes in order; link areas only when `links` is set.
void emit_scene_nodes(ExportContext& context, std::vector<layout::scene::SceneNode> nodes, bool links,
                      std::vector<PdfNode>& out);

PdfColor output_color(ExportContext& context, const layout::model::Color& color);
PdfPaint pdf_paint(ExportContext& context, const layout::scene::ScenePaint& paint);

// The picture's index in the export when it could be prepared (and, when converting, made CMYK).
std::optional<std::size_t> add_pdf_picture(ExportContext& context, std::span<const std::uint8_t> bytes);

// The text of a glyph run, or its outlines when its font cannot be embedded.
void emit_glyph_text(ExportContext& context, layout::scene::GlyphRunNode run, std::vector<PdfNode>& out);

PdfPath pdf_path(const geometry::Path& path);

// A transform to the RGB-to-CMYK picture conversion: a grid of converted colours, interpolated.
std::optional<PictureTransform> make_picture_transform(const color_management::ColorConverter& converter);

}  // namespace pdf_engine
