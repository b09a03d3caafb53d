#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

namespace layout::epub::testing {

inline bool epubcheck_installed() {
    return std::system("command -v epubcheck > /dev/null 2>&1 && command -v java > /dev/null 2>&1") == 0;
}

// Runs epubcheck on the book written into `folder`: empty when it found no error, else its report.
inline std::string epubcheck_errors(const std::filesystem::path& folder, const std::string& name,
                                    std::span<const std::byte> book) {
    const auto path = folder / (name + ".epub");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(book.data()), static_cast<std::streamsize>(book.size()));
    // Debian's epubcheck is a jar behind a link, run through java where no binfmt handler is registered.
    const std::string command = "java -jar \"$(readlink -f \"$(command -v epubcheck)\")\" -q '" +
                                path.string() + "' > '" + path.string() + ".log' 2>&1";
    if (std::system(command.c_str()) == 0) return {};
    std::ostringstream report;
    report << std::ifstream(path.string() + ".log").rdbuf();
    return "epubcheck failed: " + report.str();
}

}  // namespace layout::epub::testing
