#include "quirel_app/editor/tasks/print_copy.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/file_io.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "platform/private_folder.hpp"
#include "quirel_app/editor/tasks/remove_tree.hpp"
#include "shell/pdf_export.hpp"
#include "shell/search_match.hpp"

namespace quirel_app::editor::tasks {
namespace {

constexpr std::size_t safe_name_chars = 80;

std::string error_text(int error) {
    return std::strerror(error);
}

// An open folder, closed when it goes.
struct Folder {
    int fd = -1;
    explicit Folder(const std::filesystem::path& path)
        : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}
    ~Folder() {
        if (fd >= 0) ::close(fd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

// The copy in the new folder `name` of the open print-copies folder; the folder goes again on failure.
std::expected<void, std::string> write_copy(int copies_fd, const std::string& name, const std::string& file,
                                            std::string_view pdf) {
    const std::string relative = name + "/" + file;
    const int fd =
        ::openat(copies_fd, relative.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::expected<void, int> written = fd < 0 ? std::unexpected(errno) : base::write_all(fd, pdf);
    if (fd >= 0 && ::close(fd) != 0 && written) written = std::unexpected(errno);
    if (written) return {};
    (void)remove_tree_at(copies_fd, name.c_str());
    return std::unexpected(error_text(written.error()));
}

}  // namespace

PrintCopyNames print_copy_names() {
    static std::atomic<std::uint64_t> counter{0};
    return PrintCopyNames{
        [] {
            const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
            return static_cast<std::uint64_t>(std::max<std::int64_t>(
                0, std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count()));
        },
        [] { return counter.fetch_add(1); }, static_cast<long>(::getpid())};
}

std::string print_copy_safe_name(std::string_view stem) {
    std::string name;
    std::size_t chars = 0;
    bool blank = true;
    for (const char32_t c : base::utf8::CodePoints(stem)) {
        if (chars++ == safe_name_chars) break;
        if (c == '-' || c == ' ' || shell::is_alphanumeric(c)) {
            base::utf8::append(name, c);
        } else {
            name += '_';
        }
        blank = blank && c == ' ';
    }
    return blank ? std::string("print") : name;
}

std::expected<std::filesystem::path, std::string> print_copies_folder() {
    auto base = platform::private_temp_dir();
    if (!base) return std::unexpected(std::string(no_place_for_print_copy));
    auto copies = platform::ensure_private_folder(*base / print_copies_name);
    if (!copies) return std::unexpected(std::string(no_place_for_print_copy));
    return *copies;
}

void clean_print_copies(const std::filesystem::path& copies, std::chrono::system_clock::time_point now) {
    Folder folder(copies);
    if (folder.fd < 0) return;
    const int listing_fd = ::dup(folder.fd);
    if (listing_fd < 0) return;
    DIR* dir = ::fdopendir(listing_fd);
    if (dir == nullptr) {
        ::close(listing_fd);
        return;
    }
    const auto oldest = now - print_copy_lifetime;
    std::vector<std::string> expired;
    std::size_t looked_at = 0;
    while (looked_at < cleaned_entries_limit) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        struct stat info {};
        if (::fstatat(folder.fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        ++looked_at;
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        if (modified < oldest) expired.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const auto& name : expired) (void)remove_tree_at(folder.fd, name.c_str());
}

PrintCopyResult store_print_copy(std::string_view pdf, std::string_view stem, const PrintCopyNames& names) {
    BASE_TRY_INTO(copies, print_copies_folder());
    clean_print_copies(*copies, std::chrono::system_clock::now());
    const std::string file = print_copy_safe_name(stem) + ".pdf";
    Folder folder(*copies);
    if (folder.fd < 0) return std::unexpected(std::string(no_place_for_print_copy));
    const std::string prefix =
        std::to_string(names.process_id) + "-" + std::to_string(names.nanoseconds()) + "-";
    for (std::size_t attempt = 0; attempt < print_copy_attempts; ++attempt) {
        const std::string name = prefix + std::to_string(names.counter());
        if (::mkdirat(folder.fd, name.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return std::unexpected(error_text(errno));
        }
        BASE_TRY(write_copy(folder.fd, name, file, pdf));
        return *copies / name / file;
    }
    return std::unexpected(std::string(no_place_for_print_copy));
}

PrintCopyResult print_copy_job(const PrintCopyInputs& inputs, const PrintCopyNames& names) {
    shell::PdfExportRequest request;
    request.preset = shell::PdfPreset::Home;
    auto pdf = shell::export_document_pdf(inputs.document, inputs.composition, request, inputs.stem + ".pdf");
    // A home PDF needs no print profile, so a failure always has its text.
    if (!pdf) return std::unexpected(pdf.error().value_or(std::string("the PDF could not be made")));
    return store_print_copy(*pdf, inputs.stem, names);
}

void discard_print_copy(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    if (folder.empty() || folder == path.root_path()) return;
    auto copies = print_copies_folder();
    if (!copies || folder.parent_path() != *copies) return;
    Folder parent(*copies);
    if (parent.fd < 0) return;
    (void)remove_tree_at(parent.fd, folder.filename().c_str());
}

}  // namespace quirel_app::editor::tasks
