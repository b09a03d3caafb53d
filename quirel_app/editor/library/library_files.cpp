#include "quirel_app/editor/library/library_files.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "base/file_io.hpp"
#include "base/utf8.hpp"
#include "layout/compose/heading_text.hpp"
#include "layout/model/library_listing.hpp"
#include "platform/data_dir.hpp"

namespace quirel_app::editor::library {
namespace {

namespace fs = std::filesystem;
using layout::model::kLibraryExtension;

constexpr std::size_t kMostNameChars = 80;

bool kept_character(char32_t c) {
    if (c == U' ' || c == U'(' || c == U')' || c == U'-' || c == U'.' || c == U'_') return true;
    const auto u = static_cast<UChar32>(c);
    const std::int8_t type = u_charType(u);
    return u_hasBinaryProperty(u, UCHAR_ALPHABETIC) || type == U_DECIMAL_DIGIT_NUMBER ||
           type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::string with_extension(std::string_view stem) {
    return std::string(stem) + "." + std::string(kLibraryExtension);
}

// The name without every trailing ".qrlb", so that "x.qrlb" numbers as "x 2.qrlb".
std::string_view numbered_stem(std::string_view name) {
    const std::string suffix = "." + std::string(kLibraryExtension);
    while (name.size() > suffix.size() && name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return name;
}

fs::path candidate(const fs::path& folder, std::string_view name, unsigned number) {
    if (number < 2) return folder / with_extension(name);
    return folder / with_extension(std::string(numbered_stem(name)) + " " + std::to_string(number));
}

bool taken(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<fs::path> library_folder() {
    const std::optional<fs::path> data = platform::data_dir();
    if (!data) return std::nullopt;
    return *data / "Library";
}

std::string clean_library_name(std::string_view title) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t at = 0; at < title.size() && chars < kMostNameChars; ++chars) {
        const char32_t c = base::utf8::next(title, at);
        if (kept_character(c)) {
            base::utf8::append(out, c);
        } else {
            out += '_';
        }
    }
    std::string_view name = layout::compose::trim_white_space(out);
    while (name.starts_with('.')) name.remove_prefix(1);
    return name.empty() ? std::string("Item") : std::string(name);
}

std::optional<fs::path> safe_file_name(const fs::path& folder, std::string_view title) {
    const std::string name = clean_library_name(title);
    for (unsigned number = 1; number <= kMostLibraryNumber; ++number) {
        const fs::path path = candidate(folder, name, number);
        if (!taken(path)) return path;
    }
    return std::nullopt;
}

std::optional<fs::path> write_new_library_file(const fs::path& folder, std::string_view title,
                                               std::string_view bytes) {
    std::string temp = (folder / ".library-item-XXXXXX").string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const bool written = base::write_all(fd, bytes) && base::sync_file(fd);
    ::close(fd);
    if (written) {
        // A name taken between the look and the link moves on to the next free one.
        for (unsigned tries = 0; tries <= kMostLibraryNumber; ++tries) {
            const std::optional<fs::path> target = safe_file_name(folder, title);
            if (!target) break;
            auto renamed = base::rename_without_replacing(temp, *target);
            if (renamed) {
                (void)base::sync_directory(folder);
                return target;
            }
            if (renamed.error().code.value() != EEXIST) break;
        }
    }
    ::unlink(temp.c_str());
    return std::nullopt;
}

}  // namespace quirel_app::editor::library
