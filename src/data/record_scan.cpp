/*
 * Searches a text field block by block in its stored bytes and returns at the first match, reading
 * no later block.
 */
#include "data/record_scan.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files.h"

long Find_First_Str(RecFile& f, long count, Field_Place place, std::string_view text)
{
    const long size = f.Rec_Size;
    const size_t width = static_cast<size_t>(place.Width - 1);
    // A text longer than the field never matches; nothing need be read to know it.
    if (count <= 0 || size < place.Offset + place.Width || text.size() > width) return -1;
    // At least one record per block, even if a record exceeds Scan_Block_Bytes; 80-byte records
    // give 65536 / 80 = 819.
    const long per_block = Scan_Block_Bytes / size > 0 ? Scan_Block_Bytes / size : 1;
    std::vector<uint8_t> block(static_cast<size_t>(per_block * size));
    const uint8_t want = static_cast<uint8_t>(text.size());
    for (long first = 0; first < count; first += per_block) {
        const long n = count - first < per_block ? count - first : per_block;
        Rec_Read_At(f, static_cast<int64_t>(first) * size, block.data(), n * size);
        const uint8_t* field = block.data() + place.Offset;
        for (long k = 0; k < n; ++k, field += size) {
            // Keeps the compare inside the field: in a 7-byte field a length byte of 200 counts as
            // 6.
            const size_t len = field[0] > width ? width : field[0];
            if (len == want && std::memcmp(field + 1, text.data(), len) == 0) return first + k;
        }
    }
    return -1;
}
