/*
 * Holds changed_since against a table of what a file can be at the end of its listing, each
 * compared with the same opened state OPENED, with or without a write seen by the watch. Changes
 * of permissions, owner, group or link count alone count as no change, even with the change time
 * moved. A moved time, a new size or a read short of the size counts, except in the /proc row,
 * whose second flag is false. A watched write counts even where times and size stay the same,
 * though not for the value-initialised record of a pipe.
 */
#include <gtest/gtest.h>

#include "cli/open_input.hpp"

namespace vantrel {
namespace {

// THEN and LATER lie one second apart with equal nanoseconds, NANOSECOND_LATER is one nanosecond
// past THEN, and EARLIER is well before, so a case can move a time forward, back, or only within
// its second.
constexpr file_time THEN{1700000000, 500};
constexpr file_time LATER{1700000001, 500};
constexpr file_time EARLIER{1000000000, 500};
constexpr file_time NANOSECOND_LATER{1700000000, 501};
constexpr std::uint64_t SIZE = 4096;
// By the case names, these fields are permissions, owner, group and link count.
constexpr file_attributes ATTRIBUTES{0100644, 1000, 1000, 1};
constexpr file_version OPENED{true, true, SIZE, THEN, THEN, ATTRIBUTES, 0};

// changed is what changed_since must return for now, with written as its third argument.
struct change_case {
    const char* change;
    file_version now;
    bool written;
    bool changed;
};

// What a file is at the end of its listing, each way it can have changed
// or not; the times a writer leaves are any, the change time moves with
// every change, and with coarse times may stay within its second.
const change_case cases[] = {
    {"left alone", {true, true, SIZE, THEN, THEN, ATTRIBUTES, SIZE}, false, false},
    {"rewritten, times put back", {true, true, SIZE, THEN, LATER, ATTRIBUTES, SIZE}, false, true},
    {"rewritten within a coarse second, seen by the watch",
     {true, true, SIZE, THEN, THEN, ATTRIBUTES, SIZE},
     true,
     true},
    {"permissions", {true, true, SIZE, THEN, LATER, {0100600, 1000, 1000, 1}, SIZE}, false, false},
    {"owner", {true, true, SIZE, THEN, LATER, {0100644, 0, 1000, 1}, SIZE}, false, false},
    {"group", {true, true, SIZE, THEN, LATER, {0100644, 1000, 0, 1}, SIZE}, false, false},
    {"a hard link", {true, true, SIZE, THEN, LATER, {0100644, 1000, 1000, 2}, SIZE}, false, false},
    {"permissions, and a write seen by the watch",
     {true, true, SIZE, THEN, LATER, {0100600, 1000, 1000, 1}, SIZE},
     true,
     true},
    {"rewritten, time set back", {true, true, SIZE, EARLIER, LATER, ATTRIBUTES, SIZE}, false, true},
    {"rewritten", {true, true, SIZE, LATER, LATER, ATTRIBUTES, SIZE}, false, true},
    {"rewritten within a second",
     {true, true, SIZE, NANOSECOND_LATER, NANOSECOND_LATER, ATTRIBUTES, SIZE},
     false,
     true},
    {"longer within a coarse second",
     {true, true, SIZE + 1, THEN, THEN, ATTRIBUTES, SIZE + 1},
     false,
     true},
    {"shorter within a coarse second",
     {true, true, SIZE - 1, THEN, THEN, ATTRIBUTES, SIZE - 1},
     false,
     true},
    {"read short of its size", {true, true, SIZE, THEN, THEN, ATTRIBUTES, SIZE - 1}, false, true},
    {"a size made up (/proc)", {true, false, SIZE, THEN, THEN, ATTRIBUTES, SIZE + 1}, false, false},
    {"a pipe", {}, true, false},
};

TEST(ChangedSince, TellsEveryChangeButOneOfAttributesAlone)
{
    for (const change_case& c : cases)
        EXPECT_EQ(changed_since(OPENED, c.now, c.written), c.changed) << c.change;
}

} // namespace
} // namespace vantrel
