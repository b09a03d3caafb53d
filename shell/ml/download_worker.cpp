#include "shell/ml/download_worker.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <expected>
#include <system_error>
#include <vector>

#include "base/file_io.hpp"
#include "base/try.hpp"
#include "manifest_client/digest.hpp"
#include "manifest_client/update_error.hpp"
#include "manifest_client/url_rule.hpp"
#include "models/model_catalogue.hpp"
#include "models/model_error.hpp"
#include "models/model_files.hpp"
#include "shell/ml/file_fetch.hpp"
#include "shell/ml/part_files.hpp"

namespace shell::ml {
namespace {

using manifest_client::UpdateError;
using models::ModelError;

constexpr std::size_t block_size = 65536;
constexpr float progress_step = 0.01f;

struct WorkItem {
    const models::Model* model;
    const models::ModelFile* file;
};

struct Cancelled {};
using Stop = std::variant<ModelError, Cancelled>;

UpdateError fail(UpdateError::Variant variant) {
    return UpdateError(std::move(variant));
}

std::string system_text(int error) {
    return std::error_code(error, std::system_category()).message();
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

std::expected<void, UpdateError> write_all(int fd, std::span<const char> bytes) {
    auto written = base::write_all(fd, std::string_view(bytes.data(), bytes.size()));
    if (!written) return std::unexpected(fail(UpdateError::FileAccess{system_text(written.error())}));
    return {};
}

// One job's run: its progress totals and the steps of each file.
class Download {
  public:
    explicit Download(ModelDownloadJob& input)
        : input_(input),
          agent_(manifest_client::new_http_agent(input.user_agent, input.allow_loopback)),
          fetcher_(agent_, block_size) {}

    std::expected<void, Stop> run() {
        if (input_.job->cancelled.load()) return std::unexpected(Cancelled{});
        BASE_TRY_INTO(items, work_list());
        std::erase_if(*items, [&](const WorkItem& item) { return present(item); });
        std::uint64_t sum = 0;
        for (const WorkItem& item : *items) sum += item.file->size;
        total_ = sum == 0 ? 1.0f : static_cast<float>(sum);

        const auto folder = part_folder(input_.models_folder);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return std::unexpected(ModelError::Io{error.message()});
        if (!std::filesystem::is_directory(folder, error)) {
            return std::unexpected(ModelError::Io{system_text(ENOTDIR)});
        }
        remove_orphaned_part_files(folder);

        for (const WorkItem& item : *items) {
            if (auto fetched = fetch_item(item); !fetched) return fetched;
        }
        report_progress(1.0f);
        return {};
    }

  private:
    std::expected<std::vector<WorkItem>, Stop> work_list() const {
        const models::Model& model = input_.model;
        const auto& catalogue = models::model_catalogue().model;
        std::vector<WorkItem> items;
        if (model.needs && !catalogue.empty()) {
            auto needed = std::ranges::find(catalogue, *model.needs, &models::Model::id);
            if (needed != catalogue.end()) {
                for (const auto* file : models::files_for_this_computer(needed->file))
                    items.push_back({&*needed, file});
            }
        }
        if (!models::available_here(model, catalogue)) {
            return std::unexpected(ModelError::NotForThisComputer{model.id});
        }
        for (const auto* file : models::files_for_this_computer(model.file)) items.push_back({&model, file});
        return items;
    }

    bool present(const WorkItem& item) const {
        return models::file_present(input_.models_folder, *item.model, *item.file);
    }

    std::expected<void, Stop> fetch_item(const WorkItem& item) {
        const auto part =
            part_file(input_.models_folder, item.model->name, item.model->version, item.file->name);
        // Another job of this run may be fetching the same file of a shared needed model.
        auto held = lock_part_file(part);
        if (input_.job->cancelled.load()) return std::unexpected(Cancelled{});
        if (present(item)) {
            done_before_ += item.file->size;
            return {};
        }
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        auto streamed = stream_to_part_file(item, part);
        if (!streamed) {
            std::filesystem::remove(part, ignored);
            const UpdateError& error = streamed.error();
            if (error.is<UpdateError::SizeMismatch>() || error.is<UpdateError::ChecksumMismatch>()) {
                return std::unexpected(ModelError::Damaged{item.file->name});
            }
            if (error.is<UpdateError::Cancelled>()) return std::unexpected(Cancelled{});
            return std::unexpected(ModelError::Download{error.to_string()});
        }
        BASE_TRY(move_into_place(item, part));
        done_before_ += item.file->size;
        return {};
    }

    std::expected<void, UpdateError> stream_to_part_file(const WorkItem& item,
                                                         const std::filesystem::path& part) {
        const std::string url = fmt::format("{}/{}/{}/{}", input_.base_url, item.model->name,
                                            item.model->version, item.file->name);
        if (!manifest_client::is_allowed_url(input_.allow_loopback, url)) {
            return std::unexpected(fail(UpdateError::NotHttps{}));
        }
        const std::uint64_t size = item.file->size;
        std::optional<UpdateError> failure;
        std::optional<FileDescriptor> out;
        crypto_hash_sha256_state digest;
        std::uint64_t received = 0;

        const auto on_status = [&](std::uint16_t status) {
            if (status != 200) {
                failure = fail(UpdateError::ServerAnswered{status});
                return BodyStep::Stop;
            }
            const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                failure = fail(UpdateError::FileAccess{system_text(errno)});
                return BodyStep::Stop;
            }
            out.emplace(fd);
            crypto_hash_sha256_init(&digest);
            return BodyStep::More;
        };
        // One read of at most a block: checked, hashed, written, reported.
        const auto on_body = [&](std::span<const char> bytes) {
            // Bytes past the catalogue's size are neither hashed nor written.
            if (bytes.size() > size - received) {
                failure = fail(UpdateError::SizeMismatch{});
                return BodyStep::Stop;
            }
            received += bytes.size();
            crypto_hash_sha256_update(&digest, reinterpret_cast<const unsigned char*>(bytes.data()),
                                      bytes.size());
            if (auto written = write_all(out->get(), bytes); !written) {
                failure = std::move(written.error());
                return BodyStep::Stop;
            }
            report_progress((static_cast<float>(done_before_) + static_cast<float>(received)) / total_);
            if (input_.job->cancelled.load()) {
                failure = fail(UpdateError::Cancelled{});
                return BodyStep::Stop;
            }
            return BodyStep::More;
        };
        auto answer = fetcher_.get(url, on_status, on_body);
        if (failure) return std::unexpected(std::move(*failure));
        if (!answer) return std::unexpected(fail(UpdateError::Network{std::move(answer.error())}));
        if (!out) return std::unexpected(fail(UpdateError::FileAccess{"the part file was not made"}));
        if (received != size) return std::unexpected(fail(UpdateError::SizeMismatch{}));
        manifest_client::Sha256 sum{};
        crypto_hash_sha256_final(&digest, sum.data());
        if (manifest_client::digest_hex(sum) != item.file->sha256)
            return std::unexpected(fail(UpdateError::ChecksumMismatch{}));
        if (auto synced = base::sync_file(out->get()); !synced)
            return std::unexpected(fail(UpdateError::FileAccess{system_text(synced.error())}));
        out->close();
        return {};
    }

    std::expected<void, Stop> move_into_place(const WorkItem& item, const std::filesystem::path& part) const {
        const auto folder = models::model_version_folder(input_.models_folder, *item.model);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return std::unexpected(ModelError::Io{error.message()});
        const auto target = folder / item.file->name;
        std::filesystem::remove(target, error);
        if (auto renamed = base::rename_file(part, target); !renamed)
            return std::unexpected(ModelError::Io{system_text(renamed.error().code.value())});
        // The rename lasts only once the folder's entry is on the disk.
        (void)base::sync_directory(folder);
        return {};
    }

    // The registry announces a change of 0.01 against its previous value only, so steps finer
    // than that are kept back here until they add up.
    void report_progress(float progress) {
        if (progress < 1.0f && progress - last_reported_ < progress_step) return;
        last_reported_ = progress;
        doc::set_job_progress(*input_.job, input_.events, progress);
    }

    ModelDownloadJob& input_;
    manifest_client::HttpAgent agent_;
    FileFetcher fetcher_;
    float total_ = 1.0f;
    std::uint64_t done_before_ = 0;
    float last_reported_ = 0.0f;
};

}  // namespace

void run_model_download(ModelDownloadJob input) {
    auto result = Download(input).run();
    DownloadOutcome outcome = DownloadDone{};
    if (!result) {
        if (const auto* error = std::get_if<ModelError>(&result.error()))
            outcome = DownloadFailed{error->to_string()};
        else
            outcome = DownloadCancelled{};
    }
    struct Status {
        std::string operator()(const DownloadDone&) const { return "done"; }
        std::string operator()(const DownloadFailed& f) const { return "failed: " + f.text; }
        std::string operator()(const DownloadCancelled&) const { return "cancelled"; }
    };
    input.job->set_status(std::visit(Status{}, outcome));
    if (std::holds_alternative<DownloadDone>(outcome)) doc::set_job_progress(*input.job, input.events, 1.0f);
    (void)input.events.try_send(input.job->id);
    (void)input.outcome.try_send(std::move(outcome));
}

}  // namespace shell::ml
