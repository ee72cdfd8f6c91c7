// Transaction records as the bytes the program writes them, for tests that build data files.
#pragma once
#include <string>

#include "data/records.h"
#include "core/money.h"

inline std::string Record_Bytes(const ExpenseRec& r)
{
    uint8_t b[Expense_Size];
    Expense_To_Bytes(r, b);
    return std::string(reinterpret_cast<char*>(b), Expense_Size);
}

inline std::string Record_Bytes(const ReceiptRec& r)
{
    uint8_t b[Receipt_Size];
    Receipt_To_Bytes(r, b);
    return std::string(reinterpret_cast<char*>(b), Receipt_Size);
}

// One record from its fields in record order (the date stored, YYMMDD); the amounts in dollars.
inline std::string Expense_Bytes(const std::string& date, const std::string& paid_to, const std::string& account,
                                 const std::string& check, double amount, const std::string& description)
{
    ExpenseRec r;
    r.Date = date;
    r.PaidTo = paid_to;
    r.Account = account;
    r.CheckNo = check;
    r.Amount = Real48_From_Double(amount);
    r.Description = description;
    return Record_Bytes(r);
}

inline std::string Receipt_Bytes(const std::string& date, const std::string& from, const std::string& invoice,
                                 const std::string& check, double state, double city, double other, double amount,
                                 const std::string& for_what)
{
    ReceiptRec r;
    r.Date = date;
    r.ReceivedFrom = from;
    r.InvoiceNo = invoice;
    r.CheckNo = check;
    r.StateTax = Real48_From_Double(state);
    r.CityTax = Real48_From_Double(city);
    r.OtherTax = Real48_From_Double(other);
    r.Amount = Real48_From_Double(amount);
    r.ReceivedFor = for_what;
    return Record_Bytes(r);
}
