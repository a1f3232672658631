#pragma once

#include <cstdint>
#include <cstdio>

namespace vantrel {

// An argument as the system hands it over: on Windows in UTF-16, as file
// names are held there (the code page cannot spell every name), elsewhere as
// bytes.
#ifdef _WIN32
using native_char = wchar_t;
#else
using native_char = char;
#endif

// Opens the file to list for binary reading, or gives null when it cannot be
// opened or is not a file that can be listed (a directory).
std::FILE* open_input(const native_char* name);

// A moment as the system holds a file's times: seconds and nanoseconds,
// compared as they come, so that any date the system can hold compares
// without overflow (ext4 holds dates up to 2446, tmpfs any).
struct file_time {
    std::int64_t seconds;
    std::int64_t nanoseconds;
    friend bool operator==(const file_time&, const file_time&) = default;
};

// What an open file is at one moment, to tell whether it changed while it
// was read: whether it is a regular file (not a pipe, a terminal or a
// device), whether the system knows its size (it does not for those under
// /proc and /sys), its size, when its content last changed (a time any
// writer can set), when the file last changed at all (content or
// attributes: a time no writer can set), and how much of it has been read.
struct file_version {
    bool regular;
    bool size_known;
    std::uint64_t size;
    file_time modified;
    file_time changed;
    std::uint64_t position;
};

file_version version_of(std::FILE* file);

// What the system itself saw written to the open file while it was listed:
// on Linux, inotify's IN_MODIFY on the open file (a change of permissions
// raises none). Nothing is known where no watch could be set up (on other
// systems, or without /proc), and none is seen where none was needed.
enum class writes_seen { none, some, unknown };

// A watch on the writes to one open file, set up right after the open where
// it is needed; descriptor is -1 where there is none.
struct write_watch {
    bool needed;
    int descriptor;
};

// On Linux the end of a watch waits for the kernel to retire it (closing an
// inotify instance that held a watch waits for an SRCU grace period: under
// 0.1 to 20 ms measured), which only a listing of more than one read is
// worth.
write_watch watch_writes(std::FILE* file, bool needed);

// What the watch saw since it was set up; ends it.
writes_seen end_watch(write_watch watch);

// Whether a regular file, read to its end, changed since `opened`: its size
// or its modification time moved, what was read is not all of it, or a
// write was seen; where writes cannot be seen, whether its change time
// moved, which also moves with a change of permissions alone.
bool changed_since(const file_version& opened, const file_version& now, writes_seen writes);

// Writes a name as messages show it: on Windows spelt in the code page, best
// fit included, as the narrow command line holds it, so that a script that
// reads the message sees the same bytes as from any narrow program.
void write_name(const native_char* name, std::FILE* out);

} // namespace vantrel
