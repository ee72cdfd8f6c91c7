// Copying a data set all or nothing, and keeping the old account year in a folder of its own.
#include "data/data_set_copy.h"

#include <map>

#include "data/bank_files.h"
#include "data/change_log.h"
#include "data/company.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "platform/files.h"
#include "platform/host.h"
#include "core/dates.h"
#include "core/text.h"

std::vector<std::string> Data_Set_Names()
{
    const FileNamesRec& n = Data_File_Names;
    std::vector<std::string> full = {n.Expenses,       n.Accounts,       n.Suppliers,     n.Receipts,     n.Customers,
                                     n.Expense_Totals, n.Receipt_Totals, n.Receipt_Index, n.Expense_Index};
    for (int month = 1; month <= 12; ++month) full.push_back(Month_File_Name(month));
    std::vector<std::string> names;
    for (const std::string& f : full) names.push_back(f.substr(DataDir.size()));
    for (const std::string& bank : Bank_File_Names()) names.push_back(bank);
    return names;
}

std::string Copy_Temp_Name(const std::string& to) { return to + ".cpy$"; }
std::string Copy_Old_Name(const std::string& to) { return to + ".old$"; }

namespace {
constexpr const char* Swap_Note = "swap";
}

Copy_Report Copy_And_Verify(const std::vector<Copy_Item>& items, const Copy_Marker* marker)
{
    Copy_Report report;
    auto fail = [&report](Copy_Outcome outcome, int code, const std::string& name) {
        report.Outcome = outcome;
        report.Code = code;
        report.File = name;
        return report;
    };
    std::vector<std::string> bytes(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (int code = Try_Read_File(items[i].From, bytes[i], Max_Data_File))
            return fail(Copy_Outcome::Source_Unreadable, code, items[i].Name);
        if (items[i].Adjust) items[i].Adjust(bytes[i]);
    }

    // A target that is a symbolic link is replaced where the link points, so the link stays and
    // its file gets the copy; every copy and old file lies beside that file.
    std::vector<std::string> target(items.size());
    for (size_t i = 0; i < items.size(); ++i) target[i] = Link_Target(items[i].To);

    // Every copy complete and compared before any file in the target is replaced.
    auto drop_temps = [&target](size_t from) {
        for (size_t i = from; i < target.size(); ++i) Delete_File(Copy_Temp_Name(target[i]));
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string temp = Copy_Temp_Name(target[i]);
        if (int code = Try_Write_File_Safely(temp, bytes[i])) {
            drop_temps(0);
            return fail(Copy_Outcome::Write_Failed, code, items[i].Name);
        }
        std::string back;
        int code = Try_Read_File(temp, back, Max_Data_File);
        if (code != 0 || back != bytes[i]) {
            drop_temps(0);
            return fail(Copy_Outcome::Verify_Failed, code, items[i].Name);
        }
    }
    // The swap logged before its first rename: a stop from here on is finished or rolled back at
    // the next start.
    Change_Entry entry;
    if (marker) {
        entry.Kind = marker->Kind;
        entry.What = marker->What;
        entry.Notes.push_back(Swap_Note);
        for (const std::string& to : target) entry.Notes.push_back((File_Exists(to) ? "1" : "0") + to);
        if (int code = Log_Begin(marker->Log_Dir, entry)) {
            drop_temps(0);
            return fail(Copy_Outcome::Write_Failed, code, Change_Log_Name);
        }
    }
    // Each old file is moved aside before its copy takes its place, so that a failure part way
    // can put every file back as it was.
    std::vector<bool> had_old(items.size(), false), placed(items.size(), false);
    size_t stopped = items.size();
    for (size_t i = 0; i < items.size() && stopped == items.size(); ++i) {
        const std::string& to = target[i];
        had_old[i] = File_Exists(to);
        // The copy takes the old file's mode and owner before the old one moves aside.
        if (had_old[i]) Copy_File_Mode(to, Copy_Temp_Name(to));
        if (had_old[i] && !Rename_File(to, Copy_Old_Name(to))) {
            had_old[i] = false;
            stopped = i;
        } else if (!Rename_File(Copy_Temp_Name(to), to)) {
            stopped = i;
        } else {
            placed[i] = true;
        }
    }
    if (stopped == items.size()) {
        for (size_t i = 0; i < items.size(); ++i)
            if (had_old[i]) Delete_File(Copy_Old_Name(target[i]));
        report.Copied = static_cast<int>(items.size());
        if (marker) Log_Complete(marker->Log_Dir, entry.Id);
        return report;
    }
    drop_temps(stopped);
    bool all_back = true;
    for (size_t i = 0; i <= stopped; ++i) {
        const std::string& to = target[i];
        bool back = had_old[i] ? Rename_File(Copy_Old_Name(to), to) : (!placed[i] || Delete_File(to));
        if (!back) {
            all_back = false;
            if (placed[i]) ++report.Copied;
        }
    }
    // Put back whole, the swap never happened; otherwise the next start tries again.
    if (marker && all_back) Log_Complete(marker->Log_Dir, entry.Id, Change_End::Rolled_Back);
    return fail(all_back ? Copy_Outcome::Replace_Failed : Copy_Outcome::Put_Back_Failed, Runtime_Code::Access_Denied,
                items[stopped].Name);
}

int Heal_Swap(const Change_Entry& entry, bool& forward)
{
    struct Swapped {
        std::string To;
        bool Had_Old;
    };
    std::vector<Swapped> files;
    for (size_t k = 1; k < entry.Notes.size(); ++k)
        if (entry.Notes[k].size() > 1) files.push_back({entry.Notes[k].substr(1), entry.Notes[k][0] == '1'});
    forward = true;
    for (const Swapped& f : files)
        if (!File_Exists(Copy_Temp_Name(f.To)) && !File_Exists(f.To)) forward = false;
    for (const Swapped& f : files) {
        const std::string temp = Copy_Temp_Name(f.To), old = Copy_Old_Name(f.To);
        if (forward) {
            if (!File_Exists(temp)) continue;   // already in place
            if (f.Had_Old && File_Exists(f.To) && !File_Exists(old) && !Rename_File(f.To, old)) return Runtime_Code::Access_Denied;
            if (!Rename_File(temp, f.To)) return Runtime_Code::Access_Denied;
        } else {
            if (f.Had_Old && File_Exists(old) && !Rename_File(old, f.To)) return Runtime_Code::Access_Denied;
            if (!f.Had_Old && !File_Exists(temp) && File_Exists(f.To) && !Delete_File(f.To)) return Runtime_Code::Access_Denied;
            Delete_File(temp);
        }
    }
    for (const Swapped& f : files)
        if (f.Had_Old) Delete_File(Copy_Old_Name(f.To));
    return 0;
}

std::string Copy_Failure_Text(const Copy_Report& report)
{
    std::string why = report.Code ? Runtime_Error_Name(report.Code) : std::string("the copy read back was not the same");
    return " " + report.File + ": " + why + " ";
}

namespace {
int Digits_Value(const std::string& text, size_t at, size_t n)
{
    if (text.size() < at + n) return -1;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// The account year a date (year, MMDD) belongs to, with the financial year starting at start_mmdd.
int Account_Year(int year, int mmdd, int start_mmdd) { return mmdd < start_mmdd ? year - 1 : year; }

void Count_Years(const std::string& file, long rec_size, int start_mmdd, std::map<int, int>& years)
{
    std::string bytes;
    if (Try_Read_File(file, bytes, Max_Data_File) != 0) return;
    for (size_t at = 0; at + static_cast<size_t>(rec_size) <= bytes.size(); at += static_cast<size_t>(rec_size)) {
        std::string date = Get_Str(reinterpret_cast<const uint8_t*>(bytes.data() + at), 6);   // YYMMDD
        int yy = Digits_Value(date, 0, 2), mmdd = Digits_Value(date, 2, 4);
        if (yy < 0 || mmdd < 101 || mmdd > 1231) continue;
        ++years[Account_Year(Expand_Year(yy), mmdd, start_mmdd)];
    }
}
}  // namespace

int Data_Set_Year(const std::string& today_text) { return Data_Set_Year_In(DataDir, today_text); }

int Data_Set_Year_In(const std::string& dir, const std::string& today_text)
{
    FileNamesRec names = File_Names_In(dir);
    std::string start = Digits_Only(Company.Year_Start);
    int start_mmdd = Digits_Value(start, 0, 4);
    if (start_mmdd < 101 || start_mmdd > 1231) start_mmdd = 101;
    std::map<int, int> years;
    Count_Years(names.Expenses, Expense_Size, start_mmdd, years);
    Count_Years(names.Receipts, Receipt_Size, start_mmdd, years);
    int best = 0, most = 0;
    for (const auto& [year, count] : years)   // in year order: a tie goes to the earlier year
        if (count > most) {
            best = year;
            most = count;
        }
    if (most > 0) return best;
    int mm = Digits_Value(today_text, 0, 2), dd = Digits_Value(today_text, 3, 2), yy = Digits_Value(today_text, 6, 2);
    if (mm < 0 || dd < 0 || yy < 0) return 0;
    return Account_Year(Expand_Year(yy), mm * 100 + dd, start_mmdd);
}

Archive_Result Archive_Data_Set(const std::string& today_text)
{
    Archive_Result result;
    if (!File_Exists(Data_File_Names.Expenses) && !File_Exists(Data_File_Names.Receipts)) return result;

    std::string base = DataDir + "YEAR" + std::to_string(Data_Set_Year(today_text));
    std::string folder = base;
    for (int n = 2; File_Exists(folder); ++n) folder = base + "-" + std::to_string(n);
    result.Folder = folder + "\\";
    // Logged before the folder is made: a stop from here on takes the folder away at the next start.
    Change_Entry entry;
    entry.Kind = Change_Kind::New_Year;
    entry.What = "new year: the old year kept in " + result.Folder.substr(DataDir.size());
    entry.Notes = Year_Archive_Notes(result.Folder);
    if (int code = Log_Begin(DataDir, entry)) {
        result.Failed = true;
        result.Folder_Code = code;
        return result;
    }
    auto given_up = [&entry] { Log_Complete(DataDir, entry.Id, Change_End::Rolled_Back); };
    if (!Make_Dir(folder)) {
        given_up();
        result.Failed = true;
        result.Folder_Code = Dir_Exists(DataDir.empty() ? "." : DataDir) ? Runtime_Code::Access_Denied : Runtime_Code::Path_Not_Found;
        return result;
    }

    std::vector<Copy_Item> items;
    for (const std::string& name : Data_Set_Names())
        if (File_Exists(DataDir + name)) items.push_back({DataDir + name, result.Folder + name, name, {}});
    if (File_Exists(Company_File)) items.push_back({Company_File, result.Folder + Company_File, Company_File, {}});
    // The old year's log goes with it, its last entry (this one) shown complete there.
    const uint64_t id = entry.Id;
    items.push_back({Change_Log_File(DataDir), result.Folder + Change_Log_Name, Change_Log_Name,
                     [id](std::string& bytes) { bytes += Log_End_Frame(id, Change_End::Done); }});
    result.Report = Copy_And_Verify(items);
    if (result.Report.Outcome != Copy_Outcome::Done) {
        // The folder is new: whatever reached it goes again, so no half year is left to be taken for a whole one.
        Remove_Year_Archive(result.Folder);
        given_up();
        result.Failed = true;
        return result;
    }
    result.Marker = entry.Id;
    result.Archived = true;
    return result;
}

namespace {
constexpr const char* Archive_Step = "new year: keep the old year";
}

std::vector<std::string> Year_Archive_Notes(const std::string& folder) { return {Archive_Step, folder}; }

void Remove_Year_Archive(const std::string& folder)
{
    std::vector<std::string> names = Data_Set_Names();
    names.push_back(Company_File);
    names.push_back(Change_Log_Name);
    for (const std::string& name : names) {
        Delete_File(folder + name);
        Delete_File(Copy_Temp_Name(folder + name));
        Delete_File(Copy_Old_Name(folder + name));
        Delete_Rewrite_Leftovers(Copy_Temp_Name(folder + name));   // a copy stopped while it was written
    }
    std::string dir = folder;
    if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    if (!dir.empty()) Remove_Dir(dir);
}

bool Heal_Year_Archive(const Change_Entry& entry, bool& forward)
{
    if (entry.Notes.size() < 2 || entry.Notes[0] != Archive_Step) return false;
    forward = false;
    if (!entry.Notes[1].empty()) Remove_Year_Archive(entry.Notes[1]);
    return true;
}
