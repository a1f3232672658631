#include "cli/open_input.hpp"

#include <sys/stat.h>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "listing/list_checksums.hpp"
#endif

#ifdef __wasi__
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "cli/resolve_name.hpp"
#endif

#ifdef _WIN32
#include <windows.h>

#include <array>
#include <cwchar>

#include "cli/long_path.hpp"
#endif

namespace vantrel {
namespace {

#ifdef _WIN32
// The longest path Windows handles, in UTF-16 units, and room for the
// longest extended-length prefix ("\\?\UNC\" in place of "\\").
constexpr DWORD LONGEST_PATH = 32767;
constexpr std::size_t EXTENDED_PREFIX = 6;

// A name whose full path is past the classic limit is opened in its
// extended-length form, which Windows takes whatever the long-path policy;
// shorter names are opened as given, so that nothing changes for them.
std::FILE* open_by_name(const wchar_t* name)
{
    std::array<wchar_t, LONGEST_PATH + 1> full;
    std::array<wchar_t, LONGEST_PATH + 1 + EXTENDED_PREFIX> extended;
    const DWORD length = GetFullPathNameW(name, full.size(), full.data(), nullptr);
    if (length >= MAX_PATH && length < full.size() &&
        to_extended_length_path({full.data(), length}, extended))
        return _wfopen(extended.data(), L"rb");
    return _wfopen(name, L"rb");
}

bool is_directory(std::FILE* file)
{
    struct _stat64 status;
    return _fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

// Windows counts time in 100-nanosecond ticks.
file_time time_of(LARGE_INTEGER ticks)
{
    constexpr std::int64_t ticks_per_second = 10000000;
    return {ticks.QuadPart / ticks_per_second, ticks.QuadPart % ticks_per_second * 100};
}
#else
#ifdef __wasi__
// A link's target, or nothing where it cannot be read. The size a link
// reports may be short of its target's (0 for those under /proc): the
// buffer grows until the target fits with room to spare.
std::string read_link(const std::string& name, std::size_t reported_size)
{
    constexpr std::size_t longest = std::size_t{1} << 20;
    for (std::size_t size = reported_size + 256; size <= longest; size *= 2) {
        std::string target(size, '\0');
        const ssize_t length = readlink(name.c_str(), target.data(), size);
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < size) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
    }
    return {};
}

directory_entry look_up_entry_here(const std::string& name)
{
    struct stat status;
    if (lstat(name.c_str(), &status) != 0)
        return {entry_kind::missing, {}};
    if (S_ISDIR(status.st_mode))
        return {entry_kind::directory, {}};
    if (!S_ISLNK(status.st_mode))
        return {entry_kind::other, {}};
    return {entry_kind::link, read_link(name, static_cast<std::size_t>(status.st_size))};
}

// WASI knows no working directory, and its runner takes a name's ".." by
// its text, before any link in front of it is followed. So the name is
// found here as the native system finds it, with WASI's own lstat and
// readlink, and the file opened by a name that holds neither. The runner
// names the working directory in PWD, empty where it has none that the
// module could enter (gone, or not named in UTF-8): then only absolute names
// open. Without PWD (the web page) a name is the runner's own, opened as
// given.
std::FILE* open_by_name(const char* name)
{
    const char* directory = std::getenv("PWD");
    if (directory == nullptr)
        return std::fopen(name, "rb");
    const std::optional<std::string> found = resolve_name(directory, name, look_up_entry_here);
    return found ? std::fopen(found->c_str(), "rb") : nullptr;
}
#else
std::FILE* open_by_name(const char* name)
{
    return std::fopen(name, "rb");
}
#endif

bool is_directory(std::FILE* file)
{
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

file_time time_of(const struct timespec& time)
{
    return {static_cast<std::int64_t>(time.tv_sec), static_cast<std::int64_t>(time.tv_nsec)};
}
#endif

#ifdef __linux__
// The open file itself, through the link that /proc keeps for each
// descriptor: the name it was opened by may since name another file.
std::array<char, 32> descriptor_path(int descriptor)
{
    std::array<char, 32> path{"/proc/self/fd/"};
    const std::size_t prefix = std::strlen(path.data());
    *std::to_chars(path.data() + prefix, path.data() + path.size() - 1, descriptor).ptr = '\0';
    return path;
}

// Where the file system keeps the change time finer than a hundredth of a
// second (ext4 with 256-byte inodes, tmpfs, btrfs, xfs, overlay), a write
// moves it, whatever times the writer puts back afterwards (since Linux
// 6.13 to a time of its own once the time was read, as the fstat at the
// open does; before, in steps of the kernel's tick): the times tell a
// rewrite, and no watch is set up, as closing an inotify instance that held
// one waits for a grace period of the kernel's SRCU (8 to 16 ms in runs
// back to back, ten to twenty times the listing of 1 MiB). Where it keeps
// whole seconds (ext4 with 128-byte inodes, FAT, exFAT under FUSE) or
// hundredths (exFAT in the kernel), a rewrite within one of them moves no
// time, and only a watch tells it. A fine change time that falls on a whole
// hundredth, one in ten million, only costs a watch.
bool times_tell_writes(const file_version& opened)
{
    constexpr std::int64_t hundredth = 10000000;
    return opened.changed.nanoseconds % hundredth != 0;
}
#endif

} // namespace

// A directory opens for reading on some systems and then fails every read;
// it is refused here so that it fails alike everywhere. The check looks at
// the file that was opened, not at the name, which may since name another.
std::FILE* open_input(const native_char* name)
{
    std::FILE* file = open_by_name(name);
    if (file != nullptr && is_directory(file)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

#ifdef _WIN32
file_version version_of(std::FILE* file)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO times;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times))
        return {};
    const auto size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    return {true,
            true,
            size,
            time_of(times.LastWriteTime),
            time_of(times.ChangeTime),
            {},
            static_cast<std::uint64_t>(_ftelli64(file))};
}
#else
file_version version_of(std::FILE* file)
{
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // A file that gives bytes without holding any blocks of storage (those
    // under /proc and /sys) has a size the system makes up. WASI tells no
    // blocks, so there no size is taken as known, and no permissions or
    // owners, so there the change time is compared alone, as on Windows.
    bool size_known = false;
    file_attributes attributes{};
#ifndef __wasi__
    size_known = status.st_blocks > 0;
    attributes = {status.st_mode, status.st_uid, status.st_gid, status.st_nlink};
#endif
    return {true,
            size_known,
            static_cast<std::uint64_t>(status.st_size),
            time_of(status.st_mtim),
            time_of(status.st_ctim),
            attributes,
            static_cast<std::uint64_t>(ftello(file))};
}
#endif

#ifdef __linux__
// IN_MODIFY is raised by every write and truncation, and not by a change of
// permissions. A file that the first read takes whole is listed from that
// one read, a write before or after it leaving the listing of one version,
// and is worth no wait at the end. Four system calls: the instance, the
// watch, and at the end one read and the close.
write_watch watch_writes(std::FILE* file, const file_version& opened)
{
    if (!opened.regular || opened.size <= FIRST_READ_BYTES || times_tell_writes(opened))
        return {-1};
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0)
        return {-1};
    if (inotify_add_watch(watch, descriptor_path(fileno(file)).data(), IN_MODIFY) < 0) {
        close(watch);
        return {-1};
    }
    return {watch};
}

// Besides IN_MODIFY the kernel queues only IN_Q_OVERFLOW (writes were
// lost) and IN_IGNORED or IN_UNMOUNT (the watch is gone): whichever came,
// the file may have been written.
bool end_watch(write_watch watch)
{
    if (watch.descriptor < 0)
        return false;
    inotify_event event;
    const bool none_queued = read(watch.descriptor, &event, sizeof event) < 0 && errno == EAGAIN;
    close(watch.descriptor);
    return !none_queued;
}
#else
// No system call here tells a write apart from other changes: the change
// time alone tells them.
write_watch watch_writes(std::FILE* /*file*/, const file_version& /*opened*/)
{
    return {-1};
}

bool end_watch(write_watch /*watch*/)
{
    return false;
}
#endif

// A chmod, a chown or a hard link moves the change time with the attributes;
// a rewrite moves it alone, whatever times its writer puts back. So a
// chmod and a rewrite in one listing look like a chmod, and anything else
// that moves the change time alone (a rename on ext4 and tmpfs, a chmod to
// the mode the file had) like a rewrite.
bool changed_since(const file_version& opened, const file_version& now, bool written)
{
    if (!opened.regular || !now.regular)
        return false;
    const bool changed_alone = now.changed != opened.changed && now.attributes == opened.attributes;
    return written || changed_alone || now.size != opened.size || now.modified != opened.modified ||
           (now.size_known && now.position != now.size);
}

#ifdef _WIN32
// In pieces that never split a surrogate pair, so that a fixed buffer holds
// each piece in any code page (at most four bytes a unit).
void write_name(const wchar_t* name, std::FILE* out)
{
    constexpr int PIECE = 256;
    std::array<char, 4 * PIECE> narrow;
    for (std::size_t left = std::wcslen(name); left > 0;) {
        int units = left < PIECE ? static_cast<int>(left) : PIECE;
        if (units == PIECE && IS_HIGH_SURROGATE(name[units - 1]))
            --units;
        const int bytes = WideCharToMultiByte(CP_ACP, 0, name, units, narrow.data(),
                                              static_cast<int>(narrow.size()), nullptr, nullptr);
        std::fwrite(narrow.data(), 1, static_cast<std::size_t>(bytes > 0 ? bytes : 0), out);
        name += units;
        left -= static_cast<std::size_t>(units);
    }
}
#else
void write_name(const char* name, std::FILE* out)
{
    std::fputs(name, out);
}
#endif

} // namespace vantrel
