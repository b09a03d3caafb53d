#include "quirel_app/editor/export/package_job.hpp"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/own_folder.hpp"
#include "base/regular_file.hpp"
#include "doc/package_contents.hpp"
#include "doc/package_writer.hpp"
#include "quirel_app/editor/export/package_fonts.hpp"
#include "quirel_app/editor/export/replace_file_safely.hpp"
#include "shell/pdf_export.hpp"
#include "texts/areas/export.hpp"

namespace quirel_app::editor::extras {

namespace {

// Created or truncated, then written: a failure midway can leave a part of the file. A link in its
// place is refused: in a folder others share, theirs could lead to any file of the user's. So is a
// pipe, opened without waiting: one nobody reads would hold the package for good, and one another
// user reads would hand them the bytes.
std::expected<void, std::string> write_plainly(int folder, const std::string& name, std::string_view bytes) {
    const int opened =
        ::openat(folder, name.c_str(),
                 O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    // A pipe nobody reads, or a socket, cannot be opened without waiting.
    if (opened < 0 && errno == ENXIO) return std::unexpected(std::string("not a regular file"));
    if (opened < 0) return std::unexpected(std::string(std::strerror(errno)));
    auto file = base::RegularFile::adopt(opened);
    if (!file) return std::unexpected(file.error().text);
    const int fd = file->release();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n == 0 ? EIO : errno;
            ::close(fd);
            return std::unexpected(std::string(std::strerror(error)));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && errno != EINTR) return std::unexpected(std::string(std::strerror(errno)));
    return {};
}

// An open folder, closed with it.
class FolderFd {
  public:
    explicit FolderFd(int fd = -1) : fd_(fd) {}
    FolderFd(FolderFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FolderFd& operator=(FolderFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FolderFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

struct PackageFolders {
    std::filesystem::path path;  // the package folder, links on the way resolved
    FolderFd package;
    FolderFd pictures;
};

// The folder as chosen (a link there of the user's own is their choice; another user's is refused),
// and its pictures folder, made when missing and never followed as a link.
std::expected<PackageFolders, std::string> open_package_folders(const std::filesystem::path& folder,
                                                                const std::string& pictures) {
    PackageFolders folders;
    auto resolved = base::resolve_own_links(folder);
    if (!resolved) return std::unexpected(resolved.error().text);
    folders.path = std::move(*resolved);
    std::error_code error;
    std::filesystem::create_directories(folders.path, error);
    if (error) return std::unexpected(error.message());
    // Opened a name at a time, so the folder checked is the one written in.
    auto opened = base::open_own_folder(folders.path);
    if (!opened) return std::unexpected(opened.error().text);
    folders.package = FolderFd(::openat(opened->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folders.package.get() < 0) return std::unexpected(std::string(std::strerror(errno)));
    if (::mkdirat(folders.package.get(), pictures.c_str(), 0777) != 0 && errno != EEXIST)
        return std::unexpected(std::string(std::strerror(errno)));
    folders.pictures = FolderFd(
        ::openat(folders.package.get(), pictures.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folders.pictures.get() < 0) return std::unexpected(std::string(std::strerror(errno)));
    return folders;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

PackageNames current_package_names() {
    const auto& texts = texts::current_texts<texts::ExportTexts>();
    return PackageNames{std::string(texts.package_pictures_folder), std::string(texts.package_picture_word),
                        std::string(texts.package_font_list_name),
                        std::string(texts.package_font_list_header)};
}

std::string package_picture_name(std::string_view word, std::size_t number, std::string_view extension) {
    return fmt::format("{}-{:03}.{}", word, number, extension);
}

PackageOutcome package_job(PackageInput input) {
    shell::PdfExportRequest request;
    request.preset = shell::PdfPreset::Home;
    auto pdf = shell::export_document_pdf(input.document, input.frames, request, input.title);
    if (!pdf) return PackageFailed{pdf.error().value_or("the PDF could not be made")};

    auto folders = open_package_folders(input.folder, input.names.pictures_folder);
    if (!folders) return PackageFailed{folders.error()};

    auto contents = doc::package_contents_from(std::move(input.content));
    if (!contents) return PackageFailed{"the document could not be written"};
    if (auto written =
            doc::write_document_package(folders->path / (input.stem + ".qrld"), *contents, {}, false);
        !written)
        return PackageFailed{written.error().to_string()};

    // Through a temporary sibling, so that a failed write keeps an earlier package's PDF.
    if (auto written = replace_file_safely(folders->path / (input.stem + ".pdf"), *pdf); !written)
        return PackageFailed{written.error()};

    std::vector<const layout::model::PictureAsset*> held;
    for (const auto& asset : input.document.assets)
        if (!asset.data->empty()) held.push_back(&asset);
    std::stable_sort(held.begin(), held.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    for (std::size_t n = 0; n < held.size(); ++n) {
        const std::string name =
            package_picture_name(input.names.picture_word, n + 1, picture_extension(*held[n]));
        if (auto written = write_plainly(folders->pictures.get(), name, as_text(*held[n]->data)); !written)
            return PackageFailed{written.error()};
    }

    const std::set<std::string> fonts = document_font_names(input.document);
    std::string list = input.names.font_list_header + "\n\n";
    for (const std::string& font : fonts) list += font + "\n";
    if (auto written = write_plainly(folders->package.get(), input.names.font_list, list); !written)
        return PackageFailed{written.error()};
    return PackageDone{std::vector<std::string>(fonts.begin(), fonts.end()), held.size()};
}

}  // namespace quirel_app::editor::extras
