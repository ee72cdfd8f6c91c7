// Transaction records to bytes and back, and the date forms of a record.
#include "data/records.h"

#include <cstring>

#include "ui/dates.h"
#include "ui/text.h"

const std::string Deleted_Record_Name = "DELETED RECORD";

std::string Get_Str(const uint8_t* field, int n)
{
    std::string text;
    Get_Field(field, Field_Place{0, n + 1}, text);
    return text;
}

void Put_Str(uint8_t* field, int n, const std::string& text)
{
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
    uint8_t buf[sizeof rec.Raw];
    Rec_Read(f, buf);
    Fields_From_Bytes(buf, rec);
}

template <typename Rec>
void Write_Record(RecFile& f, const Rec& rec)
{
    uint8_t buf[sizeof rec.Raw];
    Fields_To_Bytes(rec, buf);
    Rec_Write(f, buf);
}

template <typename Rec>
long Append_Record(RecFile& f, const Rec& rec)
{
    long n = Rec_Count(f);
    Rec_Seek(f, n);
    Write_Record(f, rec);
    return n;
}
}  // namespace

void Read_Expense(RecFile& f, ExpenseRec& rec) { Read_Record(f, rec); }
void Write_Expense(RecFile& f, const ExpenseRec& rec) { Write_Record(f, rec); }
void Read_Receipt(RecFile& f, ReceiptRec& rec) { Read_Record(f, rec); }
void Write_Receipt(RecFile& f, const ReceiptRec& rec) { Write_Record(f, rec); }
long Append_Expense(RecFile& f, const ExpenseRec& rec) { return Append_Record(f, rec); }
long Append_Receipt(RecFile& f, const ReceiptRec& rec) { return Append_Record(f, rec); }

std::string Stored_Date(const std::string& typed) { return Right_Part(typed, 2) + Left_Part(typed, 4); }

std::string Typed_Date(const std::string& stored)
{
    return Mid_Part(stored, 3, 2) + Mid_Part(stored, 5, 2) + Mid_Part(stored, 1, 2);
}

std::string Shown_Date(const std::string& stored)
{
    std::string year = Mid_Part(stored, 1, 2);
    bool digits = year.size() == 2 && year[0] >= '0' && year[0] <= '9' && year[1] >= '0' && year[1] <= '9';
    // A damaged year has no century to give; it is shown as it stands.
    if (digits) year = Int_Text(Expand_Year(Text_To_Int(year)));
    return Mid_Part(stored, 3, 2) + "/" + Mid_Part(stored, 5, 2) + "/" + year;
}

int Month_Of_Stored(const std::string& stored) { return Text_To_Int(Mid_Part(stored, 3, 2)); }

int Account_Record_No(const std::string& account)
{
    int n = Text_To_Int(account);
    // A negative or oversized number would address a record outside the totals file.
    return n >= 0 && n < 100 ? n : 0;
}
