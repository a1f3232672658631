/*
 * Runs resolve_name over a small made-up file system that entry_of serves from a fixed map. The
 * names go through absolute, relative and chained links, a link to itself, dot and double-dot
 * parts, repeated slashes and trailing slashes. A name that cannot be walked gives no path, as
 * does a relative name in an empty working directory.
 */
#include <gtest/gtest.h>

#include <map>

#include "cli/resolve_name.hpp"

namespace vantrel {
namespace {

// A file system of a few folders, files and links.
directory_entry entry_of(const std::string& name)
{
    using enum entry_kind;
    static const std::map<std::string, directory_entry> entries = {
        {"/home", {directory, {}}},
        {"/home/u", {directory, {}}},
        {"/home/u/b", {other, {}}},
        {"/home/u/file", {other, {}}},
        {"/x", {directory, {}}},
        {"/x/y", {directory, {}}},
        {"/x/b", {other, {}}},
        {"/home/u/absolute", {link, "/x/y"}},
        {"/home/u/relative", {link, "../../x/y/"}},
        {"/home/u/through", {link, "absolute/../b"}},
        {"/home/u/loop", {link, "loop"}},
    };
    // Any name not in the map is missing, so walking through "none" fails.
    const auto found = entries.find(name);
    return found == entries.end() ? directory_entry{missing, {}} : found->second;
}

struct name_case {
    std::string_view working_directory;
    std::string_view name;
    std::optional<std::string> found;
};

TEST(ResolveName, WalksNamesAsThePosixSystemDoes)
{
    // "file/../b" fails because file is not a folder, even though the double dot would leave it;
    // "/../x/b" shows that a double dot at the root stays there.
    const name_case cases[] = {
        {"/home/u", "b", "/home/u/b"},
        {"/home/u", "absolute/../b", "/x/b"},
        {"/home/u", "relative/../b", "/x/b"},
        {"/home/u", "through", "/x/b"},
        {"/", "/home/u/absolute/../b", "/x/b"},
        {"/home/u", "..//u/./b", "/home/u/b"},
        {"/home/u", "/../x/b", "/x/b"},
        {"/home/u", "absolute/", "/x/y"},
        {"/home/u", "loop", std::nullopt},
        {"/home/u", "file/../b", std::nullopt},
        {"/home/u", "file/", std::nullopt},
        {"/home/u", "none/../b", std::nullopt},
        {"/home/u", "", std::nullopt},
        // A working directory that the runner could not name.
        {"", "b", std::nullopt},
        {"", "/x/b", "/x/b"},
    };
    for (const name_case& c : cases)
        EXPECT_EQ(resolve_name(c.working_directory, c.name, entry_of), c.found)
            << c.name << " in " << c.working_directory;
}

} // namespace
} // namespace vantrel
