#include "cli/run_tool.hpp"

#include <cstdio>
#include <cstdlib>

#include "cli/scan_address.hpp"
#include "listing/list_checksums.hpp"

namespace vantrel {
namespace {

void report(const char* what, const native_char* name, const char* why = "")
{
    std::fputs(what, stdout);
    write_name(name, stdout);
    std::fputs(why, stdout);
    std::fputc('\n', stdout);
}

// The listing hands standard output its text a chunk at a time, so a stream
// buffer only adds a copy: glibc fills its buffer with the first bytes of a
// large write, and writes them apart from the rest. Windows keeps its
// buffer, through which the runtime turns LF into CR LF.
void unbuffer_listing_output()
{
#ifndef _WIN32
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#endif
}

// The listing of an open file, and whether the file changed meanwhile: a
// listing of no one version of the file is no listing of it.
struct watched_listing {
    listing_status status;
    bool changed;
};

watched_listing list_watched(std::FILE* file, std::uint32_t start_address)
{
    const file_version opened = version_of(file);
    const write_watch watch = watch_writes(file, opened);
    unbuffer_listing_output();
    const listing_status status = list_checksums(file, start_address, stdout);
    const bool written = end_watch(watch);
    return {status,
            status == listing_status::complete && changed_since(opened, version_of(file), written)};
}

int list_named_file(int argc, const native_char* const argv[])
{
    if (argc < 3) {
        std::fputs("usage: vantrel start-address file-name\n", stdout);
        return EXIT_FAILURE;
    }
    const std::uint32_t start_address = scan_address(argv[1]);
    const native_char* name = argv[2];
    std::FILE* file = open_input(name);
    if (file == nullptr) {
        report("cannot open ", name);
        return EXIT_FAILURE;
    }
    const watched_listing listing = list_watched(file, start_address);
    std::fclose(file);
    if (listing.status == listing_status::read_failed)
        report("cannot read ", name);
    else if (listing.changed)
        report("cannot read ", name, ": the file changed while it was listed");
    return listing.status == listing_status::complete && !listing.changed ? EXIT_SUCCESS
                                                                          : EXIT_FAILURE;
}

} // namespace

// Flushed apart from the close: wine's C runtime tells a failed flush from
// fflush but not from fclose.
bool close_output(std::FILE* out)
{
    const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
    return std::fclose(out) == 0 && written;
}

int run_tool(int argc, const native_char* const argv[])
{
    const int status = list_named_file(argc, argv);
    return close_output(stdout) ? status : EXIT_FAILURE;
}

} // namespace vantrel
