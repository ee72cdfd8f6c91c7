// Bank statements of any bytes, read as a CSV (with the same bytes as its rules file, and without)
// and as an OFX file, then weighed against no books; the bank files of any bytes read back.
// Promises: a statement is refused with a file and what is wrong, or every line it gives has a
// real day, an amount a record can hold, and an identity of its own.
#include <set>

#include "data/bank_files.h"
#include "data/bank_match.h"
#include "data/statement_file.h"
#include "fuzz_common.h"

namespace {
void Read_And_Weigh(const std::string& file, const std::string& rules)
{
    Fuzz_Step([&] {
        try {
            Statement s = Read_Statement(file, rules);
            std::set<std::string> ids;
            for (const Statement_Line& l : s.Lines) {
                if (!Real_Day(l.Year, l.Month, l.Day)) Fuzz_Fail("a line without a real day");
                if (l.Cents == 0 || l.Cents > Max_Statement_Cents || -l.Cents > Max_Statement_Cents)
                    Fuzz_Fail("a line with an amount no record holds");
                if (!ids.insert(l.Identity).second) Fuzz_Fail("two lines of one identity");
            }
            Fuzz_Sink += Plan_Import(s, {}, {}, {}).size();
        } catch (const Statement_File_Error& e) {
            if (e.File.empty() || e.What.empty()) Fuzz_Fail("a refusal that names no file or cause");
            Fuzz_Sink += e.Text().size();
        }
    });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Fresh_Start();
    Fuzz_Put("stmt.csv", data, size);
    Read_And_Weigh("stmt.csv", "");
    Fuzz_Put("stmt.rules", data, size);
    Read_And_Weigh("stmt.csv", "stmt.rules");
    Fuzz_Put("stmt.ofx", std::string("OFXHEADER:100\nDATA:OFXSGML\n\n") + std::string(reinterpret_cast<const char*>(data), size));
    Read_And_Weigh("stmt.ofx", "");
    for (const char* name : {"BankLink.Dat", "BankSeen.Dat", "BankWait.Dat"}) Fuzz_Put(name, data, size);
    Fuzz_Step([] {
        try {
            Fuzz_Sink += Read_Bank_State().Links.size();
        } catch (const Bank_File_Error& e) {
            Fuzz_Sink += e.What.size();
        }
    });
    return 0;
}
