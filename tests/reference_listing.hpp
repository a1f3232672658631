// The listing the plain way, to hold the tool's faster ways against: a
// block at a time, one formatted write of group_checksum's value per group,
// each line ended, and where the bytes end the file, the line of its part
// block (empty when there is none).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "listing/checksum.hpp"

namespace vantrel {

inline std::string reference_listing(std::span<const unsigned char> content, std::uint32_t address,
                                     bool file_end = true)
{
    std::string text;
    char value[8];
    for (std::size_t offset = 0; offset < content.size() || (file_end && offset == content.size());
         offset += BLOCK_BYTES) {
        unsigned char block[BLOCK_BYTES] = {};
        const std::size_t n = std::min(BLOCK_BYTES, content.size() - offset);
        std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(offset), n, block);
        for (std::size_t g = 0; g < GROUPS_PER_LINE && g * GROUP_BYTES < n; ++g) {
            std::snprintf(value, sizeof value, "%03X ",
                          group_checksum(block + g * GROUP_BYTES, address));
            text += value;
            address += GROUP_BYTES;
        }
        text += '\n';
        if (n < BLOCK_BYTES)
            break;
    }
    return text;
}

} // namespace vantrel
