#pragma once

#include <cstdint>
#include <string>

namespace archive {

// The kinds of failure are kept apart so that each format's reader can map them to its own texts.
enum class ErrorKind {
    NoArchive,          // no end record, or the central directory cannot be read
    DamagedHeader,      // an entry's local header is missing, out of place or disagrees with the directory
    Encrypted,          // the entry is encrypted
    UnsupportedMethod,  // the entry uses a compression method this library does not decode
    DataError,          // the packed data does not decode, or its CRC-32 is wrong
    Io,                 // the operating system refused a read or a write
    NameTooLong,        // the writer was given a name that a ZIP header cannot hold
    CompressionFailed,  // the compressor itself failed (out of memory and the like)
};

struct Error {
    ErrorKind kind;
    std::string entry;         // the entry's name, when the failure belongs to one entry
    std::string detail;        // what exactly went wrong, or the system's error text
    std::uint64_t number = 0;  // the compression method for UnsupportedMethod

    static Error no_archive(std::string detail);
    static Error damaged_header(std::string entry, std::string detail);
    static Error encrypted(std::string entry);
    static Error unsupported_method(std::string entry, std::uint16_t method);
    static Error data_error(std::string entry, std::string detail);
    static Error io(std::string detail);
    static Error name_too_long(std::string entry);
    static Error compression_failed(std::string entry, std::string detail);

    // A short lowercase sentence. A data error gives only its detail, so that a caller can write
    // "{name}: {error}" without naming the entry twice.
    std::string to_string() const;

    bool operator==(const Error&) const = default;
};

}  // namespace archive
