// Transaction records to bytes and back, and the date forms of a record.
#include "data/records.h"

#include <cstring>

#include "core/text.h"

const std::string Deleted_Record_Name = "DELETED RECORD";

std::string Get_Str(const uint8_t* field, int n)
{
    std::string text;
    // The field is treated as a record of its own: offset 0, and n + 1 bytes to include the length
    // byte.
    Get_Field(field, Field_Place{0, n + 1}, text);
    return text;
}

void Put_Str(uint8_t* field, int n, const std::string& text)
{
    // With n = 6, 12345678 is stored as length 6 and 123456; n must stay within 255 to fit the
    // length byte.
    size_t len = text.size() < static_cast<size_t>(n) ? text.size() : static_cast<size_t>(n);
    field[0] = static_cast<uint8_t>(len);
    std::memcpy(field + 1, text.data(), len);
}

ExpenseRec Expense_From_Bytes(const uint8_t* bytes)
{
    ExpenseRec r;
    Fields_From_Bytes(bytes, r);
    return r;
}

void Expense_To_Bytes(const ExpenseRec& rec, uint8_t* bytes) { Fields_To_Bytes(rec, bytes); }

ReceiptRec Receipt_From_Bytes(const uint8_t* bytes)
{
    ReceiptRec r;
    Fields_From_Bytes(bytes, r);
    return r;
}

void Receipt_To_Bytes(const ReceiptRec& rec, uint8_t* bytes) { Fields_To_Bytes(rec, bytes); }

namespace {
template <typename Rec>
void Read_Record(RecFile& f, Rec& rec)
{
    // Sized by the record type, so f must be open with the matching record size: 80 bytes for
    // expenses, 102 for receipts.
    uint8_t buf[sizeof rec.Raw];
    Rec_Read(f, buf);
    Fields_From_Bytes(buf, rec);
}
}  // namespace

void Read_Expense(RecFile& f, ExpenseRec& rec) { Read_Record(f, rec); }
void Read_Receipt(RecFile& f, ReceiptRec& rec) { Read_Record(f, rec); }
