#include "archive/error.hpp"

#include <fmt/format.h>

#include <utility>

namespace archive {

Error Error::no_archive(std::string detail) {
    return {ErrorKind::NoArchive, {}, std::move(detail)};
}

Error Error::damaged_header(std::string entry, std::string detail) {
    return {ErrorKind::DamagedHeader, std::move(entry), std::move(detail)};
}

Error Error::encrypted(std::string entry) {
    return {ErrorKind::Encrypted, std::move(entry), {}};
}

Error Error::unsupported_method(std::string entry, std::uint16_t method) {
    return {ErrorKind::UnsupportedMethod, std::move(entry), {}, method};
}

Error Error::data_error(std::string entry, std::string detail) {
    return {ErrorKind::DataError, std::move(entry), std::move(detail)};
}

Error Error::io(std::string detail) {
    return {ErrorKind::Io, {}, std::move(detail)};
}

Error Error::name_too_long(std::string entry) {
    return {ErrorKind::NameTooLong, std::move(entry), {}};
}

Error Error::compression_failed(std::string entry, std::string detail) {
    return {ErrorKind::CompressionFailed, std::move(entry), std::move(detail)};
}

std::string Error::to_string() const {
    switch (kind) {
        case ErrorKind::NoArchive:
            return fmt::format("not a zip archive: {}", detail);
        case ErrorKind::DamagedHeader:
            return fmt::format("damaged local header of {}: {}", entry, detail);
        case ErrorKind::Encrypted:
            return fmt::format("{} is encrypted", entry);
        case ErrorKind::UnsupportedMethod:
            return fmt::format("{} uses compression method {}, which is not supported", entry, number);
        case ErrorKind::DataError:
            return detail;
        case ErrorKind::Io:
            return detail;
        case ErrorKind::NameTooLong:
            return fmt::format("entry name of {} bytes is too long", entry.size());
        case ErrorKind::CompressionFailed:
            return fmt::format("{} could not be compressed: {}", entry, detail);
    }
    return "unknown zip error";
}

}  // namespace archive
