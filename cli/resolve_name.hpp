#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// What a name that holds no link, "." or ".." names, as lstat and readlink
// tell: nothing, a directory, a symbolic link (with its target) or another
// file.
enum class entry_kind { missing, directory, link, other };
struct directory_entry {
    entry_kind kind;
    std::string target;
};
using look_up_entry = directory_entry (*)(const std::string& name);

// The absolute name, with no link, "." or ".." left in it, of what `name`
// names, found as a POSIX system finds it: component by component from the
// root or from `working_directory`, each link replaced by its target where
// it stands, so that ".." after a link leaves the link's target, not the
// link's folder. Nothing where the system finds no file: a component
// missing, or followed by a slash without being a directory; a relative
// name without an absolute working directory; more links than Linux follows.
std::optional<std::string> resolve_name(std::string_view working_directory, std::string_view name,
                                        look_up_entry look_up);

} // namespace vantrel
