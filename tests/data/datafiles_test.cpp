// Data file names, host names, totals cells, list files.
#include "harness.h"

#include <sys/stat.h>

#include "data/datafiles.h"
#include "core/money.h"
#include "platform/files.h"

namespace {
// The explicit length matters: a plain "\0" literal would convert to an empty string.
std::string Zeros(int n) { return std::string(static_cast<size_t>(n), '\0'); }
}  // namespace

TEST_F(Headless, FileNamesFollowDataDir)
{
    // The full names are stored in Data_File_Names, so Build_File_Names has to run again after
    // DataDir changes and before a name is used.
    DataDir = "C:\\BOOKS\\";
    Build_File_Names();
    const FileNamesRec& n = Data_File_Names;
    EXPECT_EQ(n.Expenses, "C:\\BOOKS\\Expenses.Dat");
    EXPECT_EQ(n.Accounts, "C:\\BOOKS\\Accounts.Dat");
    EXPECT_EQ(n.Suppliers, "C:\\BOOKS\\Creditor.Dat");
    EXPECT_EQ(n.Receipts, "C:\\BOOKS\\Receipts.Dat");
    EXPECT_EQ(n.Customers, "C:\\BOOKS\\Customer.Dat");
    EXPECT_EQ(n.Expense_Totals, "C:\\BOOKS\\ExpTotal.Dat");
    EXPECT_EQ(n.Receipt_Totals, "C:\\BOOKS\\RecTotal.Dat");
    EXPECT_EQ(n.Receipt_Index, "C:\\BOOKS\\Receipts.Idx");
    EXPECT_EQ(n.Expense_Index, "C:\\BOOKS\\Expenses.Idx");
    // The month is padded to two digits, so 1 gives Expnse01 and 12 gives Expnse12.
    EXPECT_EQ(Month_File_Name(1), "C:\\BOOKS\\Expnse01.Dat");
    EXPECT_EQ(Month_File_Name(12), "C:\\BOOKS\\Expnse12.Dat");
}

TEST_F(Headless, NamesAreFoundWhateverTheirLetterCase)
{
    // Data copied from another system: folder in small letters, files in capitals.
    ASSERT_EQ(mkdir("books", 0755), 0);
    // 80 zero bytes are exactly one record at the record size of 80 used below, hence the count of
    // 1.
    Write_Bytes("books/EXPENSES.DAT", Zeros(80));
    Write_Bytes("books/EXPTOTAL.DAT", Zeros(600));
    Write_Bytes("books/CREDITOR.DAT", "Smith Co\r\n");
    DataDir = "C:\\BOOKS\\";
    Build_File_Names();

    RecFile f;
    ASSERT_EQ(Rec_Try_Open(f, Data_File_Names.Expenses, 80), 0);
    EXPECT_EQ(Rec_Count(f), 1);
    Rec_Close(f);
    Real48 amount = Real48_From_Double(12.5);
    Rec_Open(f, Data_File_Names.Expense_Totals, 6);
    // Records count from 0: cell 3 of 6 bytes starts at byte 18, where the raw bytes are checked
    // below.
    Rec_Seek(f, 3);
    Rec_Write(f, amount.B);
    Rec_Close(f);
    EXPECT_EQ(Read_Total(Data_File_Names.Expense_Totals, 3), amount);
    // Real48 keeps its exponent first, biased by 129: 84 hex is 132, so 2^3. The last byte, 48
    // hex, has a clear sign bit and fraction 0.5625, and 1.5625 * 8 = 12.5.
    EXPECT_EQ(To_Hex(Read_Bytes("books/EXPTOTAL.DAT").substr(18, 6)), "84 00 00 00 00 48");
    std::vector<std::string> lines;
    ASSERT_TRUE(Read_List_File(Data_File_Names.Suppliers, lines));
    EXPECT_EQ(lines, std::vector<std::string>{"Smith Co"});
    EXPECT_NE(Rec_Try_Open(f, Data_File_Names.Receipts, 102), 0);   // the existence test
}

TEST(ListFiles, LinesEndAtCrLfAndTheTextAtCtrlZ)
{
    using V = std::vector<std::string>;
    struct Case {
        std::string Bytes;
        V Lines;
    };
    // A bare LF ends a line too, an unfinished last line still counts, and an empty line between
    // others is kept. The literals are split after \x1A because a following B or C would be read
    // as another hex digit.
    const Case cases[] = {
        {"", {}},
        {"\x1A", {}},
        {"03 Advertising\r\n04 Rent\r\n", {"03 Advertising", "04 Rent"}},
        {"A\r\nB\r\n\x1A" "C\r\n", {"A", "B"}},
        {"A\r\nB", {"A", "B"}},
        {"A\x1A" "B\r\n", {"A"}},
        {"A\nB\n", {"A", "B"}},
        {"A\r\n\r\nB\r\n", {"A", "", "B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(List_Lines(c.Bytes), c.Lines) << To_Hex(c.Bytes);
}

TEST_F(Headless, AddedLineGoesDirectlyAfterTheLastLine)
{
    struct Case {
        std::string Before;
        std::string After;
    };
    // A Ctrl-Z goes, along with whatever follows it, because a line added behind it would never be
    // read back. A last line without CR LF gets one first, or the new text would run on from it.
    const Case cases[] = {
        {"A\r\nB\r\n", "A\r\nB\r\nC\r\n"},
        {"A\r\nB\r\n\x1A", "A\r\nB\r\nC\r\n"},
        {"A\r\nB\r\n\x1A\x1A junk", "A\r\nB\r\nC\r\n"},
        {"A\r\nB", "A\r\nB\r\nC\r\n"},
        {"", "C\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(To_Hex(c.Before));
        Write_Bytes("Creditor.Dat", c.Before);
        Append_List_Line("Creditor.Dat", "C");
        EXPECT_EQ(Read_Bytes("Creditor.Dat"), c.After);
        std::vector<std::string> lines;
        ASSERT_TRUE(Read_List_File("Creditor.Dat", lines));
        EXPECT_EQ(lines.back(), "C");
    }
    // CR and Ctrl-Z inside the text are dropped: a Ctrl-Z left in would end the list there at the
    // next read.
    Append_List_Line("Customer.Dat", "New\r\x1A" "Name");
    EXPECT_EQ(Read_Bytes("Customer.Dat"), "NewName\r\n");
}

TEST_F(Headless, ListLineOfFortyCharactersStaysWholeInTheFile)
{
    std::string line(40, 'x');
    Write_Bytes("Customer.Dat", line + "\r\n");
    Append_List_Line("Customer.Dat", "Next");
    std::vector<std::string> lines;
    ASSERT_TRUE(Read_List_File("Customer.Dat", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{line, "Next"}));
}

TEST_F(Headless, ListFileThatCannotBeReadAfterItsOpenStopsTheProgram)
{
    Write_Bytes("Accounts.Dat", "03 Advertising\r\n");
    std::vector<std::string> lines;
    EXPECT_FALSE(Read_List_File("Creditor.Dat", lines));   // missing: reported, not fatal
    // Set only after the missing-file call, so that the first read to fail is the one of
    // Accounts.Dat, which exists and opens. The code 100 comes back as the exit code.
    Fault_Set(Fault_Op::Read, 1, false, 100);
    RunResult r = ::Run([&] { Read_List_File("Accounts.Dat", lines); });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 100);
}
