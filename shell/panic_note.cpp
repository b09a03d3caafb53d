#include "shell/panic_note.hpp"

#include "base/fatal_hook.hpp"
#include "base/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>

#include "platform/data_dir.hpp"
#include "shell/app_info.hpp"

namespace shell {
namespace {

constexpr std::uint8_t scramble_key = 0xa7;
constexpr std::uint64_t scramble_seed = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t xorshift_multiplier = 0x2545f4914f6cdd1dull;

constexpr std::size_t max_place = 1024;
constexpr std::size_t max_message = 4096;
constexpr std::size_t note_capacity = 64 + 2 * max_place + max_message;

// Everything the writer needs is prepared before a panic: no allocation happens after it.
char note_folder[4096];
char note_path[4096 + 32];
char note_buffer[note_capacity];
std::atomic_flag note_taken = ATOMIC_FLAG_INIT;
std::atomic<std::terminate_handler> previous_terminate{nullptr};
alignas(16) char signal_stack[64 * 1024];

constexpr char hex_digits[] = "0123456789abcdef";

// Appends at `at` while it fits; returns the new end.
std::size_t append(char* out, std::size_t capacity, std::size_t at, std::string_view text) noexcept {
    const std::size_t n = text.size() < capacity - at ? text.size() : capacity - at;
    std::memcpy(out + at, text.data(), n);
    return at + n;
}

std::size_t append_scrambled(char* out, std::size_t capacity, std::size_t at,
                             std::string_view place) noexcept {
    std::uint64_t state = scramble_seed;
    for (std::size_t i = 0; i < place.size() && at + 2 <= capacity; ++i) {
        std::uint8_t key = scramble_key;
        if (i > 0) {
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            key = static_cast<std::uint8_t>((state * xorshift_multiplier) >> 56);
        }
        const auto byte = static_cast<std::uint8_t>(static_cast<std::uint8_t>(place[i]) ^ key);
        out[at++] = hex_digits[byte >> 4];
        out[at++] = hex_digits[byte & 0xf];
    }
    return at;
}

std::size_t append_decimal(char* out, std::size_t capacity, std::size_t at, long value) noexcept {
    char digits[24];
    std::size_t n = 0;
    unsigned long magnitude =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits[n++] = '-';
    while (n > 0 && at < capacity) out[at++] = digits[--n];
    return at;
}

std::size_t format_note(char* out, std::size_t capacity, long pid, std::string_view place,
                        std::string_view message) noexcept {
    if (place.size() > max_place) place = place.substr(0, max_place);
    if (message.size() > max_message) message = message.substr(0, max_message);
    std::size_t at = append(out, capacity, 0, app_version);
    at = append(out, capacity, at, " ");
    at = append_decimal(out, capacity, at, pid);
    at = append(out, capacity, at, "\n");
    at = append_scrambled(out, capacity, at, place);
    at = append(out, capacity, at, "\n");
    at = append(out, capacity, at, message);
    return append(out, capacity, at, "\n");
}

const char* signal_name(int signal) noexcept {
    switch (signal) {
        case SIGSEGV:
            return "fatal signal SIGSEGV";
        case SIGBUS:
            return "fatal signal SIGBUS";
        case SIGFPE:
            return "fatal signal SIGFPE";
        case SIGILL:
            return "fatal signal SIGILL";
        case SIGABRT:
            return "fatal signal SIGABRT";
    }
    return "fatal signal";
}

void on_fatal_signal(int signal) {
    write_panic_note({}, signal_name(signal));
    // The handler was reset on entry; dying of the same signal keeps the exit status and core dump.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void on_terminate() {
    const char* message = "std::terminate without an exception";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            message = error.what();
        } catch (const char* text) {
            message = text;
        } catch (...) {
            message = "non-string panic payload";
        }
    }
    write_panic_note({}, message);
    if (std::terminate_handler previous = previous_terminate.load()) previous();
    std::abort();
}

void install_signal_handlers() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t stack{};
        stack.ss_sp = signal_stack;
        stack.ss_size = sizeof signal_stack;
        (void)::sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = &on_fatal_signal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) (void)::sigaction(signal, &action, nullptr);
}

}  // namespace

std::string scramble_location(std::string_view place) {
    std::string out(2 * place.size(), '\0');
    append_scrambled(out.data(), out.size(), 0, place);
    return out;
}

std::string panic_note_text(long pid, std::string_view place, std::string_view message) {
    std::string out(note_capacity, '\0');
    out.resize(format_note(out.data(), out.size(), pid, place, message));
    return out;
}

void write_panic_note(std::string_view place, std::string_view message) noexcept {
    if (note_path[0] == '\0') return;
    if (note_taken.test_and_set()) return;
    (void)::mkdir(note_folder, 0700);
    const std::size_t size = format_note(note_buffer, sizeof note_buffer, ::getpid(), place, message);
    // The note tells what the user was doing: theirs alone, whatever the umask.
    // Not waiting: a pipe left at the name would hold the dying program until someone read from it.
    const int fd =
        ::open(note_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    (void)::fchmod(fd, 0600);
    (void)base::write_all(fd, std::string_view(note_buffer, size));
    ::close(fd);
}

void install_panic_hook() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        if (auto folder = platform::data_dir()) {
            const std::string folder_text = folder->string();
            const std::string path_text = (*folder / "last-panic.txt").string();
            if (path_text.size() < sizeof note_folder) {
                std::memcpy(note_folder, folder_text.c_str(), folder_text.size() + 1);
                std::memcpy(note_path, path_text.c_str(), path_text.size() + 1);
            }
        }
        previous_terminate.store(std::set_terminate(&on_terminate));
        // A fatal assertion's note carries its message; the SIGABRT that follows finds
        // the note taken.
        base::set_fatal_hook(&write_panic_note);
        install_signal_handlers();
    });
}

}  // namespace shell
