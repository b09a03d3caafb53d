#include "pdf_engine/page_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/try.hpp"
#include "pdf_engine/file_replace.hpp"
#include "pdf_engine/picture_encode.hpp"

namespace pdf_engine {

std::expected<std::pair<std::uint32_t, std::uint32_t>, PdfError> page_bitmap_size(float width, float height,
                                                                                  std::uint32_t dpi) {
    const float scale = static_cast<float>(std::clamp<std::uint32_t>(dpi, 36, 1200)) / 72.0f;
    const float w = std::max(width * scale, 1.0f);
    const float h = std::max(height * scale, 1.0f);
    float factor = 1.0f;
    for (float candidate : {16384.0f / w, 16384.0f / h, std::sqrt(67108864.0f / (w * h))}) {
        if (!std::isnan(candidate)) factor = std::min(factor, candidate);
    }
    auto side = [](float value) -> std::uint32_t {
        const float rounded = std::max(std::round(value), 1.0f);
        if (!(rounded < 4294967296.0f)) return std::numeric_limits<std::uint32_t>::max();
        return static_cast<std::uint32_t>(rounded);
    };
    const std::uint32_t pw = side(w * factor), ph = side(h * factor);
    if (pw == 0 || ph == 0 || pw > max_bitmap_side || ph > max_bitmap_side ||
        std::uint64_t{pw} * ph > max_bitmap_pixels) {
        return std::unexpected(PdfError::BitmapSizeNotAllowed{});
    }
    return std::pair{pw, ph};
}

namespace {

std::expected<void, PdfError> render_one(PdfEngine& engine, const PagePicturesRequest& request,
                                         std::uint32_t page, const PageEntry& entry,
                                         const std::filesystem::path& file) {
    BASE_TRY_INTO(size, page_bitmap_size(entry.width, entry.height, request.dpi));
    const auto [width, height] = *size;
    const auto found = engine.documents.find(request.document);
    if (found == engine.documents.end()) return std::unexpected(PdfError::NotOpen{});
    PdfDocumentRecord& record = found->second;
    BASE_TRY_INTO(resolved, resolve_page(*record.pages, PageByIndex{page}));
    BASE_TRY_INTO(loaded, loaded_page(*engine.pdfium, record, resolved->second.index));

    PdfiumLibrary& pdfium = *engine.pdfium;
    std::string pixels(std::size_t{width} * height * 4, '\0');
    FpdfBitmap bitmap = pdfium.bitmap_create(static_cast<int>(width), static_cast<int>(height),
                                             fpdf_bitmap_bgra, pixels.data(), static_cast<int>(width * 4));
    if (!bitmap) return std::unexpected(engine_failed_error("PdfiumLibraryInternalError"));
    const bool transparent = request.transparent && !request.jpeg;
    pdfium.bitmap_fill_rect(bitmap, 0, 0, static_cast<int>(width), static_cast<int>(height),
                            transparent ? 0x00FFFFFFu : 0xFFFFFFFFu);
    pdfium.render_page_bitmap(bitmap, *loaded, 0, 0, static_cast<int>(width), static_cast<int>(height), 0, 0);
    pdfium.bitmap_destroy(bitmap);

    const std::size_t count = std::size_t{width} * height;
    std::expected<std::string, std::string> encoded;
    if (transparent) {
        for (std::size_t i = 0; i < count; ++i) std::swap(pixels[i * 4], pixels[i * 4 + 2]);
        encoded = encode_rgba_png(pixels, width, height);
    } else {
        std::string rgb(count * 3, '\0');
        for (std::size_t i = 0; i < count; ++i) {
            rgb[i * 3] = pixels[i * 4 + 2];
            rgb[i * 3 + 1] = pixels[i * 4 + 1];
            rgb[i * 3 + 2] = pixels[i * 4];
        }
        std::string().swap(pixels);
        encoded = request.jpeg ? encode_rgb_jpeg(rgb, width, height, 90) : encode_rgb_png(rgb, width, height);
    }
    if (!encoded) return std::unexpected(PdfError::WriteFailed{encoded.error()});
    return write_file_replacing(file, *encoded);
}

}  // namespace

std::expected<std::uint64_t, PdfError> export_page_pictures_on_engine(PdfEngine& engine,
                                                                      const PagePicturesRequest& request,
                                                                      const std::atomic<bool>& cancel) {
    const auto found = engine.documents.find(request.document);
    if (found == engine.documents.end()) return std::unexpected(PdfError::NotOpen{});
    if (request.pages.empty()) return 0;
    const auto pages = found->second.pages;
    std::vector<PageEntry> entries;
    for (std::uint32_t page : request.pages) {
        if (page >= pages->size()) return std::unexpected(PdfError::NoSuchPage{page});
        entries.push_back((*pages)[page]);
    }
    std::uint64_t written = 0;
    const std::size_t pairs = std::min(request.pages.size(), request.files.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        if (cancel.load()) return std::unexpected(PdfError::Cancelled{});
        auto done = render_one(engine, request, request.pages[i], entries[i], request.files[i]);
        if (!done)
            return std::unexpected(
                PdfError::batch_failed(written, request.files[i], std::move(done.error())));
        ++written;
    }
    return written;
}

std::expected<std::uint64_t, PdfError> export_page_pictures(Engine& engine, PagePicturesRequest request) {
    return engine
        .submit<std::uint64_t>(
            priority_page_pictures,
            [request = std::move(request)](PdfEngine& state, const std::atomic<bool>& cancel) {
                return export_page_pictures_on_engine(state, request, cancel);
            })
        .wait();
}

}  // namespace pdf_engine
