#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "manifest_client/http_agent.hpp"

namespace shell::ml {

// What the body handler says after a block of bytes.
enum class BodyStep { More, Stop };

// A GET whose body is handed over as it arrives, never kept whole: a model file may be 4 GiB. The
// agent's settings hold (its User-Agent, HTTPS unless it allows loopback, the same redirects and
// time limits); one fetcher per job thread.
class FileFetcher {
  public:
    // Reads of at most `block_size` bytes, into the client's one buffer.
    FileFetcher(const manifest_client::HttpAgent& agent, std::size_t block_size);
    ~FileFetcher();
    FileFetcher(const FileFetcher&) = delete;
    FileFetcher& operator=(const FileFetcher&) = delete;

    // `on_status` runs once with the final answer's status before any body byte; returning Stop ends
    // the exchange. `on_body` gets the body read by read until it returns Stop.
    // The result is the status, or the client's error text; a Stop from either handler is no error.
    std::expected<std::uint16_t, std::string> get(
        std::string_view url, const std::function<BodyStep(std::uint16_t)>& on_status,
        const std::function<BodyStep(std::span<const char>)>& on_body);

  private:
    std::string user_agent_;
    bool allow_loopback_ = false;
    long block_size_ = 0;
    void* curl_ = nullptr;
};

}  // namespace shell::ml
