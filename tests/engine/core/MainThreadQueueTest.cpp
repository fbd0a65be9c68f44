// The hand-off from worker threads to the main thread.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

TEST(MainThreadQueue, WorkersPostAndTheMainThreadRunsThemInDueOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;  // touched by the main thread only, inside Drain
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&queue, &ran, w] {
            for (int i = 0; i < 100; ++i) {
                queue.Post([&ran, w] { ran.push_back(w); });
            }
        });
    }
    for (auto& t : workers) {
        t.join();
    }
    EXPECT_EQ(queue.Drain(0.0), 400);
    EXPECT_EQ(ran.size(), 400u);

    std::vector<int> order;
    queue.PostAt(2.0, [&] { order.push_back(2); });
    queue.PostAt(1.0, [&] { order.push_back(1); });
    queue.PostAt(1.0, [&] {
        order.push_back(11);
        queue.Post([&] { order.push_back(99); });  // posted while draining: next drain
    });
    EXPECT_EQ(queue.Drain(0.5), 0) << "nothing is due yet";
    EXPECT_EQ(queue.Drain(1.5), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 11}));
    EXPECT_EQ(queue.Drain(3.0), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 11, 99, 2})) << "due order: the new post was due at once";
}

}  // namespace
}  // namespace engine
