#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <mutex>
#include <string>

namespace pdf_engine {

// Opaque PDFium handles.
using FpdfDocument = void*;
using FpdfPage = void*;
using FpdfBitmap = void*;
using FpdfFormHandle = void*;

struct FsSizeF {
    float width;
    float height;
};

// The form-fill information record: a version and callbacks, all left empty; room is kept for every
// callback a version 2 record may carry.
struct FormFillInfo {
    int version = 2;
    void* callbacks[64] = {};
};

// The PDFium functions the engine calls, bound from the shared library. Every call goes through one
// process-wide lock, so no two PDFium calls ever overlap.
class PdfiumLibrary {
  public:
    // Binds the library once per process; a second binding fails with
    // "PdfiumLibraryBindingsAlreadyInitialized".
    static std::expected<PdfiumLibrary*, std::string> bind(const std::string& path);
    static std::string default_path();

    void init_library();
    FpdfDocument load_mem_document(const void* data, std::size_t size, const char* password);
    unsigned long last_error();
    int security_handler_revision(FpdfDocument doc);
    unsigned long doc_permissions(FpdfDocument doc);
    FpdfFormHandle init_form_fill_environment(FpdfDocument doc, FormFillInfo* info);
    int form_type(FpdfDocument doc);
    void exit_form_fill_environment(FpdfFormHandle form);
    unsigned long meta_text(FpdfDocument doc, const char* tag, void* buffer, unsigned long length);
    int page_count(FpdfDocument doc);
    bool page_size_by_index(FpdfDocument doc, int index, FsSizeF* size);
    FpdfPage load_page(FpdfDocument doc, int index);
    void close_page(FpdfPage page);
    FpdfBitmap bitmap_create(int width, int height, int format, void* first_scan, int stride);
    void bitmap_fill_rect(FpdfBitmap bitmap, int left, int top, int width, int height, std::uint32_t color);
    void render_page_bitmap(FpdfBitmap bitmap, FpdfPage page, int x, int y, int width, int height, int rotate,
                            int flags);
    void bitmap_destroy(FpdfBitmap bitmap);
    void close_document(FpdfDocument doc);

    struct Functions;

  private:
    explicit PdfiumLibrary(const Functions* functions) : f_(functions) {}
    const Functions* f_;
    std::mutex call_lock_;
};

inline constexpr int fpdf_bitmap_bgra = 4;

}  // namespace pdf_engine
