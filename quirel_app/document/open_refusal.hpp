#pragma once

#include <string>
#include <string_view>

#include "base/regular_file.hpp"
#include "doc/open_error.hpp"
#include "doc/project_file_error.hpp"
#include "layout/idml/idml_error.hpp"

namespace quirel_app::document {

// The target of the lines that record why a file was refused; they are info lines, so the default
// level leaves them out.
inline constexpr std::string_view log_target = "quirel_app::document";

// Writes one info line under `log_target`.
void log_document_info(std::string_view message);

// A document file's refusal as the user sees it; the causes that are the file's fault are logged.
doc::OpenErrorKind log_refused_quirel_file(doc::ProjectFileError error);

// Always `Damaged`, whatever the IDML reader said; its reason goes to the log.
doc::OpenErrorKind log_refused_idml_file(layout::idml::IdmlError error);

// The system's own message for a failed open or read.
std::string io_error_text(base::FileError error);

// The refusal's sentence in the interface language of this moment.
std::string open_error_text(const doc::OpenErrorKind& error);

}  // namespace quirel_app::document
