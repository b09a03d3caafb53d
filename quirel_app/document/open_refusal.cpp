#include "quirel_app/document/open_refusal.hpp"

#include "base/log.hpp"

namespace quirel_app::document {

void log_document_info(std::string_view message) {
    base::log(base::LogLevel::Info, log_target, message);
}

doc::OpenErrorKind log_refused_quirel_file(doc::ProjectFileError error) {
    doc::OpenErrorKind kind = doc::open_error_kind(error);
    if (kind.kind() == doc::OpenErrorKind::Kind::Damaged) log_document_info(doc::refusal_log_line(error));
    return kind;
}

doc::OpenErrorKind log_refused_idml_file(layout::idml::IdmlError error) {
    log_document_info(std::string("an IDML file was refused: ") +
                      std::string(layout::model::idml_error_text(error)));
    return doc::OpenErrorKind::damaged();
}

std::string io_error_text(base::FileError error) {
    return std::move(error.text);
}

std::string open_error_text(const doc::OpenErrorKind& error) {
    return error.message();
}

}  // namespace quirel_app::document
