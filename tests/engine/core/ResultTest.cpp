// Results: a value and an error are never mistaken for each other (not even when the value is
// a string), a base-typed result takes a derived value or an error as it is, and asking the
// wrong side aborts in every build, this optimised one included.

#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

Result<std::string> Named(bool good) {
    if (!good) {
        return Error{"names.json: no name"};
    }
    return "Level1";
}

TEST(Result, HoldsAValueOrTheLineThatSaysWhyNot) {
    const Result<std::string> good = Named(true);
    ASSERT_TRUE(good.Ok());
    EXPECT_EQ(*good, "Level1");
    const Result<std::string> bad = Named(false);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error(), "names.json: no name");

    const Status saved;
    EXPECT_TRUE(saved.Ok());
    const Status refused = Error{"out.json: cannot be written"};
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error(), "out.json: cannot be written");
}

struct Backend {
    virtual ~Backend() = default;
    virtual int Voices() const { return 0; }
};
struct Device : Backend {
    int Voices() const override { return 32; }
};

TEST(Result, ABaseResultTakesADerivedValueOrTheError) {
    Result<std::unique_ptr<Backend>> opened =
        Result<std::unique_ptr<Device>>(std::make_unique<Device>());
    ASSERT_TRUE(opened.Ok());
    EXPECT_EQ((*opened)->Voices(), 32);
    std::unique_ptr<Backend> taken = std::move(opened).Value();
    EXPECT_EQ(taken->Voices(), 32);

    const Result<std::unique_ptr<Backend>> failed =
        Result<std::unique_ptr<Device>>(Error{"no OpenAL output device"});
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error(), "no OpenAL output device");
}

TEST(ResultDeathTest, AskingTheWrongSideAborts) {
    EXPECT_DEATH((void)*Named(false), "ask a good Result for its value");
    EXPECT_DEATH((void)Named(true).Error(), "ask a failed Result for its error");
    EXPECT_DEATH((void)Status().Error(), "ask a failed Status for its error");
}

}  // namespace
}  // namespace engine
