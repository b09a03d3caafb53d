#include "shell/samples.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include <fmt/format.h>

#include "base/file_io.hpp"
#include "base/log.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "doc/package_limits.hpp"
#include "doc/package_reader.hpp"
#include "platform/data_dir.hpp"
#include "shell/app_host.hpp"
#include "texts/fill_placeholders.hpp"
#include "texts/shell_catalogue.hpp"
#include "ui/toast.hpp"

namespace shell {
namespace {

constexpr int last_number = 999;

std::unexpected<SampleError> failure(SampleError::Kind kind) {
    return std::unexpected(SampleError{kind, {}});
}

std::unexpected<SampleError> io_failure(int error_number) {
    return std::unexpected(
        SampleError{SampleError::Kind::Io, std::error_code(error_number, std::generic_category())});
}

// A path's last component as a name; none for "", "." and "..".
std::optional<std::string> last_component(std::string_view file_name) {
    std::string name = std::filesystem::path(file_name).filename().native();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

struct NameParts {
    std::string stem;
    std::optional<std::string> extension;

    std::string numbered(int n) const {
        std::string name = n < 2 ? stem : fmt::format("{} {}", stem, n);
        if (extension) name.append(".").append(*extension);
        return name;
    }
};

// As file names split: the text after the last dot, unless that dot begins the name.
NameParts split_name(const std::string& name) {
    NameParts parts;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        parts.stem = name;
    } else {
        parts.stem = name.substr(0, dot);
        parts.extension = name.substr(dot + 1);
    }
    if (!base::utf8::is_valid(parts.stem)) parts.stem = "Sample";
    if (parts.extension && !base::utf8::is_valid(*parts.extension)) parts.extension.reset();
    return parts;
}

std::expected<void, SampleError> write_all(int fd, std::span<const std::uint8_t> bytes) {
    if (auto written = base::write_all(fd, bytes); !written) return io_failure(written.error());
    return {};
}

std::expected<void, SampleError> write_file(const std::filesystem::path& path,
                                            std::span<const std::uint8_t> bytes, int flags) {
    // The folder is new, but a link at the name is still never written through.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | flags, 0666);
    if (fd < 0) return io_failure(errno);
    auto written = write_all(fd, bytes);
    ::close(fd);
    return written;
}

std::expected<std::filesystem::path, SampleError> write_single_file(const SampleEntry& entry,
                                                                    const NameParts& parts,
                                                                    const std::filesystem::path& folder) {
    for (int n = 1; n <= last_number; ++n) {
        const auto candidate = folder / parts.numbered(n);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return io_failure(errno);
        }
        auto written = write_all(fd, entry.package);
        ::close(fd);
        if (!written) return std::unexpected(written.error());
        return candidate;
    }
    return failure(SampleError::Kind::NoFreeName);
}

std::expected<std::filesystem::path, SampleError> write_folder(const SampleEntry& entry,
                                                               const NameParts& parts,
                                                               const std::string& name,
                                                               const std::filesystem::path& folder) {
    std::optional<std::filesystem::path> own;
    for (int n = 1; n <= last_number && !own; ++n) {
        const auto candidate = folder / (n < 2 ? parts.stem : fmt::format("{} {}", parts.stem, n));
        // Any failure, not only an existing folder, moves on to the next name.
        if (::mkdir(candidate.c_str(), 0777) == 0) own = candidate;
    }
    if (!own) return failure(SampleError::Kind::NoFreeName);
    for (const CompanionFile& companion : entry.companions) {
        const auto companion_name = last_component(companion.file_name);
        if (!companion_name) return failure(SampleError::Kind::NoCompanionName);
        BASE_TRY(write_file(*own / *companion_name, companion.bytes, O_TRUNC));
    }
    const auto document = *own / name;
    BASE_TRY(write_file(document, entry.package, O_TRUNC));
    return document;
}

}  // namespace

std::string SampleError::to_string() const {
    switch (kind) {
        case Kind::NoFileName:
            return "a sample needs a file name";
        case Kind::NoCompanionName:
            return "a companion needs a file name";
        case Kind::NoFreeName:
            return "no free name for the sample";
        case Kind::Io:
            return io.message();
    }
    return {};
}

std::optional<std::filesystem::path> samples_dir() {
    auto data = platform::data_dir();
    if (!data) return std::nullopt;
    return *data / "samples";
}

std::expected<std::filesystem::path, SampleError> write_sample_copy(const SampleEntry& entry,
                                                                    const std::filesystem::path& folder) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return std::unexpected(SampleError{SampleError::Kind::Io, made});
    const auto name = last_component(entry.file_name);
    if (!name) return failure(SampleError::Kind::NoFileName);
    const NameParts parts = split_name(*name);
    if (!entry.companions.empty()) return write_folder(entry, parts, *name, folder);
    return write_single_file(entry, parts, folder);
}

void copy_sample(const SampleEntry& entry, gui::WindowId target, gui::App& app) {
    const auto folder = samples_dir();
    if (!folder) return;
    auto copy = write_sample_copy(entry, *folder);
    if (!copy) {
        const std::string reason = copy.error().to_string();
        base::log(base::LogLevel::Warn, "shell::home::view",
                  fmt::format("sample {}: {}", entry.id.view(), reason));
        const auto& texts = texts::current_texts<texts::ShellCatalogue>();
        ui::show_toast(ui::Toast{texts::fill_placeholders(texts.sample_copy_failed, {{"error", reason}})},
                       app);
        return;
    }
    const auto host = app_host(app);
    if (const AppContent* content = host->content()) content->open_documents({*copy}, target, app);
}

void open_sample(std::string_view id, gui::WindowId target, gui::App& app) {
    const auto host = app_host(app);
    if (const AppContent* content = host->content()) {
        for (const SampleEntry& entry : content->samples()) {
            if (entry.id.view() == id) return copy_sample(entry, target, app);
        }
    }
    base::log(base::LogLevel::Warn, "shell::learn", fmt::format("no sample {}", id));
}

std::optional<std::vector<std::uint8_t>> sample_thumbnail(std::span<const std::uint8_t> document) {
    auto package = doc::unpack_package(std::as_bytes(document), doc::open_limits);
    if (!package) return std::nullopt;
    return std::move(package->contents.thumbnail);
}

std::optional<std::vector<std::uint8_t>> file_thumbnail(base::RegularFile document) {
    auto package = doc::unpack_package_opened(std::move(document), "the document", doc::open_limits);
    if (!package) return std::nullopt;
    return std::move(package->contents.thumbnail);
}

}  // namespace shell
