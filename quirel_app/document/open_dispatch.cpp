#include "quirel_app/document/open_dispatch.hpp"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/try.hpp"
#include "doc/document_title.hpp"
#include "doc/package_limits.hpp"
#include "doc/package_reader.hpp"
#include "doc_format/limits.hpp"
#include "layout/idml/idml_reader.hpp"
#include "quirel_app/document/bounded_read.hpp"
#include "quirel_app/document/document_session.hpp"
#include "quirel_app/document/file_kind.hpp"
#include "quirel_app/document/open_refusal.hpp"
#include "quirel_app/document/text_import.hpp"

namespace quirel_app::document {

namespace {

using Opened = std::expected<doc::DocumentSession, doc::OpenErrorKind>;

Opened open_document_file(const std::filesystem::path& path) {
    // "document.json" stays bytes until the content reader parses it as it goes.
    auto package = doc::unpack_package_file(path, doc::open_limits, doc::DocumentForm::Text);
    if (!package) return std::unexpected(log_refused_quirel_file(std::move(package.error())));
    return check_document_integrity(std::move(*package), path, doc::document_title(path));
}

Opened open_idml(const std::filesystem::path& path) {
    BASE_TRY_INTO(bytes, read_bounded_file<std::byte>(path, idml_size_limit));
    auto document = layout::idml::read_idml(std::move(*bytes));
    if (!document) return std::unexpected(log_refused_idml_file(document.error()));
    if (!doc_format::check_document(*document)) return std::unexpected(doc::OpenErrorKind::damaged());
    // Saved at its first step, yet imported: saving asks for a new document file, never writes IDML.
    return new_document_session(doc_format::document_from_layout(std::move(*document)), path,
                                doc::document_title(path), {}, true, true);
}

Opened open_text_document(const std::filesystem::path& path, layout::compose::LayoutContext* context) {
    const auto stem = file_stem(path);
    std::string name = stem ? *stem + ".qrld" : doc::document_title(path);
    BASE_TRY_INTO(document, build_text_document(path, name, context));
    return new_document_session(doc_format::document_from_layout(std::move(*document)), std::nullopt,
                                std::move(name), {}, false, false);
}

}  // namespace

std::expected<doc::DocumentSession, doc::OpenErrorKind> open_file_dispatch(
    const std::filesystem::path& path, layout::compose::LayoutContext* context) {
    const auto route = open_route(path);
    if (!route) return std::unexpected(doc::OpenErrorKind::unsupported());
    switch (*route) {
        case OpenRoute::DocumentFile:
            return open_document_file(path);
        case OpenRoute::Idml:
            return open_idml(path);
        case OpenRoute::TextDocument:
            return open_text_document(path, context);
    }
    return std::unexpected(doc::OpenErrorKind::unsupported());
}

}  // namespace quirel_app::document
