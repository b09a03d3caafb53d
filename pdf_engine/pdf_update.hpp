#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pdf_engine/objects.hpp"
#include "pdf_engine/pdf_file.hpp"

namespace pdf_engine {

using ObjectId = std::pair<std::uint32_t, std::uint16_t>;

// Changed objects to append to a file as an incremental update.
struct PdfUpdate {
    const PdfFile* file = nullptr;
    std::map<ObjectId, std::string> changed;  // bodies, between the header line and "endobj"
    std::uint32_t next_number = 1;

    explicit PdfUpdate(const PdfFile& source)
        : file(&source), next_number(source.size == 0 ? 1 : source.size) {}
};

struct UpdatedPdf {
    std::string bytes;
    std::map<ObjectId, std::uint64_t> offsets;
};

void set_object(PdfUpdate& update, std::uint32_t number, std::uint16_t generation, std::string body);
std::string rewrite_dict_entry(std::string_view source, const Dict& dict, std::string_view key,
                               std::optional<std::string_view> value);
std::string write_name(std::string_view bytes);
std::string concat_bytes(std::string_view a, std::string_view b);
std::optional<UpdatedPdf> write_update(const PdfUpdate& update);

}  // namespace pdf_engine
