#pragma once

#include <functional>
#include <string>

#include "pdf_engine/engine.hpp"
#include "pdf_engine/pdf_date.hpp"
#include "quirel_app/editor/export/export_request.hpp"

namespace quirel_app::editor {

// What the job needs from outside: the clock that dates an EPUB and the engine that renders pictures.
struct ExportServices {
    std::function<pdf_engine::PdfDate()> now = pdf_engine::pdf_date_now;
    pdf_engine::Engine* engine = nullptr;  // none: the process's engine
};

// "2024-03-05T09:07:02Z".
std::string epub_modified_date(const pdf_engine::PdfDate& date);

// Writes the export once, off the main thread, touching no entity.
ExportOutcome export_job(const ExportInput& input, const ExportServices& services = {});

}  // namespace quirel_app::editor
