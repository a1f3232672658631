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

// Who may do what with a file and how many names it has: a chmod, a chown or
// a hard link moves the change time with one of these, while a write moves
// the change time alone, whatever times its writer puts back. Known on
// Linux only; all 0 elsewhere, where the change time alone is compared.
struct file_attributes {
    std::uint32_t mode;
    std::uint32_t owner;
    std::uint32_t group;
    std::uint64_t links;
    friend bool operator==(const file_attributes&, const file_attributes&) = default;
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
    file_attributes attributes;
    std::uint64_t position;
};

file_version version_of(std::FILE* file);

// A watch on the writes to one open file, set up right after the open where
// the change time cannot tell them; descriptor is -1 where there is none.
struct write_watch {
    int descriptor;
};

// On Linux, where the file system keeps the change time in whole seconds or
// hundredths (ext4 with 128-byte inodes, FAT, exFAT) and the file is longer
// than the first read, inotify's IN_MODIFY on the open file; no watch
// elsewhere (see open_input.cpp for why).
write_watch watch_writes(std::FILE* file, const file_version& opened);

// Whether the watch saw the file written, or could not vouch that it was
// not; ends it.
bool end_watch(write_watch watch);

// Whether a regular file, read to its end, changed since `opened`: its size
// or its modification time moved, what was read is not all of it, a write
// was seen, or its change time moved without its attributes.
bool changed_since(const file_version& opened, const file_version& now, bool written);

// Writes a name as messages show it: on Windows spelt in the code page, best
// fit included, as the narrow command line holds it, so that a script that
// reads the message sees the same bytes as from any narrow program.
void write_name(const native_char* name, std::FILE* out);

} // namespace vantrel
