// Record layouts of the transaction files and the Str(N) text fields they are made of.
// Every reader and writer of Expenses.Dat and Receipts.Dat goes through the tables here.
#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/dates.h"
#include "core/money.h"
#include "core/posting.h"
#include "platform/files.h"

// Str(N): a length byte and then up to N characters, N + 1 bytes in all. Bytes after the
// length are not part of the value and are left as they are when a field is written.
std::string Get_Str(const uint8_t* field, int n);            // a damaged length above N gives N characters
void Put_Str(uint8_t* field, int n, const std::string& text); // cut to N characters

// Where a field lies in its record.
struct Field_Place {
    int Offset;
    int Width;   // bytes; for a Str(N) field N + 1
};

constexpr long Expense_Size = 80;
namespace Expense_Layout {
constexpr Field_Place Date{0, 7}, PaidTo{7, 26}, Account{33, 3}, CheckNo{36, 7}, Amount{43, 6}, Description{49, 31};
}

constexpr long Receipt_Size = 102;
namespace Receipt_Layout {
constexpr Field_Place Date{0, 7}, ReceivedFrom{7, 26}, InvoiceNo{33, 7}, CheckNo{40, 7}, StateTax{47, 6},
    CityTax{53, 6}, OtherTax{59, 6}, Amount{65, 6}, ReceivedFor{71, 31};
}

// A record in memory. Raw holds the bytes as last read (zero in a new record), so that writing a
// record back keeps the bytes after each text's used length.
struct ExpenseRec {
    std::string Date;          // YYMMDD on disk; MMDDYY while on an entry screen
    std::string PaidTo;
    std::string Account;
    std::string CheckNo;
    Real48 Amount;
    std::string Description;
    uint8_t Raw[Expense_Size] = {};
};

struct ReceiptRec {
    std::string Date;
    std::string ReceivedFrom;
    std::string InvoiceNo;
    std::string CheckNo;
    Real48 StateTax;
    Real48 CityTax;
    Real48 OtherTax;
    Real48 Amount;
    std::string ReceivedFor;
    uint8_t Raw[Receipt_Size] = {};
};

// Every field of a record with where it lies, in record order: fn(place, member). These tables are
// the one mapping of members to bytes; Fields_From_Bytes and Fields_To_Bytes run them.
template <typename R, typename Fn>
    requires std::same_as<std::remove_const_t<R>, ExpenseRec>
void Each_Field(R& r, Fn&& fn)
{
    namespace L = Expense_Layout;
    fn(L::Date, r.Date);
    fn(L::PaidTo, r.PaidTo);
    fn(L::Account, r.Account);
    fn(L::CheckNo, r.CheckNo);
    fn(L::Amount, r.Amount);
    fn(L::Description, r.Description);
}

template <typename R, typename Fn>
    requires std::same_as<std::remove_const_t<R>, ReceiptRec>
void Each_Field(R& r, Fn&& fn)
{
    namespace L = Receipt_Layout;
    fn(L::Date, r.Date);
    fn(L::ReceivedFrom, r.ReceivedFrom);
    fn(L::InvoiceNo, r.InvoiceNo);
    fn(L::CheckNo, r.CheckNo);
    fn(L::StateTax, r.StateTax);
    fn(L::CityTax, r.CityTax);
    fn(L::OtherTax, r.OtherTax);
    fn(L::Amount, r.Amount);
    fn(L::ReceivedFor, r.ReceivedFor);
}

// One field between a record's bytes and its member. Reading assigns, so a record decoded again
// and again (a report's pass over a file) keeps its texts' storage.
inline void Get_Field(const uint8_t* rec, Field_Place f, std::string& text)
{
    size_t len = rec[f.Offset] > f.Width - 1 ? static_cast<size_t>(f.Width - 1) : rec[f.Offset];
    // Cleared and appended rather than assigned: the storage is kept, and the general replace
    // (with its checks for overlapping text) is not needed.
    text.clear();
    text.append(reinterpret_cast<const char*>(rec + f.Offset + 1), len);
}
inline void Get_Field(const uint8_t* rec, Field_Place f, Real48& value) { std::memcpy(value.B, rec + f.Offset, 6); }
inline void Put_Field(uint8_t* rec, Field_Place f, const std::string& text) { Put_Str(rec + f.Offset, f.Width - 1, text); }
inline void Put_Field(uint8_t* rec, Field_Place f, const Real48& value) { std::memcpy(rec + f.Offset, value.B, 6); }

// A record's bytes into a record in memory (Raw and every field), and back: Raw, then every field
// over it, so the bytes after each text's used length are the ones last read.
template <typename R>
void Fields_From_Bytes(const uint8_t* bytes, R& rec)
{
    std::memcpy(rec.Raw, bytes, sizeof rec.Raw);
    Each_Field(rec, [bytes](Field_Place f, auto& field) { Get_Field(bytes, f, field); });
}

template <typename R>
void Fields_To_Bytes(const R& rec, uint8_t* bytes)
{
    std::memcpy(bytes, rec.Raw, sizeof rec.Raw);
    Each_Field(rec, [bytes](Field_Place f, const auto& field) { Put_Field(bytes, f, field); });
}

// The name written over a deleted record's PaidTo or ReceivedFrom.
extern const std::string Deleted_Record_Name;

// Bytes to record and back (the sort engine moves records as bytes).
ExpenseRec Expense_From_Bytes(const uint8_t* bytes);
void Expense_To_Bytes(const ExpenseRec& rec, uint8_t* bytes);
ReceiptRec Receipt_From_Bytes(const uint8_t* bytes);
void Receipt_To_Bytes(const ReceiptRec& rec, uint8_t* bytes);

// One record at the file's current position (which then moves on by one). Failures stop the
// program with the runtime error number. The books write them (books/books.h).
void Read_Expense(RecFile& f, ExpenseRec& rec);
void Read_Receipt(RecFile& f, ReceiptRec& rec);
