#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace pdf_engine {

// Why writing a PDF file failed.
enum class PdfExportError : std::uint8_t {
    NoPages,
    TooManyPages,
    FontNotEmbedded,
    NeedsCmykProfile,
    NeedsDate,
};

// Appends the sentence for an export failure.
void pdf_export_error_text(PdfExportError kind, std::string& out);
std::string to_string(PdfExportError kind);

// Why one input file of a request was refused.
enum class InputProblem : std::uint8_t {
    PasswordProtected,
    WrongPassword,
    Unreadable,
    NotPdfOrPicture,
    Damaged,
    PictureTooLarge,
    DocumentTooLarge,
    HiddenLayersWouldShow,
};

enum class ConversionProblem : std::uint8_t {
    UnsupportedKind,
    DamagedOrMislabelled,
    TooLarge,
};

std::string to_string(InputProblem problem);
std::string to_string(ConversionProblem problem);

// A failure of the engine thread or one of its requests.
class PdfError {
  public:
    struct PasswordRequired {};
    struct WrongPassword {};
    struct ReadFailed {
        std::string detail;
    };
    struct NotPdf {};
    struct UnsupportedSecurity {};
    struct NoPages {};
    struct NoSuchPage {
        std::uint32_t page = 0;
    };
    struct NotOpen {};
    struct BitmapSizeNotAllowed {};
    struct Cancelled {};
    struct EngineUnavailable {
        std::string detail;
    };
    struct EngineFailed {
        std::string detail;
    };
    struct PageChanged {};
    struct LastPage {};
    struct PagesNotApplicable {};
    struct CropTooSmall {};
    struct TextNotEditable {};
    struct TextWouldMoveOthers {};
    struct TextOffPage {};
    struct RedactionWouldRasterize {};
    struct PictureUnusable {};
    struct NoOwnMarks {};
    struct NoFile {};
    struct ReadOnly {};
    struct WriteFailed {
        std::string detail;
    };
    struct WriteMismatch {};
    struct SaveAsLosesPassword {};
    struct SaveAsShowsHiddenLayers {};
    struct ReplaceFailed {
        std::filesystem::path path;
    };
    struct SameFile {};
    struct CannotShrink {};
    struct BatchFailed {
        std::filesystem::path path;
        std::shared_ptr<const PdfError> error;
        std::uint64_t written = 0;
    };
    struct InputRejected {
        std::string name;
        InputProblem problem{};
    };
    struct ConversionFailed {
        ConversionProblem problem{};
    };
    struct NoText {};
    struct NoTables {};

    using Kind =
        std::variant<PasswordRequired, WrongPassword, ReadFailed, NotPdf, UnsupportedSecurity, NoPages,
                     NoSuchPage, NotOpen, BitmapSizeNotAllowed, Cancelled, EngineUnavailable, EngineFailed,
                     PageChanged, LastPage, PagesNotApplicable, CropTooSmall, TextNotEditable,
                     TextWouldMoveOthers, TextOffPage, RedactionWouldRasterize, PictureUnusable, NoOwnMarks,
                     NoFile, ReadOnly, WriteFailed, WriteMismatch, SaveAsLosesPassword,
                     SaveAsShowsHiddenLayers, ReplaceFailed, SameFile, CannotShrink, BatchFailed,
                     InputRejected, ConversionFailed, NoText, NoTables>;

    template <typename K, typename V = Kind>
    struct KindTrait;
    template <typename K, typename... A>
    struct KindTrait<K, std::variant<A...>> : std::bool_constant<(std::is_same_v<K, A> || ...)> {};
    template <typename K>
    static constexpr bool is_kind = KindTrait<K>::value;

    template <typename K>
    requires is_kind<std::decay_t<K>> PdfError(K kind) : kind_(std::move(kind)) {}

    static PdfError batch_failed(std::uint64_t written, std::filesystem::path path, PdfError error);

    const Kind& kind() const { return kind_; }
    template <typename K>
    bool is() const {
        return std::holds_alternative<K>(kind_);
    }
    template <typename K>
    const K* get() const {
        return std::get_if<K>(&kind_);
    }

    std::string to_string() const;

  private:
    Kind kind_;
};

// Appends the display form of an engine failure.
void pdf_error_text(const PdfError& error, std::string& out);

}  // namespace pdf_engine
