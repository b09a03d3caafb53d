#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace manifest_client {

struct HttpAnswer {
    std::uint16_t status = 0;
    std::string body;
};

// The one HTTP client of updates and model downloads: HTTPS only unless `allow_loopback`, at most 5
// redirects, 15 s to connect, then under 1 byte a second for 60 s ends the exchange; 4xx and 5xx
// are answers; certificates checked against the system's trust store. One per check or download
// job, used by one thread at a time.
class HttpAgent {
  public:
    HttpAgent(std::string user_agent, bool allow_loopback);
    ~HttpAgent();
    HttpAgent(HttpAgent&&) noexcept;
    HttpAgent& operator=(HttpAgent&&) noexcept;

    bool allow_loopback() const { return allow_loopback_; }
    const std::string& user_agent() const { return user_agent_; }

    // GET with these header lines ("Accept: application/json") besides the User-Agent. A body
    // longer than `body_limit` ends the read. The error is the client's own text.
    std::expected<HttpAnswer, std::string> get(std::string_view url,
                                               std::span<const std::string_view> headers,
                                               std::size_t body_limit) const;

  private:
    struct Handle;
    std::string user_agent_;
    bool allow_loopback_ = false;
    std::unique_ptr<Handle> handle_;
};

HttpAgent new_http_agent(std::string user_agent, bool allow_loopback);

}  // namespace manifest_client
