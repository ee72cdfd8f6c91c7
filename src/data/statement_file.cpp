// Reading a statement's file and its rules; OFX through libofx, the maintained OFX parser, which
// reads both the SGML of version 1 and the XML of version 2.
#include "data/statement_file.h"

#include <libofx/libofx.h>

#include <cmath>
#include <ctime>

#include "platform/files.h"
#include "platform/host.h"

// Loads a statement from disk with its optional rules file and returns its lines with their
// identities set. Read_Statement checks the text, reads the rules, then sends the bytes to the OFX
// or the CSV reader. For OFX, libofx calls Ofx_Transaction once per transaction, and an Ofx_Read
// carries lines, count and first error back to Read_Ofx. Statement_Error is caught here and
// rethrown as Statement_File_Error, which adds the file name.
std::string Statement_File_Error::Text() const
{
    return File + (Line > 0 ? ": line " + std::to_string(Line) : std::string()) + ": " + What;
}

namespace {
std::string Read_Whole(const std::string& file, bool& missing)
{
    std::string bytes;
    missing = false;
    int code = Try_Read_File(file, bytes, Max_Data_File);
    if (code == 0) return bytes;
    missing = code == Runtime_Code::File_Not_Found || code == Runtime_Code::Path_Not_Found;
    throw Statement_File_Error{file, 0, missing ? "no such file" : "cannot be read (error " + std::to_string(code) + ")"};
}

struct Ofx_Read {
    std::vector<Statement_Line> Lines;
    std::vector<int> Where;     // the line of each <STMTTRN>
    int Count = 0;
    bool Bad = false;
    Statement_Error Error;
};

int Ofx_Transaction(const struct OfxTransactionData data, void* context)
{
    Ofx_Read& r = *static_cast<Ofx_Read*>(context);
    // Counted before any return, skipped transactions included, so that n matches the position in
    // Where and Read_Ofx can compare the totals.
    int n = r.Count++;
    if (r.Bad) return 0;
    Statement_Line l;
    l.Line = static_cast<size_t>(n) < r.Where.size() ? r.Where[static_cast<size_t>(n)] : 0;
    // The error is stored, not thrown, because libofx is the caller here; Read_Ofx throws it once
    // the library has returned.
    auto fail = [&](const std::string& what) {
        r.Bad = true;
        r.Error = Statement_Error{l.Line, what};
        return 0;
    };
    if (!data.date_posted_valid) return fail("the transaction has no date (DTPOSTED)");
    if (!data.amount_valid || !std::isfinite(data.amount)) return fail("the transaction has no amount (TRNAMT)");
    // The id is required because Set_Identities builds the line's key from it.
    if (!data.fi_id_valid || data.fi_id[0] == 0) return fail("the transaction has no bank id (FITID)");
    std::tm tm{};
    std::time_t t = data.date_posted;
    localtime_r(&t, &tm);
    l.Year = tm.tm_year + 1900;
    l.Month = tm.tm_mon + 1;
    l.Day = tm.tm_mday;
    if (!Real_Day(l.Year, l.Month, l.Day)) return fail("the date (DTPOSTED) is out of range");
    // Rounding matters: 19.99 * 100.0 comes out just under 1999, and a plain cast would cut it to
    // 1998.
    double cents = std::round(data.amount * 100.0);
    if (std::fabs(cents) > static_cast<double>(Max_Statement_Cents))
        return fail("the amount is beyond 999999.99, more than a record can hold");
    l.Cents = static_cast<int64_t>(cents);
    if (l.Cents == 0) return 0;
    std::string account = data.account_id_valid ? data.account_id : "";
    // The account is part of the id, so equal ids in two accounts of one file stay apart.
    l.Bank_Id = account + "/" + data.fi_id;
    if (data.check_number_valid) {
        std::string c = data.check_number;
        size_t nz = c.find_first_not_of("0 ");
        l.Check = nz == std::string::npos ? "" : c.substr(nz);
        while (!l.Check.empty() && l.Check.back() == ' ') l.Check.pop_back();
        if (l.Check.size() > 6) return fail("the cheque number (CHECKNUM) is longer than 6 digits");
    }
    l.Description = data.name_valid ? data.name : "";
    if (l.Description.empty() && data.memo_valid) l.Description = data.memo;
    for (char& c : l.Description)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    r.Lines.push_back(l);
    return 0;
}

std::vector<Statement_Line> Read_Ofx(const std::string& file, const std::string& bytes)
{
    Ofx_Read r;
    r.Where = Ofx_Transaction_Lines(bytes);
    if (r.Where.empty()) throw Statement_Error{0, "an OFX file without transactions (no <STMTTRN>)"};
    // The library speaks on the console unless told not to.
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = 0;
    ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
    LibofxContextPtr ctx = libofx_get_new_context();
    ofx_set_transaction_cb(ctx, Ofx_Transaction, &r);
    std::string host = Host_Path(file);
    int result = libofx_proc_file(ctx, host.c_str(), OFX);
    libofx_free_context(ctx);
    // The stored error comes first because it names a line and a cause. A nonzero result alone is
    // no failure if lines were read; the count below then shows whether a transaction is missing,
    // and Count is the index of the first one not delivered.
    if (r.Bad) throw r.Error;
    if (result != 0 && r.Lines.empty()) throw Statement_Error{0, "the OFX file cannot be read"};
    if (r.Count < static_cast<int>(r.Where.size()))
        throw Statement_Error{r.Where[static_cast<size_t>(r.Count)], "the transaction cannot be read"};
    return r.Lines;
}
}  // namespace

Statement Read_Statement(const std::string& file, const std::string& rules_file)
{
    Statement s;
    s.File = file;
    bool missing = false;
    std::string bytes = Read_Whole(file, missing);
    try {
        Check_Statement_Text(bytes);
    } catch (const Statement_Error& e) {
        throw Statement_File_Error{file, e.Line, e.What};
    }
    Statement_Rules rules;
    std::string rules_name = rules_file.empty() ? file + ".rules" : rules_file;
    // A rules file named by the caller must exist, or Read_Whole throws. The default,
    // "march.csv.rules" for "march.csv", is used only if present.
    if (!rules_file.empty() || File_Exists(rules_name)) {
        std::string rule_bytes = Read_Whole(rules_name, missing);
        try {
            rules = Parse_Statement_Rules(rule_bytes);
        } catch (const Statement_Error& e) {
            throw Statement_File_Error{rules_name, e.Line, e.What};
        }
    }
    // Only the if blocks go into the result; the other settings, such as skip and fields, steer
    // the CSV reader and have no effect on OFX.
    s.Rules = rules.Rules;
    try {
        if (Looks_Like_Ofx(bytes)) {
            s.Format = Statement_Format::Ofx;
            s.Lines = Read_Ofx(file, bytes);
        } else {
            s.Lines = Parse_Csv_Statement(bytes, rules);
        }
    } catch (const Statement_Error& e) {
        throw Statement_File_Error{file, e.Line, e.What};
    }
    Set_Identities(s.Lines);
    return s;
}
