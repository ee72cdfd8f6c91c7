// Logging the books' changes and healing them.
#include "books/change_log_hooks.h"

#include <algorithm>
#include <memory>

#include "books/new_year.h"
#include "data/bank_files.h"
#include "data/change_words.h"
#include "platform/host.h"

namespace {
std::string Plain_Name(const std::string& data_dir, const std::string& file)
{
    if (file.size() > data_dir.size() && file.compare(0, data_dir.size(), data_dir) == 0) return file.substr(data_dir.size());
    return file;
}

bool Is_Record_File(const std::string& plain) { return plain == "Expenses.Dat" || plain == "Receipts.Dat"; }
bool Is_List_File(const std::string& plain)
{
    return plain == "Accounts.Dat" || plain == "Creditor.Dat" || plain == "Customer.Dat";
}
bool Is_Bank_File(const std::string& plain)
{
    for (const std::string& name : Bank_File_Names())
        if (plain == name) return true;
    return false;
}

// The words and kind of a change of one transaction record, from its bytes.
const std::string& Name_Of(const ExpenseRec& r) { return r.PaidTo; }
const std::string& Name_Of(const ReceiptRec& r) { return r.ReceivedFrom; }

template <class Rec>
void Describe(Change_Entry& e, const Change_Image& im, long size, bool expense)
{
    Rec before{}, after{};
    if (im.Before.size() == static_cast<size_t>(size)) Fields_From_Bytes(reinterpret_cast<const uint8_t*>(im.Before.data()), before);
    if (im.After.size() == static_cast<size_t>(size)) Fields_From_Bytes(reinterpret_cast<const uint8_t*>(im.After.data()), after);
    const std::string& old_name = Name_Of(before);
    const std::string& new_name = Name_Of(after);
    if (im.Before.empty())
        e.Kind = expense ? Change_Kind::Expense_Entered : Change_Kind::Receipt_Entered;
    else if (new_name == Deleted_Record_Name && old_name != Deleted_Record_Name)
        e.Kind = expense ? Change_Kind::Expense_Voided : Change_Kind::Receipt_Voided;
    else
        e.Kind = expense ? Change_Kind::Expense_Edited : Change_Kind::Receipt_Edited;
    long record_no = static_cast<long>(im.Offset / size) + 1;
    if constexpr (std::is_same_v<Rec, ExpenseRec>)
        e.What = Expense_Change_Words(e.Kind, record_no, before, after);
    else
        e.What = Receipt_Change_Words(e.Kind, record_no, before, after);
}
// A list change in words. An append holds only the lines it adds, after the line end it may give
// a last line that had none.
Change_Kind List_Words(const Change_Image& im, std::string& words)
{
    if (im.Form == Image_Form::Whole_File) return List_Change_Text(im.File, im.Before, im.After, words);
    const size_t first = std::min(im.After.find_first_not_of("\r\n"), im.After.size());
    return List_Change_Text(im.File, "", im.After.substr(first), words);
}
}  // namespace

Change_Entry Change_Log_Entry(const std::string& data_dir, const Books_Change& change)
{
    Change_Entry e;
    e.What = change.What;
    int records = 0, whole_files = 0, lists = 0, bank_files = 0;
    const Change_Image* record = nullptr;
    std::string rewritten;   // the whole files that are neither lists nor bank files
    for (const Books_Write& w : change.Writes) {
        Change_Image im;
        im.File = Plain_Name(data_dir, w.File);
        // A whole file's append is logged as the bytes it adds, as a record's append is.
        im.Form = w.Record < 0 && !w.Appends ? Image_Form::Whole_File : Image_Form::Bytes;
        im.Offset = w.Appends ? w.At : w.Record < 0 ? 0 : static_cast<int64_t>(w.Record) * w.Rec_Size;
        im.Existed = w.Record >= 0 || w.Existed;
        im.Before = w.Before;
        im.After = w.After;
        e.Images.push_back(std::move(im));
        const std::string& plain = e.Images.back().File;
        if (w.Record < 0) {
            ++whole_files;
            lists += Is_List_File(plain);
            bank_files += Is_Bank_File(plain);
            if (!Is_List_File(plain) && !Is_Bank_File(plain)) rewritten += (rewritten.empty() ? "" : ", ") + plain;
        }
        records += w.Record >= 0 && Is_Record_File(plain);
    }
    for (const Change_Image& im : e.Images)
        if (im.Form == Image_Form::Bytes && Is_Record_File(im.File)) record = &im;
    // The list lines a change adds beside its record ("supplier NEW CO added").
    auto list_words = [&e] {
        std::string words;
        for (const Change_Image& im : e.Images) {
            if (!Is_List_File(im.File)) continue;
            std::string one;
            List_Words(im, one);
            words += (words.empty() ? "" : ", ") + one;
        }
        return words;
    };
    // A reviewed bank line is saved as one entry with the bank files (the group has no words of
    // its own); an import always names its statement.
    const bool reviewed_line = bank_files > 0 && records == 1 && record && change.What.empty();
    if (!reviewed_line && (bank_files > 0 || records > 1)) {
        // The records of a statement and what the bank files keep of its lines.
        e.Kind = Change_Kind::Import;
        if (records > 0) e.What = change.What + " (" + std::to_string(records) + (records == 1 ? " record)" : " records)");
    } else if (records == 1 && record) {
        if (record->File == "Expenses.Dat")
            Describe<ExpenseRec>(e, *record, Expense_Size, true);
        else
            Describe<ReceiptRec>(e, *record, Receipt_Size, false);
        if (lists > 0) e.What += ", " + list_words();
        if (reviewed_line) e.What += ", bank line linked";
    } else if (lists > 0 && lists == whole_files) {
        const Change_Image& list = e.Images.front();
        e.Kind = List_Words(list, e.What);
        if (lists > 1) e.What = list_words();
    } else if (whole_files > 0) {
        // Totals and index files rewritten whole from the records: a repair.
        e.Kind = Change_Kind::Repair;
        e.What = "repair: " + rewritten + " rewritten from the records";
    } else {
        e.Kind = Change_Kind::Expense_Edited;
    }
    return e;
}

Books_Hooks Change_Log_Hooks(const std::string& data_dir)
{
    auto entry = std::make_shared<Change_Entry>();
    Books_Hooks hooks;
    hooks.Before_First_Write = [data_dir, entry](const Books_Change& change) {
        *entry = Change_Log_Entry(data_dir, change);
        // A log that cannot be written stops the program before any file changes, as a data file
        // write that fails does.
        if (int code = Log_Begin(data_dir, *entry)) Runtime_Error(code, Change_Log_File(data_dir));
        return 0;
    };
    hooks.After_Last_Write = [data_dir, entry](const Books_Change&) {
        // Every write is on the disk: a mark that cannot be written is finished by the next start.
        if (int code = Log_Complete(data_dir, entry->Id)) Runtime_Error(code, Change_Log_File(data_dir));
    };
    hooks.After_Failed_Write = [data_dir, entry](const Books_Change&) {
        // What was written goes back to its bytes before; if that fails too, the entry stays open
        // for the next start to mend.
        if (Write_Images(data_dir, entry->Images, false) == 0) Log_Complete(data_dir, entry->Id, Change_End::Rolled_Back);
    };
    return hooks;
}

Heal_Report Heal_The_Books(const std::string& data_dir) { return Heal_Books(data_dir, Heal_New_Year); }
