// One model file from a loopback HTTP server to disk: streamed, hashed and moved into place.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "bench/bench_main.hpp"
#include "manifest_client/digest.hpp"
#include "shell/ml/download_worker.hpp"

namespace {

constexpr std::size_t block = 1 << 20;

// Serves one answer of `blocks` copies of `pattern` to each connection, written as it goes.
class StreamingServer {
  public:
    StreamingServer(const std::string& pattern, std::size_t blocks) : pattern_(pattern), blocks_(blocks) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~StreamingServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    void serve() {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<std::size_t>(n));
            }
            const std::string reply_head =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(pattern_.size() * blocks_) +
                "\r\nConnection: close\r\n\r\n";
            bool open = send_all(connection, reply_head);
            for (std::size_t i = 0; open && i < blocks_; ++i) open = send_all(connection, pattern_);
            ::close(connection);
        }
    }
    static bool send_all(int connection, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    const std::string& pattern_;
    std::size_t blocks_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

long peak_rss_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ModelDownloadToDisk(benchmark::State& state) {
    const std::size_t blocks = bench::scaled(1024);  // 1 GiB at full scale
    std::string pattern(block, '\0');
    std::mt19937 random(7);
    for (char& c : pattern) c = static_cast<char>(random());
    crypto_hash_sha256_state hashing;
    crypto_hash_sha256_init(&hashing);
    for (std::size_t i = 0; i < blocks; ++i)
        crypto_hash_sha256_update(&hashing, reinterpret_cast<const unsigned char*>(pattern.data()), block);
    manifest_client::Sha256 digest{};
    crypto_hash_sha256_final(&hashing, digest.data());

    models::Model model;
    model.id = model.name = "bench";
    model.version = "1";
    model.file.push_back(models::ModelFile{.name = "weights.bin",
                                           .platform = std::nullopt,
                                           .size = static_cast<std::uint64_t>(blocks) * block,
                                           .sha256 = manifest_client::digest_hex(digest),
                                           .upstream = std::nullopt,
                                           .archive = std::nullopt,
                                           .archive_sha256 = std::nullopt,
                                           .member = std::nullopt});
    // The working folder, on disk rather than in a memory file system.
    const auto folder = std::filesystem::current_path() / ("bench-models-" + std::to_string(::getpid()));
    StreamingServer server(pattern, blocks);
    const long rss_before = peak_rss_kib();
    bool done = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder / "bench");
        auto [events, heard] = base::mpsc::bounded<doc::JobId>(256);
        auto [outcome, result] = base::mpsc::bounded<shell::ml::DownloadOutcome>(1);
        state.ResumeTiming();
        shell::ml::run_model_download({.user_agent = "bench",
                                       .models_folder = folder,
                                       .base_url = server.base_url(),
                                       .model = model,
                                       .allow_loopback = true,
                                       .job = std::make_shared<doc::Job>("download bench", 1),
                                       .events = std::move(events),
                                       .outcome = std::move(outcome)});
        auto got = result.try_recv();
        done = done && got && std::holds_alternative<shell::ml::DownloadDone>(*got);
    }
    std::filesystem::remove_all(folder);
    if (!done) state.SkipWithError("the download did not finish");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blocks * block));
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(peak_rss_kib() - rss_before) / 1024.0;
}
BENCHMARK(BM_ModelDownloadToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
