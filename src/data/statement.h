// Bank statements as lines: the CSV reader (RFC 4180 quoting, a header row recognised by its
// names, or a rules file that says which column is which), the rules file itself, the OFX reader
// (through libofx), the checks every statement passes before anything is posted, and the identity
// by which a line is known again on a later import.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/dates.h"

// One transaction of a statement. Money in is positive, money out negative.
struct Statement_Line {
    int Line = 0;               // the line of the file it begins on (from 1)
    int Year = 0, Month = 0, Day = 0;
    int64_t Cents = 0;
    std::string Check;          // the cheque number; empty when the bank gives none
    std::string Description;    // as the bank wrote it (UTF-8)
    std::string Bank_Id;        // the bank's own transaction id (OFX); empty for CSV
    std::string Identity;       // set by Set_Identities
};

enum class Party_Kind { Supplier, Customer };

// An `if TEXT` block of a rules file: the first whose text the description holds wins.
struct Statement_Rule {
    std::string Text;           // upper case; matched without regard to case
    bool Has_Party = false;
    Party_Kind Kind = Party_Kind::Supplier;
    std::string Name;
    std::string Account;        // two digits, or empty
};

enum class Csv_Column { Ignore, Date, Description, Amount, Debit, Credit, Check };

struct Statement_Rules {
    int Skip = 0;                      // lines before the first row that counts
    std::vector<Csv_Column> Fields;    // empty: the header row names the columns
    std::string Date_Format;           // strftime letters; empty: the form is recognised
    char Decimal_Mark = '.';
    bool Money_Out_Positive = false;
    std::vector<Statement_Rule> Rules;
};

// What stops a statement: the line (from 1; 0 for the file as a whole) and what is wrong there.
struct Statement_Error {
    int Line = 0;
    std::string What;
};

// Longest line a statement may hold; anything near it is no bank's line.
constexpr size_t Max_Statement_Line = 4096;
// Largest amount a record holds, in cents.
constexpr int64_t Max_Statement_Cents = 99999999;

// Throws Statement_Error for an empty file, a NUL or other binary byte, or an over-long line.
void Check_Statement_Text(const std::string& bytes);
// The rules file's lines; throws Statement_Error (its line in the rules file).
Statement_Rules Parse_Statement_Rules(const std::string& bytes);
// Every row of a CSV statement after the checks above; throws Statement_Error.
std::vector<Statement_Line> Parse_Csv_Statement(const std::string& bytes, const Statement_Rules& rules);
// True when the bytes are an OFX or QFX file (version 1 or 2) rather than CSV.
bool Looks_Like_Ofx(const std::string& bytes);
// The line on which each transaction (<STMTTRN>) of an OFX file begins, in order.
std::vector<int> Ofx_Transaction_Lines(const std::string& bytes);

// The index of the first rule whose text the description holds; -1 for none.
int Rule_For(const std::vector<Statement_Rule>& rules, const std::string& description);

// Each line's identity: the bank's id when it has one, else its date, amount, cheque number and
// description; equal lines of one statement are told apart by their count (the second coffee of
// a day is "#2").
void Set_Identities(std::vector<Statement_Line>& lines);

// "YYYY-MM-DD" (a line's date is a real day: Real_Day, core/dates.h).
std::string Statement_Iso_Date(const Statement_Line& line);
