// What the web page calls in the WebAssembly module: the tool's own code,
// which lists the slices of a file that the page reads itself, and reads the
// start address as the tool does. The module's start, the command line
// program, is never run by the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cli/scan_address.hpp"
#include "listing/list_checksums.hpp"

#define VANTREL_EXPORT(name) extern "C" __attribute__((export_name(#name)))

// Room in the module's memory for the page to put bytes in and take text
// from; the page's instance lasts for one job, so nothing is freed.
VANTREL_EXPORT(allocate) unsigned char* allocate(std::size_t size)
{
    return static_cast<unsigned char*>(std::malloc(size + 1));
}

VANTREL_EXPORT(scan_start_address) std::uint32_t scan_start_address(const char* text, std::size_t size)
{
    return vantrel::scan_address({text, size});
}

VANTREL_EXPORT(text_bytes) std::size_t text_bytes(std::size_t count)
{
    return vantrel::text_bytes(count);
}

// The text of `count` bytes that lie at `address`, `file_end` where they end
// the file; gives its length.
VANTREL_EXPORT(format_text)
std::size_t format_text(const unsigned char* in, std::size_t count, std::uint32_t address,
                        int file_end, char* out)
{
    return static_cast<std::size_t>(
        vantrel::format_text(vantrel::chosen_routine(), in, count, address, file_end != 0, out) - out);
}
