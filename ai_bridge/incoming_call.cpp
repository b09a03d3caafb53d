#include "ai_bridge/incoming_call.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

namespace ai_bridge {

Bell::Bell() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Bell::~Bell() {
    if (fd_ >= 0) ::close(fd_);
}

void Bell::ring() const {
    const std::uint64_t one = 1;
    (void)!::write(fd_, &one, sizeof one);
}

void Bell::quiet() const {
    std::uint64_t count = 0;
    (void)!::read(fd_, &count, sizeof count);
}

ReplySender& ReplySender::operator=(ReplySender&& other) noexcept {
    if (this != &other) {
        release();
        sender_ = std::move(other.sender_);
        bell_ = std::move(other.bell_);
        other.sender_.reset();
    }
    return *this;
}

std::expected<void, base::SendError> ReplySender::send(ToolResult result) && {
    if (!sender_) return std::unexpected(base::SendError::Disconnected);
    auto sent = std::move(*sender_).send(std::move(result));
    release();
    return sent;
}

void ReplySender::release() {
    // The result (or the drop) first, then the wake, so the woken thread finds it.
    sender_.reset();
    if (auto bell = std::move(bell_)) bell->ring();
}

void reply_to_call(IncomingCall call, ToolResult result) {
    // The connection may have closed meanwhile; its reply is then simply lost.
    (void)std::move(call.reply).send(std::move(result));
}

}  // namespace ai_bridge
