#include "pdf_engine/errors.hpp"

#include <fmt/format.h>

namespace pdf_engine {

void pdf_export_error_text(PdfExportError kind, std::string& out) {
    switch (kind) {
        case PdfExportError::NoPages:
            out += "the document has no pages";
            return;
        case PdfExportError::TooManyPages:
            out += "the document has too many pages";
            return;
        case PdfExportError::FontNotEmbedded:
            out += "a font could not be embedded";
            return;
        case PdfExportError::NeedsCmykProfile:
            out += "PDF/X needs a CMYK output profile";
            return;
        case PdfExportError::NeedsDate:
            out += "PDF/X needs the date the file was made";
            return;
    }
    out += "unknown export error";
}

std::string to_string(PdfExportError kind) {
    std::string out;
    pdf_export_error_text(kind, out);
    return out;
}

std::string to_string(InputProblem problem) {
    switch (problem) {
        case InputProblem::PasswordProtected:
            return "it is password protected";
        case InputProblem::WrongPassword:
            return "the password is not correct";
        case InputProblem::Unreadable:
            return "it could not be read";
        case InputProblem::NotPdfOrPicture:
            return "it is neither a PDF nor a supported picture";
        case InputProblem::Damaged:
            return "it is damaged";
        case InputProblem::PictureTooLarge:
            return "the picture is too large";
        case InputProblem::DocumentTooLarge:
            return "the document is too large to convert";
        case InputProblem::HiddenLayersWouldShow:
            return "its hidden layers would show";
    }
    return "unknown problem";
}

std::string to_string(ConversionProblem problem) {
    switch (problem) {
        case ConversionProblem::UnsupportedKind:
            return "this kind of file cannot be converted";
        case ConversionProblem::DamagedOrMislabelled:
            return "the file is damaged or not what its name says";
        case ConversionProblem::TooLarge:
            return "the file is too large to convert";
    }
    return "unknown problem";
}

PdfError PdfError::batch_failed(std::uint64_t written, std::filesystem::path path, PdfError error) {
    return PdfError(
        BatchFailed{std::move(path), std::make_shared<const PdfError>(std::move(error)), written});
}

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void pdf_error_text(const PdfError& error, std::string& out) {
    using E = PdfError;
    std::visit(
        Overloaded{
            [&](const E::PasswordRequired&) { out += "the document is password protected"; },
            [&](const E::WrongPassword&) { out += "the password is not correct"; },
            [&](const E::ReadFailed& e) { out += "the file could not be read: " + e.detail; },
            [&](const E::NotPdf&) { out += "the file is not a valid PDF document"; },
            [&](const E::UnsupportedSecurity&) {
                out += "the document uses an unsupported security handler";
            },
            [&](const E::NoPages&) { out += "the document has no pages"; },
            [&](const E::NoSuchPage& e) { out += fmt::format("page {} does not exist", e.page); },
            [&](const E::NotOpen&) { out += "the document is not open"; },
            [&](const E::BitmapSizeNotAllowed&) { out += "the requested bitmap size is not allowed"; },
            [&](const E::Cancelled&) { out += "the request was cancelled"; },
            [&](const E::EngineUnavailable& e) { out += "the PDF engine is not available: " + e.detail; },
            [&](const E::EngineFailed& e) { out += "the PDF engine failed: " + e.detail; },
            [&](const E::PageChanged&) { out += "the page changed or no longer exists"; },
            [&](const E::LastPage&) { out += "a document needs at least one page"; },
            [&](const E::PagesNotApplicable&) { out += "the change does not apply to these pages"; },
            [&](const E::CropTooSmall&) { out += "the crop area is too small"; },
            [&](const E::TextNotEditable&) { out += "this text cannot be edited here"; },
            [&](const E::TextWouldMoveOthers&) {
                out += "changing this text would also move other text on the page";
            },
            [&](const E::TextOffPage&) { out += "the text would run off the page"; },
            [&](const E::RedactionWouldRasterize&) {
                out += "redacting there would turn text outside the marks into a picture";
            },
            [&](const E::PictureUnusable&) { out += "the picture could not be used"; },
            [&](const E::NoOwnMarks&) {
                out += "the document holds no watermark, header or footer from this app";
            },
            [&](const E::NoFile&) { out += "the document has no file yet"; },
            [&](const E::ReadOnly&) { out += "the file is read-only"; },
            [&](const E::WriteFailed& e) { out += "the file could not be written: " + e.detail; },
            [&](const E::WriteMismatch&) { out += "the written file does not hold the pages shown"; },
            [&](const E::SaveAsLosesPassword&) {
                out += "the document can only be saved as a new file, which would lose its password";
            },
            [&](const E::SaveAsShowsHiddenLayers&) {
                out += "the document can only be saved as a new file, which would show its hidden layers";
            },
            [&](const E::ReplaceFailed& e) {
                out += "the saved file could not take the old one's place; it is at " + e.path.string();
            },
            [&](const E::SameFile&) { out += "the file is the open document itself"; },
            [&](const E::CannotShrink&) { out += "the document cannot be made smaller"; },
            [&](const E::BatchFailed& e) {
                out += fmt::format("{} files were written, then {} failed: ", e.written, e.path.string());
                if (e.error) pdf_error_text(*e.error, out);
            },
            [&](const E::InputRejected& e) { out += e.name + ": " + to_string(e.problem); },
            [&](const E::ConversionFailed& e) {
                out += "the file could not be converted: " + to_string(e.problem);
            },
            [&](const E::NoText&) { out += "the document has no readable text"; },
            [&](const E::NoTables&) { out += "no tables were found"; },
        },
        error.kind());
}

std::string PdfError::to_string() const {
    std::string out;
    pdf_error_text(*this, out);
    return out;
}

}  // namespace pdf_engine
