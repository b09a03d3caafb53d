#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PrintDestination {
    std::string name;
    std::string instance;  // empty for the destination itself
    bool is_default = false;
};

struct PrintError {
    enum class Kind {
        NoPrintServer,  // no CUPS server answers: the views show their own text for it
        NoSuchDestination,
        Failed,
    };
    Kind kind = Kind::Failed;
    std::string detail;  // the server's words, for the log
    std::string to_string() const;
};

enum class PrintOrientation : std::uint8_t { Portrait, Landscape };

// How a job prints; empty texts leave the printer's defaults.
struct PrintJobOptions {
    int copies = 1;
    std::string page_ranges;  // IPP form, "1-3,5"
    std::string media;        // an IPP media name, "iso_a4_210x297mm"
    PrintOrientation orientation = PrintOrientation::Portrait;
};

// Printing as the print sheet needs it; tests give their own.
class PrintService {
  public:
    virtual ~PrintService() = default;
    virtual std::expected<std::vector<PrintDestination>, PrintError> destinations() = 0;
    // Queues `file` (a PDF) on the destination; gives the job's id.
    virtual std::expected<int, PrintError> print_file(const PrintDestination& destination,
                                                      const std::filesystem::path& file,
                                                      const std::string& title,
                                                      const PrintJobOptions& options) = 0;
};

// The CUPS server of this machine (or the one the user's CUPS settings name).
std::unique_ptr<PrintService> cups_print_service();

}  // namespace platform
