#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf_engine/pdf_file.hpp"

namespace pdf_engine {

// The page dictionaries of a PDF in page order, and the page each page object is, by its number.
struct PdfPages {
    std::vector<Dict> pages;
    std::unordered_map<std::uint32_t, std::size_t> index_of;
};

// The pages of the catalogue's page tree; none when the file has no catalogue or page tree.
std::optional<PdfPages> pdf_pages(const PdfFile& file);

// The decoded data of the stream an indirect reference leads to.
std::optional<std::string> stream_contents(const PdfFile& file, const Object& reference);

// The name a dictionary's entry holds; none when it holds none.
std::optional<std::string> pdf_name(const Dict& dict, std::string_view key);

// UTF-16 big-endian bytes as UTF-8, a lone surrogate left out.
std::string pdf_utf16_text(std::string_view bytes);

}  // namespace pdf_engine
