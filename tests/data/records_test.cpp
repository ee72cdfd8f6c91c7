// Transaction records byte for byte, Str(N) fields and the date forms.
#include "harness.h"

#include <cstring>

#include "core/money.h"
#include "data/records.h"
#include "platform/files.h"

namespace {
// Checks the byte image of expense and receipt records, and the conversions of dates, amounts and
// account numbers that go with it. A text field is a length byte followed by its full width in
// characters, and an amount takes six bytes. The tests fill a record, turn it into bytes, compare
// slices at fixed offsets and read the record back. The offsets and widths are the file format
// itself: code that moves one can no longer read files already written.
std::string Bytes_Of(const uint8_t* p, int len) { return std::string(reinterpret_cast<const char*>(p), len); }
}  // namespace

TEST(StrField, CutsLongTextAndKeepsTailBytes)
{
    uint8_t f[7];
    // The filler shows which bytes Put_Str writes. The field is seven bytes, a length and six
    // characters, so the first text loses its 7 and 8.
    std::memset(f, 0xEE, sizeof f);
    Put_Str(f, 6, "12345678");
    EXPECT_EQ(To_Hex(Bytes_Of(f, 7)), "06 31 32 33 34 35 36");
    Put_Str(f, 6, "AB");
    // Only the length and the used characters change.
    EXPECT_EQ(To_Hex(Bytes_Of(f, 7)), "02 41 42 33 34 35 36");
    EXPECT_EQ(Get_Str(f, 6), "AB");
}

TEST(StrField, DamagedLengthByteReadsNoFurtherThanTheField)
{
    // X, Y and Z lie just behind the six-character field, so reading too far would show them. The
    // length 7 tried below is the smallest that is too large and would let X in.
    uint8_t rec[10] = {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'X', 'Y', 'Z'};
    EXPECT_EQ(Get_Str(rec, 6), "abcdef");
    rec[0] = 7;
    EXPECT_EQ(Get_Str(rec, 6), "abcdef");
    rec[0] = 0;
    EXPECT_EQ(Get_Str(rec, 6), "");
}

TEST_F(Headless, ExpenseOfTwelveFiftyGivesTheDocumentedBytes)
{
    ExpenseRec e;
    // The typed form is month, day, year; the stored form puts the year first, so 010591 becomes
    // 910105.
    e.Date = Stored_Date("010591");
    e.PaidTo = "Smith Co";
    e.Account = "03";
    e.CheckNo = "1234";
    e.Amount = Real48_From_Double(12.50);
    e.Description = "Paper";
    uint8_t bytes[Expense_Size];
    Expense_To_Bytes(e, bytes);
    const std::string one(reinterpret_cast<const char*>(bytes), Expense_Size);
    // Two equal records, so that the second starts at byte 80 and the seek below has somewhere to
    // go.
    Write_Bytes("Expenses.Dat", one + one);

    std::string disk = Read_Bytes("Expenses.Dat");
    ASSERT_EQ(disk.size(), 160u);
    // The fields follow each other without gaps: date at 0, payee at 7, account at 33, check
    // number at 36, amount at 43, description at 49 up to 80.
    EXPECT_EQ(To_Hex(disk.substr(0, 7)), "06 39 31 30 31 30 35");
    EXPECT_EQ(To_Hex(disk.substr(7, 9)), "08 53 6D 69 74 68 20 43 6F");
    EXPECT_EQ(To_Hex(disk.substr(33, 3)), "02 30 33");
    EXPECT_EQ(To_Hex(disk.substr(36, 7)), "04 31 32 33 34 00 00");
    // The first byte is the exponent plus 129, the last holds the sign bit and the top of the
    // fraction. 12.5 is 1.5625 times 2 to the 3rd, so 129 + 3 = 84 hex, and 0.5625 * 128 = 72 = 48
    // hex.
    EXPECT_EQ(To_Hex(disk.substr(43, 6)), "84 00 00 00 00 48");
    EXPECT_EQ(To_Hex(disk.substr(49, 6)), "05 50 61 70 65 72");
    EXPECT_EQ(disk.substr(55, 25), std::string(25, '\0'));
    EXPECT_EQ(disk.substr(80), disk.substr(0, 80));

    RecFile f;
    Rec_Open(f, "Expenses.Dat", Expense_Size);
    // Positions count from 0, so 1 is the second record; reading it moves Pos on to 2.
    Rec_Seek(f, 1);
    ExpenseRec back;
    Read_Expense(f, back);
    EXPECT_EQ(back.Date, "910105");
    EXPECT_EQ(back.PaidTo, "Smith Co");
    EXPECT_EQ(back.Account, "03");
    EXPECT_EQ(back.CheckNo, "1234");
    EXPECT_EQ(Real48_To_Double(back.Amount), 12.5);
    EXPECT_EQ(back.Description, "Paper");
    EXPECT_EQ(f.Pos, 2);
}

TEST(Records, ReceiptFieldsAtTheirOffsets)
{
    ReceiptRec r;
    r.Date = "910315";
    r.ReceivedFrom = std::string(30, 'R');   // cut to 25
    r.InvoiceNo = "A1";
    r.CheckNo = "0";
    r.StateTax = Real48_From_Double(1.0);
    r.CityTax = Real48_From_Double(0.5);
    r.OtherTax = Real48_From_Double(-1.0);
    r.Amount = Real48_From_Double(2000.0);
    r.ReceivedFor = "Consulting";
    uint8_t b[Receipt_Size];
    Receipt_To_Bytes(r, b);
    std::string s = Bytes_Of(b, Receipt_Size);
    // The literal is split because a hex escape takes in all hex digits that follow; in one piece,
    // the digits of the date would become part of the length byte.
    EXPECT_EQ(s.substr(0, 7), "\x06" "910315");
    EXPECT_EQ(s.substr(7, 26), "\x19" + std::string(25, 'R'));
    EXPECT_EQ(s.substr(33, 3), "\x02" "A1");
    EXPECT_EQ(s.substr(40, 2), "\x01" "0");
    EXPECT_EQ(To_Hex(s.substr(47, 6)), "81 00 00 00 00 00");
    EXPECT_EQ(To_Hex(s.substr(53, 6)), "80 00 00 00 00 00");
    // Differs from 1.0 in the top bit of the last byte alone, which is the sign.
    EXPECT_EQ(To_Hex(s.substr(59, 6)), "81 00 00 00 00 80");
    // 2000 is 1.953125 times 2 to the 10th: 129 + 10 = 8B hex, and 0.953125 * 128 = 122 = 7A hex.
    EXPECT_EQ(To_Hex(s.substr(65, 6)), "8B 00 00 00 00 7A");
    EXPECT_EQ(s.substr(71, 11), "\x0A" "Consulting");

    ReceiptRec back = Receipt_From_Bytes(b);
    EXPECT_EQ(back.ReceivedFrom, std::string(25, 'R'));
    EXPECT_EQ(back.InvoiceNo, "A1");
    EXPECT_EQ(Real48_To_Double(back.Amount), 2000.0);
    EXPECT_EQ(Real48_To_Double(back.OtherTax), -1.0);
    EXPECT_EQ(back.ReceivedFor, "Consulting");
}

TEST(Records, RewrittenRecordKeepsOldTailBytes)
{
    uint8_t b[Expense_Size];
    std::memset(b, 0, sizeof b);
    Put_Str(b + 7, 25, "Acme Supply Company");
    ExpenseRec e = Expense_From_Bytes(b);
    e.PaidTo = Deleted_Record_Name;
    e.Amount = Real48{};
    // Left unset on purpose of the check: the old tail can reach it only by way of e, so the
    // record has to carry the unused bytes of its fields along.
    uint8_t out[Expense_Size];
    Expense_To_Bytes(e, out);
    // The new name has 14 characters and the old one 19, so the last five, "mpany", stay behind
    // it. The length byte 0E keeps them out of the text when the field is read.
    EXPECT_EQ(Bytes_Of(out + 7, 20), "\x0E" "DELETED RECORDmpany");
}

TEST(Records, DatesAndRecordNumbers)
{
    EXPECT_EQ(Stored_Date("010591"), "910105");
    EXPECT_EQ(Typed_Date("910105"), "010591");
    EXPECT_EQ(Shown_Date("910105"), "01/05/1991");
    // The century comes from the two-digit year rule; a damaged year is shown as it stands.
    EXPECT_EQ(Shown_Date("261224"), "12/24/2026");
    EXPECT_EQ(Shown_Date("910315"), "03/15/1991");
    EXPECT_EQ(Shown_Date("000229"), "02/29/2000");
    // The years turn between 77 and 78: 00 to 77 belong to 2000, 78 to 99 to 1900.
    EXPECT_EQ(Shown_Date("771231"), "12/31/2077");
    EXPECT_EQ(Shown_Date("780101"), "01/01/1978");
    EXPECT_EQ(Shown_Date("A10105"), "01/05/A1");
    EXPECT_EQ(Month_Of_Stored("911231"), 12);
    // Plain text order agrees with date order as long as both dates are in the same century.
    // Across the turn, Compare_Stored_Dates is needed.
    EXPECT_LT(std::string("910105"), std::string("911231"));
    EXPECT_GT(std::string("910105"), std::string("901231"));

    struct Case {
        const char* Account;
        int Record;
    };
    // The record number is the account number, with or without a leading zero. Text that is not
    // wholly digits gives 0, which here stands for no record.
    const Case cases[] = {{"03", 3}, {"3", 3}, {"99", 99}, {"AB", 0}, {"", 0}, {"-5", 0}, {"0x", 0}};
    for (const Case& c : cases) EXPECT_EQ(Account_Record_No(c.Account), c.Record) << c.Account;
}

TEST_F(Headless, ReadPastTheEndOfARecordFileStopsWithError100)
{
    // Forty bytes are half an expense record, so the read finds the file too short. The halt is
    // caught by Run and comes back as a result.
    Write_Bytes("Expenses.Dat", std::string(40, '\0'));
    RunResult r = ::Run([] {
        RecFile f;
        Rec_Open(f, "Expenses.Dat", Expense_Size);
        ExpenseRec e;
        Read_Expense(f, e);
    });
    EXPECT_TRUE(r.Halted);
    EXPECT_EQ(r.Exit_Code, 100);
}
