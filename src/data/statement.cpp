// Reading statement bytes into lines. Nothing here touches a file: the caller has read the bytes.
#include "data/statement.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {
// Turns the raw bytes of a CSV statement into dated amounts in cents, and those of a rules file
// into the settings that steer that reading. Parse_Csv_Statement checks the text, picks a
// delimiter, splits rows, settles the columns and the day/month order, then builds a record for
// each row that moves money. Bad input leaves as a thrown Statement_Error with a line number, so a
// caller gets the full list or nothing. For OFX there is only detection and the finding of line
// numbers. Set_Identities runs last, because its keys are built from the finished fields.
[[noreturn]] void Fail(int line, const std::string& what) { throw Statement_Error{line, what}; }

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Like Upper, this folds ASCII letters only and does not depend on the locale; the bytes of a
// UTF-8 letter beyond ASCII pass through unchanged.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text that is all blanks has no first character to keep; without this return, substr would be
    // given npos as its start and throw.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The bytes without a UTF-8 byte order mark.
size_t Text_Start(const std::string& bytes)
{
    // Input shorter than three bytes compares unequal and gives 0, so the offset is never past the
    // end of the bytes.
    return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

// ---- CSV rows (RFC 4180): fields split by the delimiter, quoted fields with doubled quotes and
// line breaks inside, rows ended by CR LF or LF.
struct Csv_Row {
    int Line = 0;
    std::vector<std::string> Fields;
};

// Walks the bytes once, with i as the read position and line as the physical line. The outer loop
// makes a row and the inner one a field. A field leaves i on its delimiter, on the line feed or at
// the end of the bytes, and the code after the push decides from that whether the row goes on.
std::vector<Csv_Row> Csv_Rows(const std::string& bytes, char delim)
{
    std::vector<Csv_Row> rows;
    size_t i = Text_Start(bytes);
    int line = 1;
    while (i < bytes.size()) {
        Csv_Row row;
        // Taken before any field is read, so a row with line breaks inside quotes is reported by
        // the line it starts on.
        row.Line = line;
        std::string field;
        bool end_of_row = false;
        while (!end_of_row) {
            field.clear();
            // A quote opens a quoted field only as the first character; later in a plain field it
            // is ordinary text.
            if (i < bytes.size() && bytes[i] == '"') {
                // Kept for the error: an unclosed quote swallows the rest of the file, and the
                // line where it opened is the useful one to report.
                int opened = line;
                ++i;
                for (;;) {
                    if (i >= bytes.size()) Fail(opened, "a quoted field is not closed");
                    char c = bytes[i++];
                    if (c == '"') {
                        // Two quotes in a row stand for one: "a ""b"" c" in quotes is read as a
                        // "b" c. A single quote ends the field.
                        if (i < bytes.size() && bytes[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n') ++line;
                    field += c;
                }
                // Steps over the CR of a CR LF ending, so that the check below finds the line
                // feed.
                if (i < bytes.size() && bytes[i] == '\r') ++i;
                if (i < bytes.size() && bytes[i] != delim && bytes[i] != '\n')
                    Fail(line, "text after the closing quote of a field");
            } else {
                while (i < bytes.size() && bytes[i] != delim && bytes[i] != '\n') field += bytes[i++];
                // A plain field at the end of a CR LF row has picked up the CR; left in place it
                // would become part of the last cell.
                if (!field.empty() && field.back() == '\r') field.pop_back();
            }
            row.Fields.push_back(field);
            // The end of the bytes closes the row too, so a last line without a line feed still
            // counts. After a final delimiter the loop runs once more and adds an empty field:
            // "a," gives two fields.
            if (i >= bytes.size()) {
                end_of_row = true;
            } else if (bytes[i] == delim) {
                ++i;
            } else {   // '\n'
                ++i;
                ++line;
                end_of_row = true;
            }
        }
        // Blank lines carry nothing.
        if (!(row.Fields.size() == 1 && Trim(row.Fields[0]).empty())) rows.push_back(row);
    }
    return rows;
}

// The delimiter of the first line that counts: the one of , ; and tab found most outside quotes.
char Guess_Delimiter(const std::string& bytes, int skip)
{
    // Skipped lines are stepped over here by counting line feeds, so a preamble full of commas has
    // no say in the choice.
    size_t i = Text_Start(bytes);
    for (int s = 0; s < skip && i < bytes.size(); ++s) {
        size_t nl = bytes.find('\n', i);
        i = nl == std::string::npos ? bytes.size() : nl + 1;
    }
    int comma = 0, semi = 0, tab = 0;
    bool quoted = false;
    // A line feed inside quotes does not end the line. A doubled quote flips the flag twice and so
    // leaves it as it was.
    for (; i < bytes.size() && (quoted || bytes[i] != '\n'); ++i) {
        char c = bytes[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        comma += c == ',';
        semi += c == ';';
        tab += c == '\t';
    }
    // Ties go to the comma over either other mark, and to the tab over the semicolon.
    // "Date;Payee;Amount" counts two semicolons and no commas, so it gives ';'. A line with none
    // of the three gives ','.
    if (tab > comma && tab >= semi) return '\t';
    if (semi > comma) return ';';
    return ',';
}

// ---- Header names.
std::string Letters_Of(const std::string& s)
{
    // Spaces, digits and punctuation drop out, so "Transaction Date" becomes "transactiondate" and
    // "Check #" becomes "check".
    std::string out;
    for (char c : Lower(s))
        if (c >= 'a' && c <= 'z') out += c;
    return out;
}

// A header cell's column, and how sure: descriptions have an order (description before payee
// before memo) so the best of several is taken.
struct Header_Name {
    const char* Letters;
    Csv_Column Column;
    int Rank;
};
// Letters must be in the form Letters_Of produces, lower case a to z only, or the entry can never
// match. A lower Rank wins within one column.
const Header_Name Header_Names[] = {
    {"date", Csv_Column::Date, 0},          {"transactiondate", Csv_Column::Date, 1},
    {"postingdate", Csv_Column::Date, 2},   {"posteddate", Csv_Column::Date, 2},
    {"posted", Csv_Column::Date, 3},        {"bookingdate", Csv_Column::Date, 3},
    {"valuedate", Csv_Column::Date, 4},     {"description", Csv_Column::Description, 0},
    {"payee", Csv_Column::Description, 1},  {"name", Csv_Column::Description, 2},
    {"details", Csv_Column::Description, 2},{"narrative", Csv_Column::Description, 2},
    {"memo", Csv_Column::Description, 3},   {"amount", Csv_Column::Amount, 0},
    {"debit", Csv_Column::Debit, 0},        {"withdrawal", Csv_Column::Debit, 1},
    {"withdrawals", Csv_Column::Debit, 1},  {"moneyout", Csv_Column::Debit, 1},
    {"paidout", Csv_Column::Debit, 1},      {"credit", Csv_Column::Credit, 0},
    {"deposit", Csv_Column::Credit, 1},     {"deposits", Csv_Column::Credit, 1},
    {"moneyin", Csv_Column::Credit, 1},     {"paidin", Csv_Column::Credit, 1},
    {"check", Csv_Column::Check, 0},        {"cheque", Csv_Column::Check, 0},
    {"checknumber", Csv_Column::Check, 0},  {"chequenumber", Csv_Column::Check, 0},
    {"checkno", Csv_Column::Check, 0},      {"chequeno", Csv_Column::Check, 0},
    {"checknum", Csv_Column::Check, 0},     {"num", Csv_Column::Check, 1},
};

// The columns a header row names; empty when it names no date or no amount.
std::vector<Csv_Column> Header_Columns(const std::vector<std::string>& cells)
{
    // Cells start as Ignore, so unknown headers and those that lose to a better rank are passed
    // over when rows are read.
    std::vector<Csv_Column> cols(cells.size(), Csv_Column::Ignore);
    std::map<Csv_Column, std::pair<int, size_t>> best;   // column -> rank, cell
    for (size_t i = 0; i < cells.size(); ++i) {
        std::string letters = Letters_Of(cells[i]);
        for (const Header_Name& h : Header_Names) {
            if (letters != h.Letters) continue;
            auto it = best.find(h.Column);
            // The comparison is strict, so of two cells with equal rank the first stays. With
            // "Memo, Date, Description, Amount", Description (rank 0) replaces Memo (rank 3), and
            // the Memo cell ends up ignored.
            if (it == best.end() || h.Rank < it->second.first) best[h.Column] = {h.Rank, i};
        }
    }
    for (const auto& [col, where] : best) cols[where.second] = col;
    bool date = best.count(Csv_Column::Date) != 0;
    bool amount = best.count(Csv_Column::Amount) || best.count(Csv_Column::Debit) || best.count(Csv_Column::Credit);
    // This test also tells a header from a transaction: a row such as "2024-01-02, Coffee, 3.50"
    // names no columns and gives an empty result.
    if (!date || !amount) return {};
    return cols;
}

// ---- Dates.
const char* const Month_Names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};

// Reads at most max_digits digits from position i and leaves i after them, even when it returns
// false. The upper limit lets formats without separators work: "%d%m%y" on "050324" reads 05, 03
// and 24. It also keeps value small enough not to overflow.
bool Read_Number(const std::string& s, size_t& i, int min_digits, int max_digits, int& value)
{
    int n = 0;
    value = 0;
    while (i < s.size() && n < max_digits && Is_Digit(s[i])) {
        value = value * 10 + (s[i++] - '0');
        ++n;
    }
    return n >= min_digits;
}

// Two-digit years pivot at 70: 69 becomes 2069 and 70 becomes 1970.
int Full_Year(int two_digit) { return two_digit < 70 ? 2000 + two_digit : 1900 + two_digit; }

// The text in the strftime form (%d %e %m %Y %y %b %B %%, other characters as themselves).
bool Date_In_Format(const std::string& text, const std::string& format, int& y, int& m, int& d)
{
    // A part the format does not name stays 0, and Real_Day judges the date with that 0 in it.
    y = m = d = 0;
    size_t i = 0;
    for (size_t f = 0; f < format.size(); ++f) {
        // An ordinary character must match exactly. A lone % at the end of the format has no
        // letter after it and is matched as itself.
        if (format[f] != '%' || f + 1 == format.size()) {
            if (i >= text.size() || text[i] != format[f]) return false;
            ++i;
            continue;
        }
        char code = format[++f];
        int v = 0;
        switch (code) {
        case 'd':
        case 'e':
            while (code == 'e' && i < text.size() && text[i] == ' ') ++i;
            if (!Read_Number(text, i, 1, 2, d)) return false;
            break;
        case 'm':
            if (!Read_Number(text, i, 1, 2, m)) return false;
            break;
        case 'Y':
            if (!Read_Number(text, i, 4, 4, y)) return false;
            break;
        case 'y':
            if (!Read_Number(text, i, 2, 2, v)) return false;
            y = Full_Year(v);
            break;
        case 'b':
        case 'B':
        case 'h': {
            std::string word;
            while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) word += text[i++];
            word = Lower(word);
            // Only the first three letters decide, so "Sep", "Sept" and "September" all give 9.
            // Shorter words match nothing and fail below.
            m = 0;
            for (int k = 0; k < 12; ++k)
                if (word.size() >= 3 && word.compare(0, 3, Month_Names[k]) == 0) m = k + 1;
            if (m == 0) return false;
            break;
        }
        case '%':
            if (i >= text.size() || text[i] != '%') return false;
            ++i;
            break;
        default: return false;
        }
    }
    // The text must be used up as well; anything left after the last part of the format makes the
    // date fail.
    return i == text.size() && Real_Day(y, m, d);
}

// A date without a format: YYYY-MM-DD (or with / or .), or A/B/YYYY (or YY) where day_first says
// whether A is the day.
struct Date_Parts {
    bool Ok = false;
    bool Year_First = false;
    int A = 0, B = 0, Y = 0;
};

Date_Parts Split_Date(const std::string& text)
{
    // Ok stays false on each early return, and callers must look at it before using the numbers.
    // Only the shape is checked here; whether the day exists is left to Real_Day in the caller.
    Date_Parts p;
    size_t i = 0;
    int first = 0, second = 0, third = 0;
    size_t start = i;
    if (!Read_Number(text, i, 1, 4, first)) return p;
    // The number of digits, not the value, tells a leading year from a day or month.
    size_t first_len = i - start;
    if (i >= text.size() || (text[i] != '-' && text[i] != '/' && text[i] != '.')) return p;
    char sep = text[i++];
    if (!Read_Number(text, i, 1, 2, second)) return p;
    // Both separators must be the same, so "2024-01/02" is refused.
    if (i >= text.size() || text[i] != sep) return p;
    ++i;
    start = i;
    if (!Read_Number(text, i, 1, 4, third)) return p;
    size_t third_len = i - start;
    if (i != text.size()) return p;
    // Four leading digits mean the year comes first, and then A is the month and B the day.
    // Otherwise "3/4/24" gives A = 3, B = 4 and Y = 2024, with the order of A and B still open.
    if (first_len == 4) {
        p.Year_First = true;
        p.Y = first;
        p.A = second;
        p.B = third;
    } else if (third_len == 4 || third_len == 2) {
        p.A = first;
        p.B = second;
        p.Y = third_len == 2 ? Full_Year(third) : third;
    } else {
        return p;
    }
    p.Ok = true;
    return p;
}

// ---- Amounts: digits with the decimal mark, the other of . , ' and space as thousands marks,
// a currency sign, a leading or trailing minus or plus, or parentheses for money out.
bool Parse_Cents(std::string text, char decimal_mark, int64_t& cents)
{
    // Gathers the digits without their marks and counts those after the decimal mark, then pads or
    // cuts to two places, so no floating point is involved. With ',' as the mark, "1.234,5"
    // gathers 12345 with one decimal and is padded to 123450 cents. On false, cents is left
    // untouched.
    text = Trim(text);
    if (text.empty()) return false;
    bool negative = false;
    if (text.front() == '(' && text.back() == ')') {
        negative = true;
        text = Trim(text.substr(1, text.size() - 2));
    }
    std::string digits;
    // -1 means no decimal mark has been seen; from 0 up it counts the digits after the mark.
    int decimals = -1;
    bool sign_seen = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (Is_Digit(c)) {
            if (decimals >= 0) ++decimals;
            digits += c;
        } else if (c == decimal_mark) {
            if (decimals >= 0) return false;
            decimals = 0;
        } else if (c == '-' || c == '+') {
            // One sign is allowed, as the first or the last character: "-5.00" and "5.00-" both
            // pass, "5-00" does not.
            if (sign_seen || (i != 0 && i + 1 != text.size())) return false;
            sign_seen = true;
            negative = negative != (c == '-');
        } else if (c == ',' || c == '.' || c == '\'' || c == ' ') {
            if (decimals >= 0 || digits.empty()) return false;   // thousands marks stand before the point
        } else if (c == '$' || static_cast<unsigned char>(c) >= 0x80) {
            // a currency sign ($, or the bytes of one beyond ASCII such as the pound or euro)
            if (!digits.empty() && decimals < 0 && i + 1 < text.size()) return false;
        } else {
            return false;
        }
    }
    if (digits.empty()) return false;
    if (decimals < 0) decimals = 0;
    // Places past the cent must be zero.
    while (decimals > 2) {
        // "12.3400" loses two zeros and becomes 1234 cents, while "12.345" is refused rather than
        // rounded.
        if (digits.back() != '0') return false;
        digits.pop_back();
        --decimals;
    }
    while (decimals < 2) {
        digits += '0';
        ++decimals;
    }
    // Leading zeros go before the length is tested, so padding does not count towards the limit; a
    // value of only zeros becomes "0".
    size_t nz = digits.find_first_not_of('0');
    digits = nz == std::string::npos ? "0" : digits.substr(nz);
    // Twelve digits fit easily in 64 bits, so stoll cannot go out of range on the next line.
    if (digits.size() > 12) return false;
    cents = std::stoll(digits);
    if (negative) cents = -cents;
    return true;
}

std::string Column_Name(Csv_Column c)
{
    switch (c) {
    case Csv_Column::Date: return "date";
    case Csv_Column::Description: return "description";
    case Csv_Column::Amount: return "amount";
    case Csv_Column::Debit: return "debit";
    case Csv_Column::Credit: return "credit";
    case Csv_Column::Check: return "check";
    default: return "_";
    }
}

int Column_Of(const std::vector<Csv_Column>& cols, Csv_Column c)
{
    // Gives the first match, or -1 when the column is absent; callers test for -1 before they
    // index with the result.
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == c) return static_cast<int>(i);
    return -1;
}

std::string Cheque_Text(const std::string& field)
{
    std::string t = Trim(field);
    // "000123" and "123" are one cheque; "0", "-" and the like are none.
    if (t.find_first_of("0123456789") == std::string::npos) return "";
    size_t nz = t.find_first_not_of('0');
    if (nz == std::string::npos) return "";
    // Only leading zeros are removed: "001200" becomes "1200". Other characters in a field that
    // has a digit are kept.
    return t.substr(nz);
}

}  // namespace

std::string Statement_Iso_Date(const Statement_Line& line) { return Iso_Date({line.Year, line.Month, line.Day}); }

// Runs over the bytes once and throws at the first problem. Lengths are in bytes, so a letter
// beyond ASCII counts more than once, and the CR of a CR LF ending counts too.
void Check_Statement_Text(const std::string& bytes)
{
    size_t start = Text_Start(bytes);
    if (bytes.find_first_not_of(" \t\r\n", start) == std::string::npos) Fail(0, "the file is empty");
    int line = 1;
    size_t line_start = start;
    // i goes one past the last byte so that a final line without a line feed is measured as well.
    for (size_t i = start; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n') {
            if (i - line_start > Max_Statement_Line)
                Fail(line, "the line is longer than " + std::to_string(Max_Statement_Line) +
                               " characters (not a bank statement?)");
            ++line;
            line_start = i + 1;
            continue;
        }
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // would be taken for control characters.
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0 || (c < 0x20 && c != '\t' && c != '\r' && c != '\f'))
            Fail(line, "binary data (byte " + std::to_string(c) + "): not a text statement");
    }
}

Statement_Rules Parse_Statement_Rules(const std::string& bytes)
{
    Statement_Rules r;
    size_t i = Text_Start(bytes);
    int line = 0;
    // Points at the rule of the latest if line; null until there is one, which is how a party or
    // account line outside a block is caught.
    Statement_Rule* block = nullptr;
    while (i < bytes.size()) {
        size_t nl = bytes.find('\n', i);
        std::string text = Trim(bytes.substr(i, nl == std::string::npos ? std::string::npos : nl - i));
        i = nl == std::string::npos ? bytes.size() : nl + 1;
        // Counted before blank and # lines are passed over, so errors give the line number in the
        // rules file.
        ++line;
        if (text.size() > Max_Statement_Line) Fail(line, "the line is too long");
        if (text.empty() || text[0] == '#') continue;
        size_t sp = text.find_first_of(" \t");
        std::string word = Lower(text.substr(0, sp));
        std::string value = sp == std::string::npos ? "" : Trim(text.substr(sp));
        auto need_value = [&] {
            if (value.empty()) Fail(line, "\"" + word + "\" needs a value");
        };
        if (word == "skip") {
            need_value();
            // At most six digits, so stoi below cannot overflow; a sign is refused because it is
            // not a digit.
            if (value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos)
                Fail(line, "skip needs a number of lines, not \"" + value + "\"");
            r.Skip = std::stoi(value);
        } else if (word == "fields") {
            need_value();
            // A second fields line replaces the first instead of adding to it.
            r.Fields.clear();
            size_t at = 0;
            while (at <= value.size()) {
                size_t comma = value.find(',', at);
                std::string name = Lower(Trim(value.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
                // One past the end stops the loop. A trailing comma leaves at equal to the size,
                // so one more, empty name is read and refused as unknown.
                at = comma == std::string::npos ? value.size() + 1 : comma + 1;
                Csv_Column c;
                if (name == "date") c = Csv_Column::Date;
                else if (name == "description" || name == "payee" || name == "memo") c = Csv_Column::Description;
                else if (name == "amount") c = Csv_Column::Amount;
                else if (name == "debit") c = Csv_Column::Debit;
                else if (name == "credit") c = Csv_Column::Credit;
                else if (name == "check" || name == "cheque") c = Csv_Column::Check;
                else if (name == "_" ) c = Csv_Column::Ignore;
                else Fail(line, "unknown column name \"" + name + "\" (date, description, amount, debit, credit, check or _)");
                // payee and memo are the same column as description, so naming two of them counts
                // as naming it twice. Only _ may be repeated.
                if (c != Csv_Column::Ignore && Column_Of(r.Fields, c) >= 0)
                    Fail(line, "the column " + name + " is named twice");
                r.Fields.push_back(c);
            }
            if (Column_Of(r.Fields, Csv_Column::Date) < 0) Fail(line, "fields names no date column");
            bool amount = Column_Of(r.Fields, Csv_Column::Amount) >= 0;
            bool split = Column_Of(r.Fields, Csv_Column::Debit) >= 0 || Column_Of(r.Fields, Csv_Column::Credit) >= 0;
            if (!amount && !split) Fail(line, "fields names no amount column (amount, or debit and credit)");
            if (amount && split) Fail(line, "fields names both amount and debit or credit");
        } else if (word == "date-format") {
            need_value();
            int y, m, d;
            (void)y, (void)m, (void)d;
            // The letters allowed here are the ones Date_In_Format handles; a letter added to one
            // must be added to the other, or a format passes here and then fails on each row.
            for (size_t k = 0; k + 1 < value.size(); ++k)
                if (value[k] == '%' && std::string("deYybBhm%").find(value[k + 1]) == std::string::npos)
                    Fail(line, "date-format: %" + std::string(1, value[k + 1]) + " is not a date letter (%d %m %Y %y %b)");
            r.Date_Format = value;
        } else if (word == "decimal-mark") {
            // No need_value call is needed: an empty value is neither mark and is refused here.
            // The same holds for money-out.
            if (value != "," && value != ".") Fail(line, "decimal-mark is . or ,");
            r.Decimal_Mark = value[0];
        } else if (word == "money-out") {
            std::string v = Lower(value);
            if (v != "positive" && v != "negative") Fail(line, "money-out is positive or negative");
            r.Money_Out_Positive = v == "positive";
        } else if (word == "if") {
            need_value();
            // Stored in upper case because Rule_For raises only the description, not the rule
            // text.
            r.Rules.push_back(Statement_Rule{Upper(value), false, Party_Kind::Supplier, "", ""});
            // push_back may move the rules in memory, so the pointer is taken afresh after each
            // one. The block stays open until the next if line.
            block = &r.Rules.back();
        } else if (word == "supplier" || word == "customer" || word == "account") {
            if (!block) Fail(line, "\"" + word + "\" belongs in an if block");
            need_value();
            if (word == "account") {
                if (value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos)
                    Fail(line, "account needs a number from 0 to 99, not \"" + value + "\"");
                // One digit is padded, so "5" is stored as "05".
                block->Account = value.size() == 1 ? "0" + value : value;
            } else {
                if (block->Has_Party) Fail(line, "the if block names a supplier or customer already");
                block->Has_Party = true;
                block->Kind = word == "supplier" ? Party_Kind::Supplier : Party_Kind::Customer;
                block->Name = value;
            }
        } else {
            Fail(line, "unknown rule \"" + word + "\"");
        }
    }
    return r;
}

std::vector<Statement_Line> Parse_Csv_Statement(const std::string& bytes, const Statement_Rules& rules)
{
    Check_Statement_Text(bytes);
    char delim = Guess_Delimiter(bytes, rules.Skip);
    // The decimal mark cannot also separate fields: when amounts are written as 3,50 a guess of
    // ',' is replaced by ';'.
    if (delim == rules.Decimal_Mark) delim = ';';
    std::vector<Csv_Row> all = Csv_Rows(bytes, delim);
    std::vector<Csv_Row> rows;
    // Rows are split from the top of the file and filtered afterwards, which keeps their line
    // numbers true to the file. A row that starts on a skipped line is dropped whole.
    for (const Csv_Row& row : all)
        if (row.Line > rules.Skip) rows.push_back(row);
    if (rows.empty()) Fail(0, "no rows after the " + std::to_string(rules.Skip) + " lines skipped");

    std::vector<Csv_Column> cols = rules.Fields;
    size_t first = 0;
    // Looked for even when the rules give the columns, since the bank's header row must still be
    // left out of the transactions.
    std::vector<Csv_Column> header = Header_Columns(rows[0].Fields);
    if (cols.empty()) {
        if (header.empty()) {
            bool has_date = false;
            for (const std::string& cell : rows[0].Fields) has_date = has_date || Letters_Of(cell).find("date") != std::string::npos;
            Fail(rows[0].Line, std::string("the header names no ") + (has_date ? "amount" : "date") +
                                   " column (a rules file's fields line can say which column is which)");
        }
        cols = header;
        first = 1;
    } else if (!header.empty()) {
        first = 1;   // the columns are given, and the bank's header row is no transaction
    }

    // Dates without a format: day first when any row's first part cannot be a month.
    bool day_first = false;
    const int date_col = Column_Of(cols, Csv_Column::Date);
    if (rules.Date_Format.empty())
        for (size_t r = first; r < rows.size(); ++r)
            if (static_cast<size_t>(date_col) < rows[r].Fields.size()) {
                Date_Parts p = Split_Date(Trim(rows[r].Fields[static_cast<size_t>(date_col)]));
                // One row settles the order for the whole statement. If "13/02/2024" occurs,
                // "03/04/2024" is 3 April; if no first part is above 12, the month is taken to
                // come first and it is 4 March.
                if (p.Ok && !p.Year_First && p.A > 12) day_first = true;
            }

    std::vector<Statement_Line> lines;
    lines.reserve(rows.size() - first);
    for (size_t r = first; r < rows.size(); ++r) {
        const Csv_Row& row = rows[r];
        // The count must match exactly. This also keeps the column positions used by cell below
        // within the row.
        if (row.Fields.size() != cols.size())
            Fail(row.Line, std::to_string(row.Fields.size()) + " fields where " + std::to_string(cols.size()) +
                               " are expected");
        Statement_Line sl;
        sl.Line = row.Line;
        // Gives the trimmed text of a column, or an empty string when the statement has no such
        // column, so optional columns need no test of their own.
        auto cell = [&](Csv_Column c) {
            int at = Column_Of(cols, c);
            return at < 0 ? std::string() : Trim(row.Fields[static_cast<size_t>(at)]);
        };
        std::string date = cell(Csv_Column::Date);
        if (date.empty()) Fail(row.Line, "no date");
        bool ok;
        if (!rules.Date_Format.empty()) {
            ok = Date_In_Format(date, rules.Date_Format, sl.Year, sl.Month, sl.Day);
        } else {
            Date_Parts p = Split_Date(date);
            ok = p.Ok;
            if (ok) {
                sl.Year = p.Y;
                sl.Month = p.Year_First || !day_first ? p.A : p.B;
                sl.Day = p.Year_First || !day_first ? p.B : p.A;
                ok = Real_Day(sl.Year, sl.Month, sl.Day);
            }
        }
        if (!ok)
            Fail(row.Line, "the date \"" + date + "\" does not parse" +
                               (rules.Date_Format.empty() ? std::string(" (a rules file's date-format line gives its form)")
                                                          : " as " + rules.Date_Format));
        // False means the cell is empty or the column absent; text that is there but is not an
        // amount throws instead.
        auto amount_of = [&](Csv_Column c, int64_t& cents) {
            std::string text = cell(c);
            if (text.empty()) return false;
            if (!Parse_Cents(text, rules.Decimal_Mark, cents))
                Fail(row.Line, "the " + Column_Name(c) + " \"" + text + "\" does not parse as an amount");
            return true;
        };
        int64_t cents = 0;
        // When a header names an amount column as well as debit or credit, the amount column is
        // used and the others are not read.
        if (Column_Of(cols, Csv_Column::Amount) >= 0) {
            if (!amount_of(Csv_Column::Amount, cents)) Fail(row.Line, "no amount");
            if (rules.Money_Out_Positive) cents = -cents;
        } else {
            int64_t debit = 0, credit = 0;
            bool has_debit = amount_of(Csv_Column::Debit, debit);
            bool has_credit = amount_of(Csv_Column::Credit, credit);
            // Some rows fill the unused side with 0.00. Treating zero as empty lets a debit of
            // 0.00 beside a credit of 25.00 pass as a credit.
            if (has_debit && debit == 0) has_debit = false;
            if (has_credit && credit == 0) has_credit = false;
            if (has_debit && has_credit) Fail(row.Line, "both a debit and a credit");
            if (!has_debit && !has_credit) Fail(row.Line, "no amount (neither debit nor credit)");
            // The column decides the sign, not the text: 25.00 and -25.00 under debit both give
            // -2500.
            cents = has_debit ? -std::llabs(debit) : std::llabs(credit);
        }
        if (std::llabs(cents) > Max_Statement_Cents)
            Fail(row.Line, "the amount is beyond 999999.99, more than a record can hold");
        // Only the amount column can bring a zero here, since a debit and credit pair without a
        // value has already thrown.
        if (cents == 0) continue;   // a note line of the bank's: it moves no money
        sl.Cents = cents;
        sl.Check = Cheque_Text(cell(Csv_Column::Check));
        if (sl.Check.size() > 6) Fail(row.Line, "the cheque number \"" + sl.Check + "\" is longer than 6 digits");
        sl.Description = cell(Csv_Column::Description);
        // A quoted field may hold line breaks; turning them into spaces keeps the description on
        // one line.
        for (char& c : sl.Description)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        lines.push_back(sl);
    }
    return lines;
}

bool Looks_Like_Ofx(const std::string& bytes)
{
    size_t start = bytes.find_first_not_of(" \t\r\n", Text_Start(bytes));
    if (start == std::string::npos) return false;
    // Only the first 512 bytes after any leading blanks are examined. Version 1 opens with
    // OFXHEADER:, while version 2 is XML with OFXHEADER in a declaration near the top; other XML
    // gives false.
    std::string head = Upper(bytes.substr(start, 512));
    if (head.compare(0, 10, "OFXHEADER:") == 0) return true;
    return head.compare(0, 5, "<?XML") == 0 && head.find("OFXHEADER") != std::string::npos;
}

std::vector<int> Ofx_Transaction_Lines(const std::string& bytes)
{
    std::vector<int> lines;
    int line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') ++line;
        // The closing > is part of the match, so longer tags such as <STMTTRNRS> are not counted,
        // nor is </STMTTRN>.
        if (bytes[i] == '<' && i + 9 <= bytes.size() && Upper(bytes.substr(i, 9)) == "<STMTTRN>") lines.push_back(line);
    }
    return lines;
}

int Rule_For(const std::vector<Statement_Rule>& rules, const std::string& description)
{
    // The order of the rules matters: the first match is returned even when a later rule has a
    // longer text. An empty rule text would match any description; Parse_Statement_Rules refuses
    // one.
    std::string upper = Upper(description);
    for (size_t i = 0; i < rules.size(); ++i)
        if (upper.find(rules[i].Text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void Set_Identities(std::vector<Statement_Line>& lines)
{
    std::unordered_map<std::string, int> count;
    count.reserve(lines.size());
    for (Statement_Line& l : lines) {
        std::string key;
        if (!l.Bank_Id.empty()) {
            // The prefixes B and L keep a bank id from ever equaling a key built from a line's
            // contents. A change to either form gives lines new identities, so they no longer
            // match those from earlier imports.
            key = "B|" + l.Bank_Id;
        } else {
            // Spaces and case are how one bank prints a name differently from one month to the next.
            key = "L|" + Statement_Iso_Date(l) + "|" + std::to_string(l.Cents) + "|" + l.Check + "|";
            for (char c : Upper(l.Description))
                if (static_cast<unsigned char>(c) > ' ') key += c;
        }
        int n = ++count[key];
        // The first line with a key keeps it bare. Two coffees of 3.50 on 2024-03-04 become
        // "L|2024-03-04|-350||COFFEE" and the same with "|#2", so the numbering follows the order
        // of the lines.
        l.Identity = n == 1 ? key : key + "|#" + std::to_string(n);
    }
}
