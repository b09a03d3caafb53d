#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "image_import/picture.hpp"

namespace image_import {

inline void PrintTo(const PictureError& error, std::ostream* out) {
    *out << error.to_string();
}

}  // namespace image_import

namespace image_import::testing {

// A temporary folder for pictures made by command-line tools, removed afterwards.
class ToolFolder {
  public:
    ToolFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictures-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ToolFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ToolFolder(const ToolFolder&) = delete;
    ToolFolder& operator=(const ToolFolder&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Runs a command inside the folder; true when it succeeded.
    bool run(const std::string& command) const {
        const std::string line = "cd '" + path_.string() + "' && " + command + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }

    Bytes read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> u8_samples(const PicturePixels& pixels) {
    return std::get<std::vector<std::uint8_t>>(pixels.samples);
}

}  // namespace image_import::testing
