// Finding a record by a text field without decoding every record: the file is read a block of
// whole records at a time and each record's stored bytes are compared where the field lies.
#pragma once
#include <string_view>

#include "data/records.h"

struct RecFile;

// Records read per call: the find reads the file in as few calls as fit this many bytes.
constexpr long Scan_Block_Bytes = 64 * 1024;

// The first of records 0 .. count - 1 of f (records of f.Rec_Size bytes) whose Str field at place
// holds exactly text, as Get_Field would decode it (a damaged length above the field's width
// counts as the width); -1 when none does. A read failure stops the program as any record read does.
long Find_First_Str(RecFile& f, long count, Field_Place place, std::string_view text);
