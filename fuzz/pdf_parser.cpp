// Reads any bytes as a PDF file with the engine's own parser: objects at the start, the
// cross-reference chain, every listed object (within a bound), and the font-name repair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pdf_engine/font_name_repair.hpp"
#include "pdf_engine/objects.hpp"
#include "pdf_engine/pdf_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    pdf_engine::Lexer lexer{bytes, 0};
    for (int i = 0; i < 64 && !lexer.at_end(); ++i) {
        const std::uint64_t before = lexer.pos;
        const auto item = pdf_engine::parse_object(lexer, 0);
        if (!item) break;
        if (item->span.start < before || item->span.end > size || lexer.pos != item->span.end) std::abort();
    }

    if (const auto file = pdf_engine::open_pdf(bytes)) {
        std::size_t loaded = 0;
        for (const auto& [number, entry] : file->xref) {
            if (++loaded > 2000) break;
            const std::uint16_t generation = std::holds_alternative<pdf_engine::InFile>(entry)
                                                 ? std::get<pdf_engine::InFile>(entry).generation
                                                 : 0;
            if (const auto object = pdf_engine::load_object(*file, number, generation)) {
                if (object->parsed_item.span.end > object->source_bytes().size()) std::abort();
            }
        }
    }

    if (const auto repaired = pdf_engine::repair_font_names(bytes)) {
        if (!std::string_view(*repaired).starts_with(bytes)) std::abort();
    }
    return 0;
}
