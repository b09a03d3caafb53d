#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>

#include "base/channel.hpp"
#include "pdf_engine/errors.hpp"
#include "pdf_engine/open_document.hpp"
#include "pdf_engine/pdfium_library.hpp"
#include "pdf_engine/reply_slot.hpp"

namespace pdf_engine {

// The state owned by the engine thread.
struct PdfEngine {
    PdfiumLibrary* pdfium = nullptr;
    std::unordered_map<std::uint64_t, PdfDocumentRecord> documents;
    std::uint64_t next_document_id = 1;
    std::pair<std::uint64_t, std::uint64_t> page_identity{1, 1};
};

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// One queued job; the job sends its own reply.
struct EngineRequest {
    CancelFlag cancel;
    // Called on the engine thread with the engine state and the request's cancel flag.
    std::move_only_function<void(PdfEngine&, const std::atomic<bool>&)> job;
    std::uint64_t sequence = 0;
    std::uint8_t priority = 0;

    bool cancelled() const { return cancel && cancel->load(); }
};

inline constexpr std::uint8_t priority_open_close = 0;
inline constexpr std::uint8_t priority_page_pictures = 2;

// A reply still to come. Waiting ends with the reply, or "the request was cancelled" when the job was
// dropped unrun; the request's cancel flag is set once the wait ends.
template <typename T>
class PendingReply {
  public:
    using Result = std::expected<T, PdfError>;

    explicit PendingReply(PdfError failed) : ready_(std::unexpected(std::move(failed))) {}
    PendingReply(typename ReplySlot<Result>::Receiver receiver, CancelFlag cancel)
        : receiver_(std::move(receiver)), cancel_(std::move(cancel)) {}
    PendingReply(PendingReply&&) noexcept = default;
    ~PendingReply() {
        if (cancel_) cancel_->store(true);
    }

    Result wait() {
        if (ready_) return std::move(*ready_);
        auto value = receiver_->wait();
        cancel_->store(true);
        if (!value) return std::unexpected(PdfError::Cancelled{});
        return std::move(*value);
    }
    // Asks a running job to stop early.
    void cancel() {
        if (cancel_) cancel_->store(true);
    }

  private:
    std::optional<Result> ready_;
    std::optional<typename ReplySlot<Result>::Receiver> receiver_;
    CancelFlag cancel_;
};

// The engine thread "pdf-engine": started on the first request, it makes every PDFium call and serves
// requests by priority class, then in submission order.
class Engine {
  public:
    explicit Engine(std::string library_path) : library_path_(std::move(library_path)) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The process-wide engine, bound to the bundled PDFium library.
    static Engine& process();

    // Queues a job (PdfEngine&, const std::atomic<bool>& cancel) -> std::expected<T, PdfError>.
    template <typename T, typename F>
    PendingReply<T> submit(std::uint8_t priority, F job) {
        using Result = std::expected<T, PdfError>;
        if (auto error = start()) return PendingReply<T>(std::move(*error));
        auto [sender, receiver] = ReplySlot<Result>::make();
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        EngineRequest request;
        request.cancel = cancel;
        request.priority = priority;
        request.sequence = counter_->fetch_add(1);
        request.job = [job = std::move(job), sender = std::move(sender)](
                          PdfEngine& engine, const std::atomic<bool>& cancel) mutable {
            sender.send(job(engine, cancel));
        };
        (void)requests_->send(std::move(request));
        return PendingReply<T>(std::move(receiver), std::move(cancel));
    }

    // The start error, when the engine could not start.
    std::optional<PdfError> start();

  private:
    std::string library_path_;
    std::once_flag started_;
    std::optional<PdfError> start_error_;
    std::optional<base::mpsc::Sender<EngineRequest>> requests_;
    std::shared_ptr<std::atomic<std::uint64_t>> counter_;
};

PdfError engine_failed_error(std::string_view binding_failure);

// The requests of the engine, sent to the given engine and waited for.
std::expected<OpenedPdf, PdfError> open_pdf_document(Engine& engine, std::string bytes,
                                                     std::optional<std::string> password = std::nullopt);
std::expected<void, PdfError> close_pdf_document(Engine& engine, std::uint64_t document);
// Queues the close without waiting: a dropped reply does not stop the engine from closing.
PendingReply<void> submit_close_pdf_document(Engine& engine, std::uint64_t document);

}  // namespace pdf_engine
