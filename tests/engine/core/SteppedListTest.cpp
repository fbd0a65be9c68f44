// The stepped list under changes made from inside a step: members that leave are skipped at
// once and the rest keep their order; members that join are stepped from the next step on.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SteppedList.h"

namespace engine {
namespace {

struct Member {
    int id = 0;
};

std::vector<int> Ids(const SteppedList<Member>& list) {
    std::vector<int> ids;
    for (const Member* m : list) {
        ids.push_back(m->id);
    }
    return ids;
}

TEST(SteppedListTest, LeavingDuringAStepSkipsTheMemberAndKeepsTheOthersInOrder) {
    Member a{1}, b{2}, c{3}, d{4};
    SteppedList<Member> list(2);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.Add(d);
    std::vector<int> stepped;
    list.StepEach([&](Member& m) {
        stepped.push_back(m.id);
        if (m.id == 1) {
            list.Remove(c);  // not yet stepped: skipped
            list.Remove(a);  // the one being stepped
        }
    });
    EXPECT_EQ(stepped, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 4}));

    list.Remove(c);  // no longer a member: nothing happens
    list.Remove(b);  // between steps: gone at once
    EXPECT_EQ(Ids(list), (std::vector<int>{4}));
}

TEST(SteppedListTest, JoiningDuringAStepWaitsForTheNextStep) {
    Member a{1}, b{2};
    SteppedList<Member> list(1);
    list.Add(a);
    std::vector<int> stepped;
    list.StepEach([&](Member& m) {
        stepped.push_back(m.id);
        list.Add(b);  // may grow the storage under the step
    });
    EXPECT_EQ(stepped, (std::vector<int>{1}));
    stepped.clear();
    list.StepEach([&](Member& m) { stepped.push_back(m.id); });
    EXPECT_EQ(stepped, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace engine
