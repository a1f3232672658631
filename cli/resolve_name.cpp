#include "cli/resolve_name.hpp"

#include <algorithm>

namespace vantrel {
namespace {

// Linux's limit (ELOOP), which also ends a loop of links.
constexpr int MOST_LINKS = 40;

// A walk along a name: what is found so far ("" for the root), the text
// still to walk and where the walk stands in it, and the links followed.
struct walk {
    std::string found;
    std::string rest;
    std::size_t at;
    int links;
};

// The next component of the rest, past the slashes before it; empty at the
// end of the name.
std::string_view next_component(walk& w)
{
    const std::size_t start = std::min(w.rest.find_first_not_of('/', w.at), w.rest.size());
    w.at = std::min(w.rest.find('/', start), w.rest.size());
    return std::string_view(w.rest).substr(start, w.at - start);
}

// A link's target takes its place in the rest of the name, from the root
// when it is absolute, else from the link's folder.
bool follow_link(walk& w, const std::string& target)
{
    if (++w.links > MOST_LINKS || target.empty())
        return false;
    if (target.front() == '/')
        w.found.clear();
    w.rest = target + w.rest.substr(w.at);
    w.at = 0;
    return true;
}

// One component walked; false where the system would find no file.
bool take_component(walk& w, std::string_view component, look_up_entry look_up)
{
    if (component == ".")
        return true;
    if (component == "..") {
        if (!w.found.empty())
            w.found.erase(w.found.rfind('/'));
        return true;
    }
    std::string candidate = w.found + '/' + std::string(component);
    const directory_entry entry = look_up(candidate);
    if (entry.kind == entry_kind::link)
        return follow_link(w, entry.target);
    // "file/..." and "file/" name nothing.
    const bool folder_needed = w.at < w.rest.size();
    if (entry.kind == entry_kind::missing || (folder_needed && entry.kind != entry_kind::directory))
        return false;
    w.found = std::move(candidate);
    return true;
}

} // namespace

std::optional<std::string> resolve_name(std::string_view working_directory, std::string_view name,
                                        look_up_entry look_up)
{
    if (name.empty())
        return std::nullopt;
    walk w{{}, std::string(name), 0, 0};
    if (name.front() != '/') {
        if (working_directory.empty() || working_directory.front() != '/')
            return std::nullopt;
        w.rest = std::string(working_directory) + '/' + w.rest;
    }
    for (std::string_view component; !(component = next_component(w)).empty();)
        if (!take_component(w, component, look_up))
            return std::nullopt;
    return w.found.empty() ? std::string("/") : w.found;
}

} // namespace vantrel
