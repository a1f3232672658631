#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "listing/checksum.hpp"
#include "listing/format_blocks.hpp"

namespace vantrel {

// The file is read in chunks, and the text of each written in one piece: a
// short file in small static buffers, and once the first read has come back
// full, the rest in chunks sixteen times larger, in memory of its own (see
// long_file_memory.hpp). doc/speed.md, "Reads and memory", says why these
// sizes. The output is the same as block by block.
inline constexpr std::size_t FIRST_READ_BYTES = std::size_t{32} << 10;
inline constexpr std::size_t LONG_READ_BYTES = std::size_t{512} << 10;

enum class listing_status {
    complete,     // the file was listed to its end
    read_failed,  // reading failed; every line written is whole and correct
    write_failed, // `out` refused the listing; nothing more was written
};

// Lists `in` from where it stands to its end on `out`: one line of group
// checksums for every block, the first group at `start_address`.
listing_status list_checksums(std::FILE* in, std::uint32_t start_address, std::FILE* out);

// The most text that `count` bytes of input make: a line a block, and the
// line of a part block.
constexpr std::size_t text_bytes(std::size_t count)
{
    return (count / BLOCK_BYTES + 1) * LINE_CHARS;
}

// Writes the text of `count` bytes of input to `out`, which has room for
// text_bytes(count), and returns its end: a line for each whole block, the
// first group at `address`, by `format`; and where the input ends the file,
// the line of the file's last, part block, which is an empty line when the
// file is a whole number of blocks (none included). A file's listing is the
// text of all its bytes; the text of any run of whole blocks is their lines
// of it, which is how the web page lists a file a slice at a time.
char* format_text(block_routine format, const unsigned char* in, std::size_t count,
                  std::uint32_t address, bool file_end, char* out);

} // namespace vantrel
