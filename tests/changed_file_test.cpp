#include <gtest/gtest.h>

#include "cli/open_input.hpp"

namespace vantrel {
namespace {

constexpr file_time THEN{1700000000, 500};
constexpr file_time LATER{1700000001, 500};
constexpr file_time EARLIER{1000000000, 500};
constexpr file_time NANOSECOND_LATER{1700000000, 501};
constexpr std::uint64_t SIZE = 4096;
constexpr file_version OPENED{true, true, SIZE, THEN, THEN, 0};

struct change_case {
    const char* change;
    file_version now;
    writes_seen writes;
    bool changed;
};

// What a file is at the end of its listing, each way it can have changed
// or not; the times a writer may leave are any, the change time moves with
// every change, permissions included.
const change_case cases[] = {
    {"left alone", {true, true, SIZE, THEN, THEN, SIZE}, writes_seen::none, false},
    {"left alone, no watch", {true, true, SIZE, THEN, THEN, SIZE}, writes_seen::unknown, false},
    {"permissions alone", {true, true, SIZE, THEN, LATER, SIZE}, writes_seen::none, false},
    {"permissions alone, no watch",
     {true, true, SIZE, THEN, LATER, SIZE},
     writes_seen::unknown,
     true},
    {"written, times put back", {true, true, SIZE, THEN, LATER, SIZE}, writes_seen::some, true},
    {"written, coarse times", {true, true, SIZE, THEN, THEN, SIZE}, writes_seen::some, true},
    {"written, time set back", {true, true, SIZE, EARLIER, LATER, SIZE}, writes_seen::none, true},
    {"written", {true, true, SIZE, LATER, LATER, SIZE}, writes_seen::none, true},
    {"written within a second",
     {true, true, SIZE, NANOSECOND_LATER, NANOSECOND_LATER, SIZE},
     writes_seen::none,
     true},
    {"longer, time put back",
     {true, true, SIZE + 1, THEN, LATER, SIZE + 1},
     writes_seen::none,
     true},
    {"shorter, time put back",
     {true, true, SIZE - 1, THEN, LATER, SIZE - 1},
     writes_seen::none,
     true},
    {"read short of its size", {true, true, SIZE, THEN, THEN, SIZE - 1}, writes_seen::none, true},
    {"a size made up (/proc)", {true, false, SIZE, THEN, THEN, SIZE + 1}, writes_seen::none, false},
    {"a pipe", {}, writes_seen::some, false},
};

TEST(ChangedSince, TellsEveryChangeButOneOfPermissionsWhereWritesAreSeen)
{
    for (const change_case& c : cases)
        EXPECT_EQ(changed_since(OPENED, c.now, c.writes), c.changed) << c.change;
}

} // namespace
} // namespace vantrel
