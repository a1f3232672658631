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

VANTREL_EXPORT(scan_start_address)
std::uint32_t scan_start_address(const char* text, std::size_t size)
{
    return vantrel::scan_address({text, size});
}

// The shape of the listing's text, which the page reads back: the bytes of
// a group, the groups of a line, the characters of a value, and the mask of
// a checksum. The page takes these from here, and states them nowhere else.
VANTREL_EXPORT(listing_shape) const std::uint32_t* listing_shape()
{
    static constexpr std::uint32_t shape[] = {static_cast<std::uint32_t>(vantrel::GROUP_BYTES),
                                              static_cast<std::uint32_t>(vantrel::GROUPS_PER_LINE),
                                              static_cast<std::uint32_t>(vantrel::VALUE_CHARS),
                                              vantrel::CHECKSUM_MASK};
    return shape;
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
        vantrel::format_text(vantrel::chosen_routine(), in, count, address, file_end != 0, out) -
        out);
}
