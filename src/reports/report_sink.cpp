// The report sinks, the company heading, page counting, screen paging, formats and windows.
#include "reports/report_sink.h"

#include <cmath>

#include "data/company.h"
#include "platform/console.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// Pending printer bytes are handed on in pieces of about this size.
constexpr size_t Flush_Size = 1 << 16;

// Once Error is set the bytes are dropped here, so a report can go on printing without testing
// each call. Bytes below Flush_Size stay in Pending until a later call or an explicit Flush_Sink,
// which the end of a report therefore needs.
void Queue(ReportSink& sink, const std::string& bytes)
{
    if (sink.Error) return;
    sink.Pending += bytes;
    if (sink.Pending.size() >= Flush_Size) Flush_Sink(sink);
}
}  // namespace

Byte_Writer Printer_Writer()
{
    return [](const std::string& bytes) { return Printer_Try_Write(bytes); };
}

Byte_Writer String_Writer(std::string& out)
{
    // The string is captured by reference, so it must outlive every sink that holds this writer.
    return [&out](const std::string& bytes) {
        out += bytes;
        return 0;
    };
}

Byte_Writer Stream_Writer(std::FILE* stream)
{
    return [stream](const std::string& bytes) {
        // Flushing after each piece brings a failure held back by the stream's buffer to light
        // now, while it can still be returned. The stream is not closed here.
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0)
            return static_cast<int>(Runtime_Code::Device_Write_Fault);
        return 0;
    };
}

ReportSink Printer_Sink(Byte_Writer writer)
{
    ReportSink sink;
    sink.Dest = Destination::Printer;
    sink.Write = std::move(writer);
    return sink;
}

ReportSink Screen_Sink()
{
    // Write stays empty: a screen sink has no byte writer, and Flush_Sink would discard anything
    // gathered in it.
    ReportSink sink;
    sink.Dest = Destination::Screen;
    return sink;
}

void Print_Text(ReportSink& sink, const std::string& text) { Queue(sink, text); }

void Print_Line(ReportSink& sink, const std::string& text)
{
    // The same steps as Queue, with text and line end appended straight to Pending so that no
    // joined string is built for each line.
    if (sink.Error) return;
    sink.Pending += text;
    sink.Pending.append("\r\n", 2);
    if (sink.Pending.size() >= Flush_Size) Flush_Sink(sink);
}

void Print_Form_Feed(ReportSink& sink) { Queue(sink, "\f\r\n"); }

void Print_Detail(ReportSink& sink, const std::string& text)
{
    Print_Line(sink, text);
    ++sink.LineCount;
    // The break comes right after the line that fills the page, whether or not another follows.
    // With the default count of 3 after a break, a later page takes 57 detail lines before
    // LineCount reaches 60 again.
    if (sink.LineCount < Page_Lines) return;
    Print_Form_Feed(sink);
    ++sink.PageNo;
    if (sink.Continuation) sink.Continuation(sink);
    // Set after the continuation heading, so whatever that heading did to LineCount is overridden.
    // PageNo is raised before it, so the heading sees the new page's number.
    sink.LineCount = sink.Count_After_Break;
}

bool Flush_Sink(ReportSink& sink)
{
    if (sink.Error) return false;
    if (sink.Pending.empty()) return true;
    if (sink.Write) sink.Error = sink.Write(sink.Pending);
    // Pending is emptied even when the write failed: the piece is not tried again, and Error stops
    // later ones.
    sink.Pending.clear();
    return sink.Error == 0;
}

std::string Centred_Heading_Line(const std::string& text, bool pad_after)
{
    std::string line = text;
    size_t n = text.size();
    size_t rounds = 0;
    // Each round stands for one space on both sides, until the width reaches 80. A text of 20 gets
    // 30 rounds; one of 75 gets 3, as odd lengths round up; one of 80 or more gets none.
    while (n < 80) {
        n += 2;
        ++rounds;
    }
    line.insert(0, rounds, ' ');
    if (pad_after) line.append(rounds, ' ');
    return line;
}

void Print_Company_Heading(ReportSink& sink)
{
    Print_Line(sink, Centred_Heading_Line(Company.Name, true));
    Print_Line(sink, Centred_Heading_Line(Company.Address, true));
    Print_Line(sink, Centred_Heading_Line(Company.City + ", " + Company.State + ". " + Company.Zip, true));
    Print_Line(sink, Centred_Heading_Line("Telephone " + Company.Phone, false));
    // Assigned, not added, so any earlier count is lost; the empty line printed next is left out
    // of the count.
    sink.LineCount = 4;
    Print_Line(sink);
}

// --- Screen ------------------------------------------------------------------------------------

void Screen_Write(const std::string& text)
{
    // Each "\n" ends a line through Console_Write_Line, and the rest is written without a line
    // end: "a\nb" leaves the cursor after "b".
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            Console_Write(text.substr(start));
            return;
        }
        Console_Write_Line(text.substr(start, nl - start));
        start = nl + 1;
    }
}

void Wait_Enter(const std::string& prompt)
{
    Put_Centred(24, Colors[Role::Message_Fg], Colors[Role::Message_Bg], prompt);
    // The line typed is thrown away; only the wait matters.
    Console_Read_Line();
}

void End_Message(const std::string& line1, const std::string& line2)
{
    Put_Centred(23, Colors[Role::Message_Fg], Colors[Role::Message_Bg], line1);
    Wait_Enter(line2);
}

namespace {
// Leaves Screen_Lines alone, because its callers differ: Screen_Start sets the first page's count,
// Screen_Row_Done sets 0.
void Screen_Page(ReportSink& sink)
{
    Console_Clear();
    if (sink.Screen_Heading) sink.Screen_Heading(sink);
    sink.Row = 2;
}
}  // namespace

void Screen_Start(ReportSink& sink, int16_t first_count)
{
    Screen_Page(sink);
    // A count above 0 shortens the first page: starting at 2 with Max_Lines 20, it turns after 18
    // rows.
    sink.Screen_Lines = first_count;
}

void Screen_Row_Done(ReportSink& sink)
{
    ++sink.Row;
    ++sink.Screen_Lines;
    // The page turns as soon as it is full, so a listing that ends exactly there leaves a fresh
    // page with only its heading.
    if (sink.Screen_Lines < sink.Max_Lines) return;
    Wait_Enter(sink.Page_Prompt);
    Screen_Page(sink);
    sink.Screen_Lines = 0;
}

void Screen_Detail(ReportSink& sink, const std::string& line)
{
    Console_Goto(1, sink.Row);
    Console_Write(line);
    // The line end goes to the next row even when the line filled all 80 columns.
    Console_Goto(1, sink.Row + 1);
    Screen_Row_Done(sink);
}

void Screen_Totals_Break(ReportSink& sink, int threshold, const std::string& prompt)
{
    // Exactly threshold lines still leave room: with 10, ten lines pass and eleven bring the
    // prompt. Row and Screen_Lines are not reset by the clearing.
    if (sink.Screen_Lines <= threshold) return;
    Wait_Enter(prompt);
    Console_Clear();
}

// --- Formats -----------------------------------------------------------------------------------

namespace {
// An amount with two decimals and no padding ("-1234.50"), written backwards from end (a buffer
// of Digits_Room); where it begins. Amounts of this program have at most a few more than nine
// integer digits, which whole cents in a 64-bit integer hold exactly; the rest (nullptr here) goes
// the general way.
constexpr size_t Digits_Room = 32;
char* Cents_Digits(double amount, char* end)
{
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. The
    // limit keeps scaled within 1e15, below 2^53, and the text far shorter than Digits_Room.
    if (!(amount > -1e13 && amount < 1e13)) return nullptr;
    // llround's rounding (half away from zero) without its call: below 2^53 the whole part and
    // the fraction left over are both exact.
    const double scaled = amount * 100.0;
    // The cast cuts toward zero, so left has the amount's sign and each direction needs its own
    // test: 0.125 gives 12.5, then 13 cents; -0.125 gives -13.
    long long cents = static_cast<long long>(scaled);
    const double left = scaled - static_cast<double>(cents);
    if (left >= 0.5) ++cents;
    else if (left <= -0.5) --cents;
    bool negative = cents < 0;
    unsigned long long u = negative ? static_cast<unsigned long long>(-cents) : static_cast<unsigned long long>(cents);
    // Two digits a division, from a table of the hundred pairs.
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char* p = end;
    const unsigned long long fraction = u % 100;
    u /= 100;
    *--p = Pairs[fraction * 2 + 1];
    *--p = Pairs[fraction * 2];
    *--p = '.';
    // For -1234.5, u is 123450: "50" and the point are written first, this loop writes "34", and
    // the remaining 12 is written as a pair below, then the sign. A single last digit is written
    // alone, so no leading zero appears.
    while (u >= 100) {
        const unsigned long long pair = u % 100;
        u /= 100;
        *--p = Pairs[pair * 2 + 1];
        *--p = Pairs[pair * 2];
    }
    if (u >= 10) {
        *--p = Pairs[u * 2 + 1];
        *--p = Pairs[u * 2];
    } else {
        *--p = static_cast<char>('0' + u);
    }
    if (negative) *--p = '-';   // a zero is never negative: cents is 0 then
    return p;
}

std::string Two_Decimals(double amount)
{
    char buf[Digits_Room];
    const char* p = Cents_Digits(amount, buf + sizeof buf);
    if (!p) return Real_Text(amount, 2);
    // The digits end at the buffer's end with no terminating zero, so the length must be given.
    return std::string(p, static_cast<size_t>(buf + sizeof buf - p));
}
}  // namespace

std::string Money_Text(double amount)
{
    std::string text = Two_Decimals(amount);
    size_t digits_from = text[0] == '-' ? 1 : 0;
    size_t point = text.find('.');
    if (point == std::string::npos) point = text.size();
    size_t digits = point - digits_from;
    // Commas go in from the right, so the positions still to come do not shift: 1234567.50 has its
    // point at 7 and gets commas at 4 and then 1, giving 1,234,567.50. Stopping at digits_from + 3
    // keeps a comma from following the minus sign in -123,456.00.
    if (digits >= 4 && digits <= 9)
        for (size_t at = point; at > digits_from + 3; at -= 3) text.insert(at - 3, 1, ',');
    return Pad_Left_To(text, 12);
}

std::string Money_Text(Real48 amount) { return Money_Text(Real48_To_Double(amount)); }

std::string Fixed_Text(Real48 amount, int width) { return Pad_Left_To(Two_Decimals(Real48_To_Double(amount)), width); }

void Put_At(std::string& line, int col, const std::string& text)
{
    // col must be at least 1, as 0 would wrap around in the unsigned type. Writing "XY" at column
    // 5 of "AB" first lengthens the line to 6, giving "AB  XY".
    size_t at = static_cast<size_t>(col - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

std::string Pad_Left_To(const std::string& text, int width)
{
    size_t w = static_cast<size_t>(width);
    // A text wider than the column is returned whole, never cut. The width must not be negative,
    // since the cast would make it huge.
    return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

void Append_Left_Padded(std::string& line, const std::string& text, int width)
{
    if (text.size() < static_cast<size_t>(width)) line.append(static_cast<size_t>(width) - text.size(), ' ');
    line += text;
}

void Append_Right_Padded(std::string& line, const std::string& text, int width)
{
    line += text;
    if (text.size() < static_cast<size_t>(width)) line.append(static_cast<size_t>(width) - text.size(), ' ');
}

void Append_Fixed(std::string& line, Real48 amount, int width)
{
    char buf[Digits_Room];
    char* const end = buf + sizeof buf;
    char* p = Cents_Digits(Real48_To_Double(amount), end);
    // A width beyond the buffer would let the blanks below run past its front, so it takes the
    // general way, as do amounts Cents_Digits refuses.
    if (!p || width > static_cast<int>(Digits_Room)) {
        Append_Left_Padded(line, Two_Decimals(Real48_To_Double(amount)), width);
        return;
    }
    // The blanks before the digits go in the same buffer: one append for the column.
    while (end - p < width) *--p = ' ';
    line.append(p, static_cast<size_t>(end - p));
}

std::string Pad_Right_To(const std::string& text, int width)
{
    size_t w = static_cast<size_t>(width);
    return text.size() >= w ? text : text + std::string(w - text.size(), ' ');
}

// --- Windows -----------------------------------------------------------------------------------

void File_Message(const std::string& line1, const std::string& line2, int x2, int style)
{
    // A negative style means the configured popup style; any other value is used as given.
    Open_Popup(20, 9, x2, 12, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg],
               style < 0 ? Colors[Role::Popup_Style] : style);
    Put_Text(22, 10, Colors[Role::Message_Fg], Colors[Role::Message_Bg], line1);
    Put_Text(22, 11, Colors[Role::Message_Fg], Colors[Role::Message_Bg], line2);
    Goto_Cell(58, 11);
    // The key goes into the same LastKey the printer prompt uses, replacing the answer held there.
    LastKey = Next_Key();
    Close_Popup();
}

void Stand_By(const std::string& text)
{
    // Returns with the window still open, so each call needs its Close_Stand_By. Close_Popup is
    // given no window to close, so popups opened meanwhile must be closed first.
    Open_Popup(19, 11, 61, 13, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Text(21, 12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], text);
}

void Close_Stand_By() { Close_Popup(); }
