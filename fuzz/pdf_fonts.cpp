// The PDF writer's readers of font files and pictures: the first byte picks the road, the rest is the
// file. A font is measured, shows a few of its glyphs and is embedded as a subset.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pdf_engine/font_cff.hpp"
#include "pdf_engine/font_embed.hpp"
#include "pdf_engine/font_tables.hpp"
#include "pdf_engine/pdf_object_writer.hpp"
#include "pdf_engine/pdf_page_types.hpp"
#include "pdf_engine/picture_prepare.hpp"
#include "text_engine/font_bytes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    if (data[0] % 2 == 1) {
        (void)pdf_engine::image_dimensions(file);
        (void)pdf_engine::prepare_pdf_image(file, data[0] % 4 == 1);
        return 0;
    }
    (void)pdf_engine::postscript_name(file);
    (void)pdf_engine::cff_glyph_cids(file);

    std::vector<pdf_engine::FontProgram> fonts{
        {text_engine::font_bytes_from_memory({file.begin(), file.end()}), data[0] / 2u % 2u, {}}};
    pdf_engine::PdfResources resources;
    resources.fonts = &fonts;
    pdf_engine::GlyphRunNode run;
    run.size = 12;
    run.color = pdf_engine::GrayColor{0};
    for (std::size_t i = 0; i + 1 < file.size() && i < 16; i += 2)
        run.add_glyph(static_cast<std::uint16_t>(file[i] << 8 | file[i + 1]), static_cast<float>(i), 0, "a");
    std::string content;
    pdf_engine::ResourceUsage usage;
    pdf_engine::write_glyph_run(resources, content, usage, run);
    pdf_engine::PdfObjectWriter writer;
    writer.start_numbers(2);
    const std::int32_t numbers[] = {1};
    (void)pdf_engine::embed_fonts(resources, writer, numbers);
    return 0;
}
