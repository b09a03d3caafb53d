#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pdf_engine/engine.hpp"
#include "pdf_engine/errors.hpp"

namespace pdf_engine {

inline constexpr std::uint32_t max_bitmap_side = 16384;
inline constexpr std::uint64_t max_bitmap_pixels = 67108864;

// Pixels of a page at a resolution, scaled down evenly to stay inside the bitmap limits.
std::expected<std::pair<std::uint32_t, std::uint32_t>, PdfError> page_bitmap_size(float width, float height,
                                                                                  std::uint32_t dpi);

struct PagePicturesRequest {
    std::vector<std::uint32_t> pages;
    std::vector<std::filesystem::path> files;
    std::uint32_t dpi = 72;
    bool jpeg = false;
    bool transparent = false;
    std::uint64_t document = 0;
};

// The work of the request on the engine thread: the number of files written.
std::expected<std::uint64_t, PdfError> export_page_pictures_on_engine(PdfEngine& engine,
                                                                      const PagePicturesRequest& request,
                                                                      const std::atomic<bool>& cancel);

// Sends the request (priority 2) and waits for it.
std::expected<std::uint64_t, PdfError> export_page_pictures(Engine& engine, PagePicturesRequest request);

}  // namespace pdf_engine
