// The order of the transaction files: stored YYMMDD dates as a sort key. Kept beside the engine
// so that the engine's loops can compute it in place (see LSort::Sort_Run_By_Key).
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/dates.h"
#include "sort/sort_engine.h"

// Stored YYMMDD dates in date order across the turn of the century: a date compares as its text
// with the two century digits of its year in front, so 000101 follows 991231 and dates of one
// century keep their text order. A date whose year is not two digits compares as it stands.
// The key is that text as a big-endian number, zero-padded, with its length after it to break
// ties (a prefix first, as for texts).
class Stored_Date_Key {
public:
    // offset: where the Str(6) date lies in records of rec_size bytes.
    Stored_Date_Key(int offset, long rec_size)
        : At(offset), Whole_Load(offset + 1 + 8 <= rec_size), Century(Century_Digits().data())
    {
    }

    Sort_Key operator()(const void* record) const
    {
        const uint8_t* field = static_cast<const uint8_t*>(record) + At;
        int len = field[0] > Width ? Width : field[0];
        if (len == 0) return {0, 0};
        uint64_t text = 0;
        if (Whole_Load) {
            std::memcpy(&text, field + 1, 8);
            if constexpr (std::endian::native == std::endian::little) text = __builtin_bswap64(text);
            text &= ~uint64_t{0} << (64 - 8 * len);
        } else {
            for (int k = 0; k < len; ++k) text |= static_cast<uint64_t>(field[1 + k]) << (56 - 8 * k);
        }
        unsigned y1 = static_cast<unsigned>(field[1]) - '0', y2 = static_cast<unsigned>(field[2]) - '0';
        if (len >= 2 && y1 <= 9 && y2 <= 9) return {Century[y1 * 10 + y2] << 48 | text >> 16, static_cast<uint64_t>(len + 2)};
        return {text, static_cast<uint64_t>(len)};
    }

private:
    static constexpr int Width = 6;   // Str(6)
    // The century table is shared, not part of each key: a key stays small enough to hold in place.
    int At;
    bool Whole_Load;   // the eight bytes after the length byte lie within the record
    const uint64_t* Century;

    static uint64_t Digits(int two) { return static_cast<uint64_t>(('0' + two / 10 % 10) << 8 | ('0' + two % 10)); }
    // The two century digits of each two-digit year, as they stand before it in the key.
    static const std::array<uint64_t, 100>& Century_Digits()
    {
        static const std::array<uint64_t, 100> table = [] {
            std::array<uint64_t, 100> t{};
            for (int yy = 0; yy < 100; ++yy) t[static_cast<size_t>(yy)] = Digits(Expand_Year(yy) / 100);
            return t;
        }();
        return table;
    }
};
