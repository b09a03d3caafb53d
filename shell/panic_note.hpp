#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

// The place of a panic ("file:line:column") as 2n lowercase hexadecimal digits. Scrambling the
// decoded digits again gives the place back, which is how notes are read.
std::string scramble_location(std::string_view place);

// The note's three lines: "1.2.1 {pid}", the scrambled place, the message; each ended by a line feed.
std::string panic_note_text(long pid, std::string_view place, std::string_view message);

// Writes "last-panic.txt" of the folder prepared by install_panic_hook, with async-signal-safe
// calls only; the first note of a dying process wins. Does nothing before install_panic_hook or
// without a data folder.
void write_panic_note(std::string_view place, std::string_view message) noexcept;

// Writes the note on std::terminate (then runs the handler that was there before, which reports on
// standard error and aborts) and on fatal signals (then dies of the signal as it would have).
// Fatal assertions abort, so they leave a note too. Once per process, in the normal start.
void install_panic_hook();

}  // namespace shell
