#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/channel.hpp"

TEST(Mpsc, DeliversEveryValueFromManyThreadsThenDisconnects) {
    auto [tx, rx] = base::mpsc::unbounded<int>();
    std::atomic<int> wakes{0};
    rx.set_waker([&] { ++wakes; });
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([tx = tx, t]() mutable {
                for (int i = 0; i < 100; ++i) ASSERT_TRUE(tx.send(t * 100 + i).has_value());
            });
        }
    }  // the threads have joined; only `tx` is left
    { auto last = std::move(tx); }
    long sum = 0;
    int count = 0;
    while (auto v = rx.recv()) {
        sum += *v;
        ++count;
    }
    EXPECT_EQ(count, 400);
    EXPECT_EQ(sum, 399L * 400 / 2);
    EXPECT_GE(wakes.load(), 400);
    EXPECT_EQ(rx.try_recv().error(), base::RecvError::Disconnected);
}

TEST(Mpsc, SendersOutlivingTheReceiverWakeNothing) {
    auto [tx, rx] = base::mpsc::unbounded<int>();
    auto wakes = std::make_shared<int>(0);
    rx.set_waker([wakes] { ++*wakes; });
    EXPECT_TRUE(tx.send(1).has_value());
    EXPECT_EQ(*wakes, 1);
    { auto closed = std::move(rx); }
    EXPECT_EQ(wakes.use_count(), 1);  // the waker went with the receiver
    EXPECT_EQ(tx.send(2).error(), base::SendError::Disconnected);
    { auto last = std::move(tx); }
    EXPECT_EQ(*wakes, 1);
}

TEST(Mpsc, BoundedReportsFullAndClosedReceiverDisconnects) {
    auto [tx, rx] = base::mpsc::bounded<int>(2);
    EXPECT_TRUE(tx.try_send(1).has_value());
    EXPECT_TRUE(tx.try_send(2).has_value());
    EXPECT_EQ(tx.try_send(3).error(), base::SendError::Full);
    EXPECT_EQ(*rx.try_recv(), 1);
    EXPECT_TRUE(tx.try_send(3).has_value());
    EXPECT_EQ(rx.try_recv().value(), 2);
    { auto gone = std::move(rx); }
    EXPECT_EQ(tx.send(4).error(), base::SendError::Disconnected);
    EXPECT_TRUE(tx.is_closed());
}

TEST(Oneshot, GivesOneValueOrDisconnected) {
    auto [tx, rx] = base::oneshot::channel<std::string>();
    EXPECT_EQ(rx.try_recv().error(), base::RecvError::Empty);
    std::jthread sender(
        [tx = std::move(tx)]() mutable { ASSERT_TRUE(std::move(tx).send("reply").has_value()); });
    EXPECT_EQ(rx.recv().value(), "reply");

    auto [tx2, rx2] = base::oneshot::channel<int>();
    { auto dropped = std::move(tx2); }
    EXPECT_EQ(rx2.recv().error(), base::RecvError::Disconnected);
}
