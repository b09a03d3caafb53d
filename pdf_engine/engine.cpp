#include "pdf_engine/engine.hpp"

#include <pthread.h>

#include <cstring>
#include <queue>
#include <vector>

namespace pdf_engine {

namespace {

constexpr std::size_t engine_stack_bytes = 16777216;

using StartReport = std::optional<std::string>;  // an error text, or nothing on success

struct ThreadStart {
    std::string library_path;
    base::mpsc::Receiver<EngineRequest> requests;
    base::mpsc::Sender<StartReport> report;
};

struct LaterFirst {
    bool operator()(const EngineRequest& a, const EngineRequest& b) const {
        return std::pair(a.priority, a.sequence) > std::pair(b.priority, b.sequence);
    }
};

void engine_main(ThreadStart start) {
    auto bound = PdfiumLibrary::bind(start.library_path);
    if (!bound) {
        (void)start.report.send(StartReport(bound.error()));
        return;
    }
    (*bound)->init_library();
    (void)start.report.send(StartReport());
    { auto drop = std::move(start.report); }

    PdfEngine engine;
    engine.pdfium = *bound;
    std::priority_queue<EngineRequest, std::vector<EngineRequest>, LaterFirst> queue;
    while (true) {
        if (queue.empty()) {
            auto request = start.requests.recv();
            if (!request) break;
            queue.push(std::move(*request));
        }
        while (auto more = start.requests.try_recv()) queue.push(std::move(*more));
        // priority_queue gives only const access to its top; the request is moved out through a cast,
        // which is safe because it is popped at once.
        EngineRequest request = std::move(const_cast<EngineRequest&>(queue.top()));
        queue.pop();
        request.job(engine, *request.cancel);
    }
    while (!queue.empty()) queue.pop();
    engine.documents.clear();
}

void* thread_entry(void* argument) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    pthread_setname_np(pthread_self(), "pdf-engine");
    engine_main(std::move(*start));
    return nullptr;
}

}  // namespace

PdfError engine_failed_error(std::string_view binding_failure) {
    return PdfError::EngineFailed{std::string(binding_failure)};
}

Engine& Engine::process() {
    static Engine engine(PdfiumLibrary::default_path());
    return engine;
}

Engine::~Engine() = default;

std::optional<PdfError> Engine::start() {
    std::call_once(started_, [&] {
        auto [request_sender, request_receiver] = base::mpsc::unbounded<EngineRequest>();
        auto [report_sender, report_receiver] = base::mpsc::bounded<StartReport>(1);
        auto* start = new ThreadStart{library_path_, std::move(request_receiver), std::move(report_sender)};

        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, engine_stack_bytes);
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        pthread_t thread;
        const int rc = pthread_create(&thread, &attributes, thread_entry, start);
        pthread_attr_destroy(&attributes);
        if (rc != 0) {
            delete start;
            start_error_ = PdfError::EngineUnavailable{std::strerror(rc)};
            return;
        }
        auto report = report_receiver.recv();
        if (!report) {
            start_error_ = PdfError::EngineUnavailable{"engine thread exited"};
        } else if (*report) {
            start_error_ = PdfError::EngineUnavailable{**report};
        } else {
            requests_.emplace(std::move(request_sender));
            counter_ = std::make_shared<std::atomic<std::uint64_t>>(0);
        }
    });
    return start_error_;
}

std::expected<OpenedPdf, PdfError> open_pdf_document(Engine& engine, std::string bytes,
                                                     std::optional<std::string> password) {
    return engine
        .submit<OpenedPdf>(priority_open_close,
                           [bytes = std::move(bytes), password = std::move(password)](
                               PdfEngine& state, const std::atomic<bool>&) mutable {
                               return open_document_on_engine(state, std::move(bytes), std::move(password));
                           })
        .wait();
}

PendingReply<void> submit_close_pdf_document(Engine& engine, std::uint64_t document) {
    return engine.submit<void>(
        priority_open_close,
        [document](PdfEngine& state, const std::atomic<bool>&) -> std::expected<void, PdfError> {
            state.documents.erase(document);
            return {};
        });
}

std::expected<void, PdfError> close_pdf_document(Engine& engine, std::uint64_t document) {
    return submit_close_pdf_document(engine, document).wait();
}

}  // namespace pdf_engine
