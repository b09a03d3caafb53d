#include "pdf_engine/pdfium_library.hpp"

#include <dlfcn.h>

#include <cstdlib>

namespace pdf_engine {

struct PdfiumLibrary::Functions {
    void (*init_library)();
    FpdfDocument (*load_mem_document64)(const void*, std::size_t, const char*);
    unsigned long (*get_last_error)();
    int (*get_security_handler_revision)(FpdfDocument);
    unsigned long (*get_doc_permissions)(FpdfDocument);
    FpdfFormHandle (*init_form_fill_environment)(FpdfDocument, FormFillInfo*);
    int (*get_form_type)(FpdfDocument);
    void (*exit_form_fill_environment)(FpdfFormHandle);
    unsigned long (*get_meta_text)(FpdfDocument, const char*, void*, unsigned long);
    int (*get_page_count)(FpdfDocument);
    int (*get_page_size_by_index_f)(FpdfDocument, int, FsSizeF*);
    FpdfPage (*load_page)(FpdfDocument, int);
    void (*close_page)(FpdfPage);
    FpdfBitmap (*bitmap_create_ex)(int, int, int, void*, int);
    int (*bitmap_fill_rect)(FpdfBitmap, int, int, int, int, unsigned long);
    void (*render_page_bitmap)(FpdfBitmap, FpdfPage, int, int, int, int, int, int);
    void (*bitmap_destroy)(FpdfBitmap);
    void (*close_document)(FpdfDocument);
};

namespace {

std::mutex bind_lock;
bool bound = false;

template <typename F>
bool resolve(void* handle, const char* name, F& slot, std::string& missing) {
    void* symbol = ::dlsym(handle, name);
    if (!symbol) {
        missing = name;
        return false;
    }
    slot = reinterpret_cast<F>(symbol);
    return true;
}

}  // namespace

std::string PdfiumLibrary::default_path() {
    if (const char* override_path = std::getenv("FOLVANE_PDFIUM_LIBRARY")) return override_path;
    return FOLVANE_PDFIUM_LIBRARY;
}

std::expected<PdfiumLibrary*, std::string> PdfiumLibrary::bind(const std::string& path) {
    std::lock_guard guard(bind_lock);
    if (bound) return std::unexpected("PdfiumLibraryBindingsAlreadyInitialized");
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        return std::unexpected(why ? std::string(why) : "the library " + path + " could not be loaded");
    }
    static Functions functions{};
    Functions* f = &functions;
    std::string missing;
    const bool ok =
        resolve(handle, "FPDF_InitLibrary", f->init_library, missing) &&
        resolve(handle, "FPDF_LoadMemDocument64", f->load_mem_document64, missing) &&
        resolve(handle, "FPDF_GetLastError", f->get_last_error, missing) &&
        resolve(handle, "FPDF_GetSecurityHandlerRevision", f->get_security_handler_revision, missing) &&
        resolve(handle, "FPDF_GetDocPermissions", f->get_doc_permissions, missing) &&
        resolve(handle, "FPDFDOC_InitFormFillEnvironment", f->init_form_fill_environment, missing) &&
        resolve(handle, "FPDF_GetFormType", f->get_form_type, missing) &&
        resolve(handle, "FPDFDOC_ExitFormFillEnvironment", f->exit_form_fill_environment, missing) &&
        resolve(handle, "FPDF_GetMetaText", f->get_meta_text, missing) &&
        resolve(handle, "FPDF_GetPageCount", f->get_page_count, missing) &&
        resolve(handle, "FPDF_GetPageSizeByIndexF", f->get_page_size_by_index_f, missing) &&
        resolve(handle, "FPDF_LoadPage", f->load_page, missing) &&
        resolve(handle, "FPDF_ClosePage", f->close_page, missing) &&
        resolve(handle, "FPDFBitmap_CreateEx", f->bitmap_create_ex, missing) &&
        resolve(handle, "FPDFBitmap_FillRect", f->bitmap_fill_rect, missing) &&
        resolve(handle, "FPDF_RenderPageBitmap", f->render_page_bitmap, missing) &&
        resolve(handle, "FPDFBitmap_Destroy", f->bitmap_destroy, missing) &&
        resolve(handle, "FPDF_CloseDocument", f->close_document, missing);
    if (!ok) {
        functions = Functions{};
        ::dlclose(handle);
        return std::unexpected("the library lacks " + missing);
    }
    bound = true;
    // The binding lives for the rest of the process, as the engine thread does.
    static PdfiumLibrary library(f);
    return &library;
}

#define PDFIUM_CALL(expr)              \
    std::lock_guard guard(call_lock_); \
    return expr

void PdfiumLibrary::init_library() {
    PDFIUM_CALL(f_->init_library());
}
FpdfDocument PdfiumLibrary::load_mem_document(const void* data, std::size_t size, const char* password) {
    PDFIUM_CALL(f_->load_mem_document64(data, size, password));
}
unsigned long PdfiumLibrary::last_error() {
    PDFIUM_CALL(f_->get_last_error());
}
int PdfiumLibrary::security_handler_revision(FpdfDocument doc) {
    PDFIUM_CALL(f_->get_security_handler_revision(doc));
}
unsigned long PdfiumLibrary::doc_permissions(FpdfDocument doc) {
    PDFIUM_CALL(f_->get_doc_permissions(doc));
}
FpdfFormHandle PdfiumLibrary::init_form_fill_environment(FpdfDocument doc, FormFillInfo* info) {
    PDFIUM_CALL(f_->init_form_fill_environment(doc, info));
}
int PdfiumLibrary::form_type(FpdfDocument doc) {
    PDFIUM_CALL(f_->get_form_type(doc));
}
void PdfiumLibrary::exit_form_fill_environment(FpdfFormHandle form) {
    PDFIUM_CALL(f_->exit_form_fill_environment(form));
}
unsigned long PdfiumLibrary::meta_text(FpdfDocument doc, const char* tag, void* buffer,
                                       unsigned long length) {
    PDFIUM_CALL(f_->get_meta_text(doc, tag, buffer, length));
}
int PdfiumLibrary::page_count(FpdfDocument doc) {
    PDFIUM_CALL(f_->get_page_count(doc));
}
bool PdfiumLibrary::page_size_by_index(FpdfDocument doc, int index, FsSizeF* size) {
    PDFIUM_CALL(f_->get_page_size_by_index_f(doc, index, size) != 0);
}
FpdfPage PdfiumLibrary::load_page(FpdfDocument doc, int index) {
    PDFIUM_CALL(f_->load_page(doc, index));
}
void PdfiumLibrary::close_page(FpdfPage page) {
    PDFIUM_CALL(f_->close_page(page));
}
FpdfBitmap PdfiumLibrary::bitmap_create(int width, int height, int format, void* first_scan, int stride) {
    PDFIUM_CALL(f_->bitmap_create_ex(width, height, format, first_scan, stride));
}
void PdfiumLibrary::bitmap_fill_rect(FpdfBitmap bitmap, int left, int top, int width, int height,
                                     std::uint32_t color) {
    std::lock_guard guard(call_lock_);
    (void)f_->bitmap_fill_rect(bitmap, left, top, width, height, color);
}
void PdfiumLibrary::render_page_bitmap(FpdfBitmap bitmap, FpdfPage page, int x, int y, int width, int height,
                                       int rotate, int flags) {
    PDFIUM_CALL(f_->render_page_bitmap(bitmap, page, x, y, width, height, rotate, flags));
}
void PdfiumLibrary::bitmap_destroy(FpdfBitmap bitmap) {
    PDFIUM_CALL(f_->bitmap_destroy(bitmap));
}
void PdfiumLibrary::close_document(FpdfDocument doc) {
    PDFIUM_CALL(f_->close_document(doc));
}

#undef PDFIUM_CALL

}  // namespace pdf_engine
