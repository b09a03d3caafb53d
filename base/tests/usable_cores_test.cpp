#include <gtest/gtest.h>
#include <sched.h>

#include "base/usable_cores.hpp"

namespace base {
namespace {

// A process held to one core by taskset counts one core, not every core of the machine.
TEST(UsableCores, FollowTheAffinityMask) {
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    const std::size_t held = usable_cores();
    ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(held, 1u);
    EXPECT_EQ(usable_cores(), static_cast<std::size_t>(CPU_COUNT(&before)));
}

}  // namespace
}  // namespace base
