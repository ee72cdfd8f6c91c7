// What an import does with each statement line, decided before anything is written: seen before,
// matched to a record entered by hand, new with a confident guess of name and account, or kept
// for review. Matching is indexed by amount; guessing is indexed by the start of each name.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/bank_files.h"
#include "data/records.h"
#include "data/statement_file.h"

enum class Line_Status { Seen, Matched, New, Review };

struct Line_Plan {
    Line_Status Status = Line_Status::Review;
    Record_Kind Kind = Record_Kind::Expense;   // money out: expense; money in: receipt
    long Record = -1;            // matched (from 0); set for new lines once posted
    std::string Name;            // proposed or matched
    std::string Account;         // expenses: proposed or matched
    bool Waiting_Already = false;// a review line kept by an earlier import
};

// The words of a bank's description or of a name that say who it is: upper case, split at
// anything but a letter (so NAME*CODE joins come apart), without words holding digits (card and
// store numbers, dates, reference codes) and without the bank's own words (POS, PURCHASE, ...).
std::vector<std::string> Payee_Words(const std::string& text);

// Names of earlier records with the accounts used with each.
struct Known_Payee {
    std::string Name;
    std::string Key;             // its words joined
    std::vector<size_t> Word_Ends;   // where in Key each word ends
    std::unordered_map<std::string, int> Accounts;   // account -> records
    long Last = -1;              // the latest record's number
    std::string Last_Account;
};
struct Payee_Index {
    std::vector<Known_Payee> Payees;
    std::unordered_map<std::string, std::vector<int>> By_Start;   // first letters of the key -> payees
};
Payee_Index Expense_Payees(const std::vector<ExpenseRec>& expenses);
Payee_Index Receipt_Payees(const std::vector<ReceiptRec>& receipts);

struct Payee_Guess {
    bool Sure = false;
    std::string Name;
    std::string Account;   // the account most used with the name (expenses)
};
// The earlier name most like the description; Sure only when one name stands out clearly.
Payee_Guess Guess_Payee(const Payee_Index& index, const std::string& description, bool want_account);

// Where the records come from: each call hands every record of its file to the visit, in file
// order (record numbers from 0). The books need not be held whole to be weighed.
using Expense_Visit = std::function<void(long record, const ExpenseRec&)>;
using Receipt_Visit = std::function<void(long record, const ReceiptRec&)>;
struct Import_Records {
    std::function<void(const Expense_Visit&)> Each_Expense;
    std::function<void(const Receipt_Visit&)> Each_Receipt;
};

// One plan per statement line, in order.
std::vector<Line_Plan> Plan_Import(const Statement& statement, const Import_Records& records, const Bank_State& state);
std::vector<Line_Plan> Plan_Import(const Statement& statement, const std::vector<ExpenseRec>& expenses,
                                   const std::vector<ReceiptRec>& receipts, const Bank_State& state);
