#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "pdf_engine/errors.hpp"
#include "pdf_engine/font_state.hpp"
#include "pdf_engine/pdf_content.hpp"

namespace pdf_engine {

class PdfObjectWriter;

// The metrics of a font index, reading the font (and every lower index not yet read) on first use.
const FontMetrics& font_metrics(PdfResources& resources, std::size_t index);

// Writes the text object of one glyph run and records its font in the stream's usage; a run without
// glyphs, with an unusable font or a size that is not positive writes nothing.
void write_glyph_run(PdfResources& resources, std::string& content, ResourceUsage& usage,
                     const GlyphRunNode& run);
// The same inside the stream's open text object (opening one when there is none), writing only what
// differs from `state`.
void write_glyph_run(PdfResources& resources, std::string& content, ResourceUsage& usage,
                     const GlyphRunNode& run, TextState& state);
// Closes the open text object, if any.
void end_text(std::string& content, TextState& state);

// Writes the objects of every font a glyph run used, in increasing font index: the Type0 font under
// `font_numbers[index]` (reserved by the document writer), then the CIDFont, descriptor, font file
// and ToUnicode stream under numbers taken from the writer's counter.
std::expected<void, PdfExportError> embed_fonts(PdfResources& resources, PdfObjectWriter& writer,
                                                std::span<const std::int32_t> font_numbers);

// The font file cut down to the remapper's glyphs, which keep their ids; a variable font is pinned at
// the program's coordinates. None when the subsetter fails.
std::optional<std::string> subset_font(const FontProgram& font, const GlyphRemapper& remapper);

// Six capital letters naming a glyph set: FNV-1a over the original ids in first-use order.
std::string subset_tag(const GlyphRemapper& remapper);

// The ToUnicode CMap of a subset's texts.
std::string to_unicode_cmap(const FontSubset& subset);

}  // namespace pdf_engine
