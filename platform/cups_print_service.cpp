#include <cups/cups.h>

#include <string>

#include "base/try.hpp"
#include "platform/printing.hpp"

namespace platform {
namespace {

constexpr int connect_timeout_ms = 3000;

struct Connection {
    http_t* http = nullptr;
    ~Connection() {
        if (http) httpClose(http);
    }
};

// Connects first, so a missing server is told apart from a server with no printers.
std::expected<void, PrintError> connect(Connection& connection) {
    connection.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   connect_timeout_ms, nullptr);
    if (!connection.http) return std::unexpected(PrintError{PrintError::Kind::NoPrintServer, cupsServer()});
    return {};
}

class CupsPrintService final : public PrintService {
  public:
    std::expected<std::vector<PrintDestination>, PrintError> destinations() override {
        Connection connection;
        BASE_TRY(connect(connection));
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(connection.http, &dests);
        if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
            cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
            return std::unexpected(PrintError{PrintError::Kind::Failed, cupsLastErrorString()});
        }
        std::vector<PrintDestination> result;
        for (int i = 0; i < count; ++i) {
            result.push_back({dests[i].name ? dests[i].name : "", dests[i].instance ? dests[i].instance : "",
                              dests[i].is_default != 0});
        }
        cupsFreeDests(count, dests);
        return result;
    }

    std::expected<int, PrintError> print_file(const PrintDestination& destination,
                                              const std::filesystem::path& file, const std::string& title,
                                              const PrintJobOptions& job_options) override {
        Connection connection;
        BASE_TRY(connect(connection));
        cups_option_t* options = nullptr;
        int option_count = 0;
        const std::string copies_text = std::to_string(job_options.copies < 1 ? 1 : job_options.copies);
        option_count = cupsAddOption("copies", copies_text.c_str(), option_count, &options);
        if (!job_options.page_ranges.empty())
            option_count =
                cupsAddOption("page-ranges", job_options.page_ranges.c_str(), option_count, &options);
        if (!job_options.media.empty())
            option_count = cupsAddOption("media", job_options.media.c_str(), option_count, &options);
        // IPP's orientation-requested: 3 portrait, 4 landscape.
        const char* orientation = job_options.orientation == PrintOrientation::Landscape ? "4" : "3";
        option_count = cupsAddOption("orientation-requested", orientation, option_count, &options);
        const int job = cupsPrintFile2(connection.http, destination.name.c_str(), file.c_str(), title.c_str(),
                                       option_count, options);
        cupsFreeOptions(option_count, options);
        if (job == 0) {
            const auto kind = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                                  ? PrintError::Kind::NoSuchDestination
                                  : PrintError::Kind::Failed;
            return std::unexpected(PrintError{kind, cupsLastErrorString()});
        }
        return job;
    }
};

}  // namespace

std::string PrintError::to_string() const {
    switch (kind) {
        case Kind::NoPrintServer:
            return "no print server is running";
        case Kind::NoSuchDestination:
            return "the printer was not found";
        case Kind::Failed:
            break;
    }
    return "printing failed: " + detail;
}

std::unique_ptr<PrintService> cups_print_service() {
    return std::make_unique<CupsPrintService>();
}

}  // namespace platform
