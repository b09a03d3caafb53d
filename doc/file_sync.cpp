#include "doc/file_sync.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace doc {

int fsync_retrying(int fd) {
    int result = 0;
    do result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

std::filesystem::path folder_of(const std::filesystem::path& target) {
    const std::filesystem::path parent = target.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string temporary_sibling_name() {
    static constexpr std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6] = {};
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            break;  // a weaker name still works: creation is exclusive and retried
    }
    std::string name = ".";
    for (const unsigned char byte : random) name += alphabet[byte % alphabet.size()];
    return name + ".tmp";
}

SystemError last_system_error(std::string_view what, const std::filesystem::path& path) {
    const int number = errno;
    return SystemError::from_errno(number,
                                   std::string(what) + " " + path.string() + ": " + std::strerror(number));
}

}  // namespace doc
