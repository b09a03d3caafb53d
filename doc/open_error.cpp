#include "doc/open_error.hpp"

#include <fmt/format.h>

#include "texts/areas/document.hpp"
#include "texts/fill_placeholders.hpp"

namespace doc {

namespace {

template <typename T>
bool holds(const ProjectFileError& error) {
    return error.get<T>() != nullptr;
}

std::string_view kind_name(OpenErrorKind::Kind kind) {
    switch (kind) {
        case OpenErrorKind::Kind::Damaged:
            return "Damaged";
        case OpenErrorKind::Kind::Newer:
            return "Newer";
        case OpenErrorKind::Kind::OtherApp:
            return "OtherApp";
        case OpenErrorKind::Kind::Unsupported:
            return "Unsupported";
        case OpenErrorKind::Kind::TooLarge:
            return "TooLarge";
        case OpenErrorKind::Kind::Unreadable:
            return "Unreadable";
    }
    return "";
}

// The length of the UTF-8 sequence at `i`, or 0 when it is not a whole valid one.
std::size_t utf8_length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, min = 0x80, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, min = 0x800, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, min = 0x10000, code = lead & 0x07;
    else
        return 0;
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

OpenErrorKind open_error_kind(const ProjectFileError& error) {
    if (holds<ProjectFileError::TooNew>(error)) return OpenErrorKind::newer();
    if (holds<ProjectFileError::WrongFormat>(error)) return OpenErrorKind::other_app();
    if (const auto* io = error.get<ProjectFileError::Io>())
        return OpenErrorKind::unreadable(io->error.to_string());
    return OpenErrorKind::damaged();
}

std::string OpenErrorKind::message() const {
    const auto& texts = texts::current_texts<texts::DocumentTexts>();
    switch (kind_) {
        case Kind::Damaged:
            return std::string(texts.open_error_damaged);
        case Kind::Newer:
            return std::string(texts.open_error_newer);
        case Kind::OtherApp:
            return std::string(texts.open_error_other_app);
        case Kind::Unsupported:
            return std::string(texts.open_error_unsupported);
        case Kind::TooLarge:
            return std::string(texts.open_error_too_large);
        case Kind::Unreadable:
            return texts::fill_placeholders(texts.open_error_unreadable, {{"text", text_}});
    }
    return {};
}

std::string OpenErrorKind::debug_string() const {
    if (kind_ == Kind::Unreadable) return fmt::format("Unreadable({:?})", text_);
    return std::string(kind_name(kind_));
}

std::string escape_for_log(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\')
                out += "\\\\";
            else
                out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? utf8_length(text, i) : 0; length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += fmt::format("\\x{:02x}", c);
            ++i;
        }
    }
    return out;
}

std::string refusal_log_line(const ProjectFileError& error) {
    return "a quirel file was refused: " + escape_for_log(error.to_string());
}

}  // namespace doc
