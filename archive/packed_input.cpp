#include "archive/packed_input.hpp"

#include <algorithm>

#include "base/try.hpp"

namespace archive {
namespace {
// Entries of a file up to this packed size are read whole, which lets the fast decoders run.
constexpr std::uint64_t whole_read_limit = 64 << 20;
constexpr std::uint64_t piece_size = 1 << 20;
}  // namespace

PackedInput::PackedInput(Source source, std::uint64_t offset, std::uint64_t length)
    : source_(std::move(source)), offset_(offset), remaining_(length) {}

PackedInput PackedInput::over(std::span<const std::byte> bytes) {
    return PackedInput(Source::borrowed(bytes), 0, bytes.size());
}

bool PackedInput::has_contiguous() const {
    return source_.view() != nullptr || remaining_ <= whole_read_limit;
}

std::expected<std::span<const std::byte>, Error> PackedInput::contiguous() {
    const auto length = static_cast<std::size_t>(remaining_);
    if (source_.view() != nullptr) {
        std::span<const std::byte> all(source_.view() + offset_, length);
        offset_ += remaining_;
        remaining_ = 0;
        return all;
    }
    buffer_.resize(length);
    BASE_TRY(source_.read(offset_, buffer_));
    offset_ += remaining_;
    remaining_ = 0;
    return std::span<const std::byte>(buffer_);
}

std::expected<std::span<const std::byte>, Error> PackedInput::next() {
    if (remaining_ == 0) return std::span<const std::byte>{};
    if (source_.view() != nullptr) return contiguous();
    const auto length = static_cast<std::size_t>(std::min(remaining_, piece_size));
    buffer_.resize(length);
    BASE_TRY(source_.read(offset_, buffer_));
    offset_ += length;
    remaining_ -= length;
    return std::span<const std::byte>(buffer_);
}

}  // namespace archive
