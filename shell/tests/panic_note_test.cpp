#include "shell/panic_note.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "base/fatal.hpp"
#include "platform/tests/environment_guard.hpp"
#include "shell/tests/temp_folder.hpp"

namespace shell {
namespace {

using ::testing::MatchesRegex;

std::string hex_decode(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(ScrambleLocation, GivesTwoLowercaseHexDigitsAByteThatScrambleBackToThePlace) {
    EXPECT_EQ(scramble_location(""), "");
    for (std::string_view place :
         {"a", "shell/program_main.cpp:42:7", "layout/compose/story_flow.cpp:1234:56"}) {
        const std::string scrambled = scramble_location(place);
        EXPECT_EQ(scrambled.size(), 2 * place.size());
        EXPECT_THAT(scrambled, MatchesRegex("[0-9a-f]*"));
        EXPECT_EQ(hex_decode(scramble_location(hex_decode(scrambled))), place);
    }
    // Each byte has its own key: equal bytes do not show as equal digits.
    const std::string same = scramble_location("aaaa");
    EXPECT_NE(same.substr(0, 2), same.substr(2, 2));
}

TEST(PanicNoteText, HasTheVersionAndProcessTheScrambledPlaceAndTheMessage) {
    EXPECT_EQ(panic_note_text(4711, "f.cpp:1:2", "boom"),
              "1.2.1 4711\n" + scramble_location("f.cpp:1:2") + "\nboom\n");
    EXPECT_EQ(panic_note_text(1, "", "boom"), "1.2.1 1\n\nboom\n");
}

// Each death runs in a child whose data folder is the fixture's; exceptions escape from a thread,
// where nothing catches them.
class PanicHook : public ::testing::Test {
  protected:
    std::string note() const {
        return testing::read_file(folder_ / "org.folvane.Folvane" / "last-panic.txt");
    }

    testing::TempFolder folder_;
    platform::testing::EnvironmentGuard data_home_{"XDG_DATA_HOME", folder_.path().string()};
};

TEST_F(PanicHook, WritesTheNoteOfAnUncaughtExceptionAndTheDefaultReportStillAppears) {
    EXPECT_DEATH(
        {
            install_panic_hook();
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        "terminate called after throwing");
    EXPECT_THAT(note(), MatchesRegex("1\\.2\\.1 [0-9]+\n\nboom\n"));
}

TEST_F(PanicHook, NamesAPayloadThatIsNoText) {
    EXPECT_DEATH(
        {
            install_panic_hook();
            std::thread([] { throw 42; }).join();
        },
        "");
    EXPECT_THAT(note(), MatchesRegex("1\\.2\\.1 [0-9]+\n\nnon-string panic payload\n"));
}

TEST_F(PanicHook, WritesTheNoteOfAFatalSignalAndALaterPanicReplacesIt) {
    EXPECT_DEATH(
        {
            install_panic_hook();
            std::thread([] { throw std::runtime_error("first"); }).join();
        },
        "");
    EXPECT_EXIT(
        {
            install_panic_hook();
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_THAT(note(), MatchesRegex("1\\.2\\.1 [0-9]+\n\nfatal signal SIGSEGV\n"));
}

TEST_F(PanicHook, WritesTheNoteOfAFatalAssertion) {
    EXPECT_DEATH(
        {
            install_panic_hook();
            base::fatal("a rule that must hold");
        },
        "fatal: a rule that must hold");
    EXPECT_THAT(note(), MatchesRegex("1\\.2\\.1 [0-9]+\n\na rule that must hold\n"));
}

}  // namespace
}  // namespace shell
