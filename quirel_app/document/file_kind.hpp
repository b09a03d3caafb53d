#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quirel_app::document {

// The text after the last "." of the path's file name, as text and in lower case; none for a name
// without a dot, one whose only dot is its first character, or a path without a file name.
std::optional<std::string> lower_extension(const std::filesystem::path& path);

// The file name without its last extension; none when there is no file name or nothing before the dot.
std::optional<std::string> file_stem(const std::filesystem::path& path);

enum class OpenRoute : std::uint8_t { DocumentFile, Idml, TextDocument };

// The extensions of the files Open takes, in lower case.
std::vector<std::string> openable_extensions();

// Decided by the extension alone; none for every other file, pictures included.
std::optional<OpenRoute> open_route(const std::filesystem::path& path);

enum class TextKind : std::uint8_t { Plain, Html, Rtf, RtfPackage, Markdown, Docx, Odt, WebArchive };

std::optional<TextKind> text_kind(const std::filesystem::path& path);

// The largest file of the kind that is read (for an RTF package, of its "TXT.rtf").
std::uint64_t text_size_limit(TextKind kind);

}  // namespace quirel_app::document
