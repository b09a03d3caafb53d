#include "layout/model/library_listing.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <algorithm>
#include <system_error>

#include "base/json_parse.hpp"
#include "base/regular_file.hpp"
#include "base/utf8.hpp"

namespace layout::model {
namespace {

bool has_library_extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && std::string_view(name).substr(dot + 1) == kLibraryExtension;
}

// The file's bytes when it is a regular file within the size limit. At most one byte past the size measured
// on the open file is read, so a file that grows meanwhile cannot make the read unbounded.
std::optional<std::vector<char>> read_item_file(const std::filesystem::path& path) {
    auto file = base::RegularFile::open(path);
    if (!file || file->size() > kMaxLibraryFileSize) return std::nullopt;
    auto bytes = file->read_all<char>(file->size());
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

std::string first_chars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count && pos < text.size(); ++i) base::utf8::next(text, pos);
    return std::string(text.substr(0, pos));
}

std::string lower_case(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

}  // namespace

std::optional<std::string> library_item_name(std::string_view json) {
    auto parsed = base::json::parse(json);
    if (!parsed || !parsed->value.is_object()) return std::nullopt;
    for (const base::json::DuplicateKey& dup : parsed->duplicates) {
        if (dup.object_path.empty() && (dup.key == "format" || dup.key == "name")) return std::nullopt;
    }
    const base::json::Value* format = parsed->value.find("format");
    const base::json::Value* name = parsed->value.find("name");
    if (format == nullptr || name == nullptr || !format->is_string() || !name->is_string())
        return std::nullopt;
    if (format->as_string() != kLibraryFormat) return std::nullopt;
    return first_chars(name->as_string(), kMaxLibraryNameChars);
}

std::optional<LibraryListing> LibraryListing::open(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    return LibraryListing(std::move(it));
}

std::optional<LibraryEntry> LibraryListing::next() {
    const std::filesystem::directory_iterator end;
    while (looks_left_ > 0 && it_ != end) {
        const std::filesystem::path path = it_->path();
        std::error_code ec;
        it_.increment(ec);
        // An entry that cannot be read ends the walk there: the iterator cannot step past it.
        if (ec) it_ = end;

        if (!has_library_extension(path.filename().string())) continue;
        --looks_left_;
        const std::optional<std::vector<char>> bytes = read_item_file(path);
        if (!bytes) continue;
        std::optional<std::string> name = library_item_name(std::string_view(bytes->data(), bytes->size()));
        if (!name) continue;
        return LibraryEntry{std::move(*name), path};
    }
    return std::nullopt;
}

std::vector<LibraryEntry> sorted_by_name(std::vector<LibraryEntry> entries) {
    std::vector<std::pair<std::string, LibraryEntry>> keyed;
    keyed.reserve(entries.size());
    for (LibraryEntry& entry : entries) keyed.emplace_back(lower_case(entry.name), std::move(entry));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.clear();
    for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
    return entries;
}

std::vector<LibraryEntry> list_library_folder(const std::filesystem::path& folder) {
    std::vector<LibraryEntry> entries;
    std::optional<LibraryListing> listing = LibraryListing::open(folder);
    if (!listing) return entries;
    while (std::optional<LibraryEntry> entry = listing->next()) entries.push_back(std::move(*entry));
    return sorted_by_name(std::move(entries));
}

}  // namespace layout::model
