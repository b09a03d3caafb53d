#pragma once

#include <curl/curl.h>

#include <string>

namespace manifest_client {

// The settings every GET of ours shares: the address, the agent's name, HTTPS only unless loopback
// is allowed (redirects too), 5 redirects, 15 s to connect, 60 s under a byte a second, the system's
// certificates checked, and loopback reached directly whatever proxy the environment names. The
// strings must outlive the transfer.
void set_get_options(CURL* curl, const std::string& address, const std::string& user_agent,
                     bool allow_loopback);

// The message of a failed GET: the few failures with a fixed form, else libcurl's own words.
std::string get_failure_text(CURLcode code, const char* error_text, bool allow_loopback);

}  // namespace manifest_client
