#include "quirel_app/document/document_session.hpp"

#include <string_view>
#include <utility>

#include "doc/history.hpp"
#include "doc/open_error.hpp"
#include "doc_format/read_document.hpp"
#include "quirel_app/document/open_refusal.hpp"
#include "texts/areas/undo.hpp"

namespace quirel_app::document {

doc::DocumentSession new_document_session(doc_format::DocumentState state,
                                          std::optional<std::filesystem::path> path, std::string display_name,
                                          doc_format::PackageInfo package, bool saved, bool imported) {
    doc::DocumentSession session;
    session.history = doc::new_document_history(std::move(state), &texts::UndoTexts::undo_opened);
    if (!saved) session.history.saved_step.reset();
    session.display_name = std::move(display_name);
    session.file_path = std::move(path);
    session.package = std::move(package);
    session.imported = imported;
    return session;
}

doc_format::PackageInfo package_info(const doc::PackageContents& contents) {
    return doc_format::PackageInfo{
        .created = contents.created,
        .version = contents.version,
        .min_reader = contents.min_reader,
        .newer = contents.newer,
        .extra = contents.extra,
    };
}

std::expected<doc::DocumentSession, doc::OpenErrorKind> check_document_integrity(
    doc::VerifiedPackage package, std::optional<std::filesystem::path> path, std::string display_name) {
    const doc::PackageContents& contents = package.contents;
    auto state = [&] {
        if (!package.document_text) return doc_format::read_content(contents.document, contents.chunks);
        const auto& bytes = *package.document_text;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return doc_format::read_content_text(text, contents.chunks);
    }();
    if (!state) {
        log_document_info("a quirel document does not hold together: " + doc::escape_for_log(state.error()));
        return std::unexpected(doc::OpenErrorKind::damaged());
    }
    doc_format::PackageInfo info = package_info(contents);
    // The bytes and the tree go before the session is built, so the two never stand side by side long.
    package = {};
    return new_document_session(std::move(*state), std::move(path), std::move(display_name), std::move(info),
                                true, false);
}

}  // namespace quirel_app::document
