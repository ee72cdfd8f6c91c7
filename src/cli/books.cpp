// Reading the books whole for the command line.
#include "cli/books.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/datafiles.h"
#include "data/query.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/progress.h"
#include "core/text.h"

// Reads the books' data files for the command line and turns what is missing, unreadable or
// damaged into a thrown Cli_Failure that names the file. The loaders take a whole file into memory
// through Read_Data_File, while the visitors check the size first and then go through the file a
// block at a time. Total_At and Index_At pick values out of bytes already loaded, and the date and
// amount helpers refuse values the books cannot hold. Callers get plain results and need no error
// codes, because a failure never returns to them.
std::string Shown_Name(const std::string& file) { return Host_Path(file); }

std::string Error_Text(int code)
{
    switch (code) {
    case Runtime_Code::File_Not_Found: return "file not found";
    case Runtime_Code::Path_Not_Found: return "folder not found";
    case Runtime_Code::Too_Many_Open_Files: return "too many open files";
    case Runtime_Code::Access_Denied: return "access denied";
    case Runtime_Code::Read_Past_End: return "read past the end of the file";
    case Runtime_Code::Disk_Full: return "disk full or write failed";
    case Runtime_Code::Hardware_Failure: return "input/output error";
    default: return Runtime_Error_Name(code);
    }
}

namespace {
// Throws, so code after a call can rely on the check having passed.
[[noreturn]] void Bad_Data(const std::string& file, const std::string& what)
{
    throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(file) + ": " + what};
}

}  // namespace

// A negative size, which File_Size gives when it cannot tell one, passes here; the read or open
// that follows reports the file.
void Refuse_Oversized(const std::string& file, int64_t size)
{
    if (size > Max_Data_File)
        Bad_Data(file, "damaged data file: " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(Max_Data_File) + " a data file can hold");
}

namespace {
[[noreturn]] void Unreadable(const std::string& file, int code)
{
    if (code == Runtime_Code::File_Not_Found || code == Runtime_Code::Path_Not_Found)
        Bad_Data(file, "missing data file");
    // The size is looked at again because a file over the limit deserves the clearer message. When
    // the size is within the limit this returns and the general message below is used.
    if (code == Runtime_Code::Read_Past_End) Refuse_Oversized(file, File_Size(file));
    Bad_Data(file, "cannot be read: " + Error_Text(code));
}

std::string Read_Data_File(const std::string& file)
{
    std::string bytes;
    // Unreadable does not return, so the bytes handed back are from a successful read.
    if (int code = Try_Read_File(file, bytes, Max_Data_File)) Unreadable(file, code);
    return bytes;
}

// Words a count of bytes: 1 gives "1 byte", 250 gives "250 bytes".
std::string Records_Text(size_t count) { return std::to_string(count) + (count == 1 ? " byte" : " bytes"); }

void Need_Whole_Records(const std::string& file, size_t size, long rec_size)
{
    // With 100-byte records, 250 bytes leave 50 over and are refused. An empty file passes as no
    // records; rec_size must not be 0.
    if (size % static_cast<size_t>(rec_size) != 0)
        Bad_Data(file, "damaged data file: " + Records_Text(size) + " is not a whole number of " +
                           std::to_string(rec_size) + "-byte records");
}

std::string Read_Records(const std::string& file, long rec_size)
{
    std::string bytes = Read_Data_File(file);
    Need_Whole_Records(file, bytes.size(), rec_size);
    return bytes;
}

// A transaction file's size checked as a whole read checks it, before it is read a block at a time.
void Check_Record_File_Size(const std::string& file, long rec_size)
{
    // A file without a size is passed over, so that the open or read after this check gives the
    // reason.
    if (int64_t size = File_Size(file); size >= 0) {
        Refuse_Oversized(file, size);
        Need_Whole_Records(file, static_cast<size_t>(size), rec_size);
    }
}

void Stop_If_Unreadable(const std::string& file, const Query_Result& q)
{
    // The other statuses are not failures of the file and are let through.
    if (q.Status == Query_Status::Missing || q.Status == Query_Status::Read_Failed) Unreadable(file, q.Error);
}

// Every record of a whole file in memory, in file order.
template <typename Rec>
std::vector<Rec> Load_Records(const std::string& file, long rec_size)
{
    std::string bytes = Read_Records(file, rec_size);
    // Read_Records has shown that the size divides evenly, so the walk below ends exactly at the
    // last byte.
    std::vector<Rec> recs(bytes.size() / static_cast<size_t>(rec_size));
    const uint8_t* at = reinterpret_cast<const uint8_t*>(bytes.data());
    for (Rec& r : recs) {
        Fields_From_Bytes(at, r);
        at += rec_size;
    }
    return recs;
}
}  // namespace

void Refuse_Oversized_Transactions()
{
    // A missing file does not stop this check, only one that is too large.
    for (const std::string& file : {Data_File_Names.Expenses, Data_File_Names.Receipts}) Refuse_Oversized(file, File_Size(file));
}

std::vector<ExpenseRec> Load_Expenses() { return Load_Records<ExpenseRec>(Data_File_Names.Expenses, Expense_Size); }

std::vector<ReceiptRec> Load_Receipts() { return Load_Records<ReceiptRec>(Data_File_Names.Receipts, Receipt_Size); }

void Open_Record_File(RecFile& f, const std::string& file, long rec_size)
{
    // Checked before the open, so a damaged size is refused while no file is held open.
    Check_Record_File_Size(file, rec_size);
    if (int code = Rec_Try_Open(f, file, rec_size)) Unreadable(file, code);
}

long Record_Count(RecFile& f) { return Rec_Count(f); }

void Read_Records_At(RecFile& f, const std::string& file, long first, long count, uint8_t* bytes)
{
    // first counts from 0: with 100-byte records, first 3 starts at byte 300. The buffer must have
    // room for count whole records. A failed read is reported as one past the end.
    if (!Rec_Try_Read_At(f, static_cast<int64_t>(first) * f.Rec_Size, bytes, count * f.Rec_Size))
        Unreadable(file, Runtime_Code::Read_Past_End);
}

namespace {
// Every record of a file in file order, through the block reader the reports use; its size is
// checked first, as a whole read checks it.
template <typename Rec, typename Each>
void Visit_Records(const std::string& file, long rec_size, Each each, const std::function<void(long, const Rec&)>& visit)
{
    Check_Record_File_Size(file, rec_size);
    // The reader numbers records from 1 and visit gets them from 0, so its number times rec_size
    // is the record's place in the file. Returning true keeps the reader going to the end; a
    // visitor can stop early only by throwing.
    Stop_If_Unreadable(file, each(file, nullptr, [&visit](long record_no, const Rec& r) {
                           visit(record_no - 1, r);
                           return true;
                       }));
}
}  // namespace

void Each_Stored_Block(const std::string& file, long rec_size,
                       const std::function<void(long first, const uint8_t* bytes, long count)>& visit)
{
    Check_Record_File_Size(file, rec_size);
    // first is turned to count from 0 here too, as Read_Records_At takes it.
    Stop_If_Unreadable(file, Each_Record_Block(file, rec_size, [&visit](long first_no, const uint8_t* bytes, long count) {
                           visit(first_no - 1, bytes, count);
                           return true;
                       }));
}

void Each_Expense_Record(const std::function<void(long, const ExpenseRec&)>& visit)
{
    Visit_Records<ExpenseRec>(Data_File_Names.Expenses, Expense_Size, Each_Expense, visit);
}

void Each_Receipt_Record(const std::function<void(long, const ReceiptRec&)>& visit)
{
    Visit_Records<ReceiptRec>(Data_File_Names.Receipts, Receipt_Size, Each_Receipt, visit);
}

std::vector<std::string> Load_List(const std::string& file)
{
    // Missing is told apart first: the list reader only says it could not open the file.
    Read_Data_File(file);
    std::vector<std::string> lines;
    if (!Read_List_File(file, lines)) Bad_Data(file, "cannot be read");
    return lines;
}

std::string Load_Fixed_File(const std::string& file, long rec_size, int records)
{
    std::string bytes = Read_Data_File(file);
    size_t want = static_cast<size_t>(rec_size) * static_cast<size_t>(records);
    // The size must match exactly, neither shorter nor longer. Total_At and Index_At rely on this,
    // as they check no bounds themselves.
    if (bytes.size() != want)
        Bad_Data(file, "damaged data file: " + Records_Text(bytes.size()) + " where " + std::to_string(records) +
                           " records make " + std::to_string(want));
    return bytes;
}

// record counts from 0 and must lie within the bytes loaded.
Real48 Total_At(const std::string& bytes, int record)
{
    Real48 r;
    std::memcpy(r.B, bytes.data() + static_cast<size_t>(record) * Total_Size, Total_Size);
    return r;
}

int16_t Index_At(const std::string& bytes, int record)
{
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data()) + static_cast<size_t>(record) * Index_Size;
    // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300, and two bytes of 255 give -1.
    return static_cast<int16_t>(b[0] | (b[1] << 8));
}

// record_no serves only the message and is printed as given. The visitors above count from 0, the
// readers beneath them from 1.
Calendar_Date Record_Date(const std::string& stored, const std::string& file, long record_no)
{
    Calendar_Date date;
    if (!Parse_Stored_Date(stored, date))
        Bad_Data(file, "record " + std::to_string(record_no) + ": the date \"" + stored + "\" names no day");
    return date;
}

void Need_Sound_Amount(Real48 value, const std::string& file, long record_no)
{
    if (!Cents_Can_Hold(value))
        Bad_Data(file, "record " + std::to_string(record_no) + ": an amount out of any range the books hold");
}

int64_t Record_Cents(Real48 value, const std::string& file, long record_no)
{
    int64_t cents = 0;
    // Without this check a damaged amount could pass as 0 cents, since the result of Cents_Of is
    // not looked at below.
    Need_Sound_Amount(value, file, record_no);
    Cents_Of(value, cents);
    return cents;
}

// Compares numbers, not text, so "07" matches account 7. The first of two lines with the same
// number wins, and an account not listed gives an empty line.
std::string Account_Line(const std::vector<std::string>& accounts, int account)
{
    for (const std::string& line : accounts)
        if (Text_To_Int(Left_Part(line, 2)) == account) return line;
    return "";
}

std::vector<std::string> Account_Lines_By_Number(const std::vector<std::string>& accounts)
{
    // The index is the account number, 0 to 99, which is all two digits can name. Numbers not
    // listed keep an empty line.
    std::vector<std::string> lines(100);
    for (int n = 0; n < 100; ++n) lines[static_cast<size_t>(n)] = Account_Line(accounts, n);
    return lines;
}

// A deleted record keeps its place in the file and is known by its name alone. Load_Records does
// not leave such records out, so its callers must test for them.
bool Is_Deleted(const std::string& name) { return name == Deleted_Record_Name; }

Bank_State Load_Bank_State()
{
    try {
        return Read_Bank_State();
    } catch (const Bank_File_Error& e) {
        throw Cli_Failure{Cli_Status::Bad_Data, Shown_Name(e.File) + (e.Line > 0 ? ": line " + std::to_string(e.Line) : "") +
                                                    ": " + e.What};
    }
}
