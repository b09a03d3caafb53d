#include "pdf_engine/open_document.hpp"

#include <algorithm>
#include <cmath>

#include "pdf_engine/engine.hpp"
#include "pdf_engine/font_name_repair.hpp"

namespace pdf_engine {

PdfDocumentRecord::PdfDocumentRecord(PdfiumLibrary& pdfium, FpdfDocument document, std::string bytes)
    : pdfium_(&pdfium), document_(document), bytes_(std::move(bytes)) {}

PdfDocumentRecord::PdfDocumentRecord(PdfDocumentRecord&& other) noexcept
    : form_info(std::move(other.form_info)),
      form(std::exchange(other.form, nullptr)),
      info(std::move(other.info)),
      pages(std::move(other.pages)),
      loaded_pages(std::move(other.loaded_pages)),
      password(std::move(other.password)),
      permissions(other.permissions),
      security_revision(other.security_revision),
      pdfium_(other.pdfium_),
      document_(std::exchange(other.document_, nullptr)),
      bytes_(std::move(other.bytes_)) {
    other.loaded_pages.clear();
}

PdfDocumentRecord::~PdfDocumentRecord() {
    for (const auto& [index, page] : loaded_pages) pdfium_->close_page(page);
    if (form) pdfium_->exit_form_fill_environment(form);
    if (document_) pdfium_->close_document(document_);
}

AccessFlags access_flags(std::uint64_t p, std::int32_t r) {
    AccessFlags flags;
    flags.editing_restricted = (p & 8) ? false : !(r >= 3 && (p & 1024));
    flags.copying_restricted = (p & 16) == 0;
    flags.unrestricted = (p & 60) == 60 && (r < 3 || (p & 3840) == 3840);
    if ((p & 4) == 0) {
        flags.print_level = 2;
    } else {
        flags.print_level = (r >= 3 && (p & 2048) == 0) ? 1 : 0;
    }
    return flags;
}

namespace {

std::string utf16le_to_utf8(const std::vector<unsigned char>& buffer) {
    std::string out;
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        std::uint32_t c = buffer[i] | (buffer[i + 1] << 8);
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < buffer.size()) {
            const std::uint32_t low = buffer[i + 2] | (buffer[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<MetaEntry> read_info(PdfiumLibrary& pdfium, FpdfDocument document) {
    std::vector<MetaEntry> entries;
    for (const char* key :
         {"Title", "Author", "Subject", "Keywords", "Creator", "Producer", "CreationDate", "ModDate"}) {
        const unsigned long length = pdfium.meta_text(document, key, nullptr, 0);
        if (length <= 2) continue;  // absent or empty: only the terminator
        std::vector<unsigned char> buffer(length);
        pdfium.meta_text(document, key, buffer.data(), length);
        entries.push_back({key, utf16le_to_utf8(buffer)});
    }
    return entries;
}

float page_side(float value) {
    const float magnitude = std::fabs(value);
    return std::min(magnitude, 200000.0f);
}

}  // namespace

std::expected<OpenedPdf, PdfError> open_document_on_engine(PdfEngine& engine, std::string bytes,
                                                           std::optional<std::string> password) {
    PdfiumLibrary& pdfium = *engine.pdfium;
    if (bytes.empty()) return std::unexpected(PdfError::NotPdf{});
    const char* pass = password ? password->c_str() : nullptr;

    std::uint64_t permissions = 0;
    std::int32_t revision = -1;
    std::optional<PdfError> pending;
    if (FpdfDocument probe = pdfium.load_mem_document(bytes.data(), bytes.size(), pass)) {
        revision = pdfium.security_handler_revision(probe);
        permissions = pdfium.doc_permissions(probe);
        pdfium.close_document(probe);
    } else {
        pending = PdfError::EngineFailed{"the document could not be reloaded"};
    }

    if (auto repaired = repair_font_names(bytes)) bytes = std::move(*repaired);

    FpdfDocument document = pdfium.load_mem_document(bytes.data(), bytes.size(), pass);
    if (!document) {
        unsigned long code = pdfium.last_error();
        if (code < 1 || code > 6) code = 1;
        switch (code) {
            case 5:
                return std::unexpected(PdfError::UnsupportedSecurity{});
            case 4:
                if (password) return std::unexpected(PdfError::WrongPassword{});
                return std::unexpected(PdfError::PasswordRequired{});
            case 2:
                return std::unexpected(PdfError::ReadFailed{"the file could not be opened"});
            default:
                return std::unexpected(PdfError::NotPdf{});
        }
    }
    PdfDocumentRecord record(pdfium, document, std::move(bytes));

    for (int version : {2, 1}) {
        auto info = std::make_unique<FormFillInfo>();
        info->version = version;
        FpdfFormHandle form = pdfium.init_form_fill_environment(document, info.get());
        if (!form) continue;
        if (pdfium.form_type(document) == 0) {
            pdfium.exit_form_fill_environment(form);
        } else {
            record.form = form;
            record.form_info = std::move(info);
        }
        break;
    }
    record.info = read_info(pdfium, document);

    if (pending) return std::unexpected(std::move(*pending));  // the record closes the document

    const int count = pdfium.page_count(document);
    if (count < 1) return std::unexpected(PdfError::NoPages{});

    const std::uint64_t id = engine.next_document_id++;
    auto pages = std::make_shared<std::vector<PageEntry>>();
    pages->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        PageEntry entry;
        entry.identity = engine.page_identity;
        ++engine.page_identity.first;
        ++engine.page_identity.second;
        entry.index = static_cast<std::uint32_t>(i);
        FsSizeF size{};
        if (i < pdfium.page_count(document) && pdfium.page_size_by_index(document, i, &size) &&
            std::isfinite(size.width) && std::isfinite(size.height) && std::fabs(size.width) >= 1 &&
            std::fabs(size.height) >= 1) {
            entry.width = page_side(size.width);
            entry.height = page_side(size.height);
        }
        pages->push_back(entry);
    }

    const AccessFlags flags = access_flags(permissions, revision);
    OpenedPdf opened;
    for (const PageEntry& page : *pages) {
        opened.page_sizes.emplace_back(page.width, page.height);
        opened.page_identities.push_back(page.identity);
    }
    opened.encrypted = revision >= 0;
    opened.editing_restricted = flags.editing_restricted;
    opened.copying_restricted = flags.copying_restricted;
    opened.unrestricted = flags.unrestricted;
    opened.print_level = flags.print_level;
    opened.document_id = id;

    record.pages = std::move(pages);
    record.password = std::move(password);
    record.permissions = permissions;
    record.security_revision = revision;
    engine.documents.emplace(id, std::move(record));
    return opened;
}

std::expected<std::pair<std::size_t, PageEntry>, PdfError> resolve_page(const std::vector<PageEntry>& pages,
                                                                        const PageRef& page) {
    if (const auto* by_index = std::get_if<PageByIndex>(&page)) {
        if (by_index->index >= pages.size()) return std::unexpected(PdfError::NoSuchPage{by_index->index});
        return std::pair{static_cast<std::size_t>(by_index->index), pages[by_index->index]};
    }
    const PageIdentity wanted = std::get<PageByIdentity>(page).identity;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].identity.first != wanted.first) continue;
        if (pages[i].identity.second != wanted.second) break;
        return std::pair{i, pages[i]};
    }
    return std::unexpected(PdfError::PageChanged{});
}

std::expected<FpdfPage, PdfError> loaded_page(PdfiumLibrary& pdfium, PdfDocumentRecord& record,
                                              std::uint32_t index) {
    const int count = std::max(pdfium.page_count(record.document()), 0);
    if (index >= static_cast<std::uint32_t>(count)) return std::unexpected(PdfError::NoSuchPage{index});
    auto& cache = record.loaded_pages;
    const auto cached =
        std::find_if(cache.begin(), cache.end(), [&](const auto& p) { return p.first == index; });
    if (cached != cache.end()) {
        const auto entry = *cached;
        cache.erase(cached);
        cache.push_back(entry);
        return entry.second;
    }
    FpdfPage page = pdfium.load_page(record.document(), static_cast<int>(index));
    if (!page) return std::unexpected(engine_failed_error("PdfiumLibraryInternalError"));
    if (cache.size() >= max_loaded_pages) {
        pdfium.close_page(cache.front().second);
        cache.erase(cache.begin());
    }
    cache.emplace_back(index, page);
    return page;
}

}  // namespace pdf_engine
