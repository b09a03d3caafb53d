// Reads an IDML file and writes what Folvane makes of it: its own IDML export and its own PDF, for the
// check that other readers place our IDML where we place the original.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "layout/compose/document_composition.hpp"
#include "layout/idml/idml_reader.hpp"
#include "layout/idml/idml_writer.hpp"
#include "pdf_engine/pdf_export.hpp"
#include "text_engine/font_collection.hpp"

namespace {

bool write_file(const char* path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: idml_convert INPUT.idml OUTPUT.idml OUTPUT.pdf\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "idml_convert: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    auto document = layout::idml::read_idml(std::move(bytes));
    if (!document) {
        std::fprintf(stderr, "idml_convert: %s: %s\n", argv[1],
                     std::string(layout::model::idml_error_text(document.error())).c_str());
        return 1;
    }
    auto idml = layout::idml::write_idml(*document);
    if (!idml || !write_file(argv[2], idml->data(), idml->size())) {
        std::fprintf(stderr, "idml_convert: cannot write %s\n", argv[2]);
        return 1;
    }
    layout::compose::LayoutContext context(text_engine::scan_system_fonts());
    const auto composition = layout::compose::compose_document(context, *document, {});
    auto pdf = pdf_engine::export_pdf(*document, composition, {});
    if (!pdf || !write_file(argv[3], pdf->data(), pdf->size())) {
        std::fprintf(stderr, "idml_convert: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
