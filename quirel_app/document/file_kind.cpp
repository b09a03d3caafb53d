#include "quirel_app/document/file_kind.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "doc/document_title.hpp"

namespace quirel_app::document {

namespace {

constexpr std::uint64_t mib = 1048576;

constexpr std::array<std::pair<std::string_view, TextKind>, 10> text_kinds{{
    {"txt", TextKind::Plain},
    {"htm", TextKind::Html},
    {"html", TextKind::Html},
    {"rtf", TextKind::Rtf},
    {"rtfd", TextKind::RtfPackage},
    {"md", TextKind::Markdown},
    {"markdown", TextKind::Markdown},
    {"docx", TextKind::Docx},
    {"odt", TextKind::Odt},
    {"webarchive", TextKind::WebArchive},
}};

// The position of the dot that starts the extension, or npos.
std::size_t extension_dot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

std::optional<TextKind> kind_of(std::string_view extension) {
    for (const auto& [name, kind] : text_kinds)
        if (name == extension) return kind;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> lower_extension(const std::filesystem::path& path) {
    const auto name = doc::path_file_name(path);
    if (!name) return std::nullopt;
    const std::size_t dot = extension_dot(*name);
    if (dot == std::string_view::npos) return std::nullopt;
    std::string extension = name->substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

std::optional<std::string> file_stem(const std::filesystem::path& path) {
    auto name = doc::path_file_name(path);
    if (!name) return std::nullopt;
    const std::size_t dot = extension_dot(*name);
    if (dot != std::string_view::npos) name->resize(dot);
    return name;
}

std::vector<std::string> openable_extensions() {
    std::vector<std::string> extensions{"qrld", "idml"};
    for (const auto& [name, kind] : text_kinds) extensions.emplace_back(name);
    return extensions;
}

std::optional<OpenRoute> open_route(const std::filesystem::path& path) {
    const auto extension = lower_extension(path);
    if (!extension) return std::nullopt;
    if (*extension == "qrld") return OpenRoute::DocumentFile;
    if (*extension == "idml") return OpenRoute::Idml;
    if (kind_of(*extension)) return OpenRoute::TextDocument;
    return std::nullopt;
}

std::optional<TextKind> text_kind(const std::filesystem::path& path) {
    const auto extension = lower_extension(path);
    return extension ? kind_of(*extension) : std::nullopt;
}

std::uint64_t text_size_limit(TextKind kind) {
    switch (kind) {
        case TextKind::Docx:
        case TextKind::Odt:
            return 200 * mib;
        case TextKind::WebArchive:
            return 128 * mib;
        default:
            return 64 * mib;
    }
}

}  // namespace quirel_app::document
