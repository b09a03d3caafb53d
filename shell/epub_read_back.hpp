#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "docimport/import_result.hpp"

namespace shell {

// A picture of a book as a reader meets it: its description, and the bytes of the file it shows, none
// when the book does not hold that file.
struct BookImage {
    std::optional<std::string> alt;
    std::optional<std::vector<std::uint8_t>> bytes;
};

// What a reader finds in a book: the blocks of its content documents in the spine's order through the
// HTML reader, and the pictures of those documents in order.
struct BookReadBack {
    std::vector<docimport::ImportBlock> blocks;
    std::vector<BookImage> images;
};

// Opens the book in memory and reads it as a reader would: the container, the package, its spine and
// every content document; or the sentence saying what could not be read.
std::expected<BookReadBack, std::string> read_book_back(std::span<const std::byte> book);

}  // namespace shell
