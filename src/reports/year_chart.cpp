/*
 * Turns the figures of kept years into bar chart tables and runs the screen that steps through
 * them. Year_Chart and Year_Beside_Chart only fill a Bar_Chart, which Draw has laid out and shown
 * in the screen's colours. The screen keeps its state in one Year_Chart_State: a key changes the
 * year shown or the Beside switch, and the next Draw builds the chart anew from it. Years are read
 * when first needed and kept, and an archived year that cannot be read is stepped over with its
 * reason in the note.
 */
#include "reports/year_chart.h"

#include <cmath>
#include <cstdlib>

#include "data/company.h"
#include "data/datafiles.h"
#include "platform/console.h"
#include "reports/report_sink.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "core/text.h"

// When Read is not Ok the Figures may be filled only in part, so look at Read.Status before using
// them.
Chart_Year Load_Chart_Year(const Kept_Year& kept)
{
    Chart_Year y;
    y.Kept = kept;
    y.Read = Read_Year_Figures(kept.Dir, y.Figures);
    return y;
}

// No_Books comes with an empty File and Why, so it needs words of its own here.
std::string Skipped_Year_Text(const Chart_Year& y)
{
    return y.Kept.Folder + " skipped: " +
           (y.Read.Status == Year_Status::No_Books ? std::string("holds no data files") : Year_Read_Text(y.Read));
}

// Takes the first two characters as the month: a start of "04..." gives 4, while "13...", letters
// or a short text give 1.
int Financial_Year_Month()
{
    const std::string& start = Company.Year_Start;
    if (start.size() < 2 || start[0] < '0' || start[0] > '9' || start[1] < '0' || start[1] > '9') return 1;
    int month = (start[0] - '0') * 10 + (start[1] - '0');
    return month >= 1 && month <= 12 ? month : 1;
}

// Tries the units in turn until every text fits, so the figures of one row always share a unit. At
// width 5, 1234 and 250000 fail as whole amounts because "250000" has six characters, and come out
// as "1k" and "250k".
std::vector<std::string> Figure_Texts(const std::vector<double>& values, size_t width)
{
    static const char* const units[] = {"", "k", "M", "G"};
    double scale = 1;
    for (const char* unit : units) {
        std::vector<std::string> texts;
        bool fit = true;
        for (double v : values) {
            double r = std::round(v / scale);
            // Written as a negated "less than" so that a NaN fails too; the limit also keeps the
            // cast to long long below in range.
            if (!(std::fabs(r) < 1e15)) {   // not a number, or beyond any book's amounts
                fit = false;
                break;
            }
            long long n = static_cast<long long>(r);
            // Zero has no unit and no sign: 300 in thousands rounds to "0", not "0k".
            std::string t = (n == 0 ? std::string("0") : std::to_string(n)) + (n == 0 ? "" : unit);
            if (t.size() > width) fit = false;
            texts.push_back(t);
        }
        if (fit) return texts;
        scale *= 1000;
    }
    return std::vector<std::string>(values.size(), std::string(width < 1 ? 1 : width, '*'));
}

// Dividing by the size of before keeps the sign as the direction of the change: from -100 to 50 is
// +150 percent, a rise.
bool Change_Percent(double now, double before, double& percent)
{
    if (!(std::fabs(before) >= 0.005)) return false;   // nothing to the cent
    percent = (now - before) / std::fabs(before) * 100;
    return true;
}

namespace {
const char* const No_Amounts = " No receipts or expenses in this year ";

double Value(Real48 r) { return Real48_To_Double(r); }

std::string Short_Month(int month) { return Month_Name(month).substr(0, 3); }

// With first_month 4 the labels run from April to March: n = 9 gives (3 + 9) % 12 + 1 = 1,
// January.
std::vector<std::string> Month_Labels(int first_month)
{
    std::vector<std::string> labels;
    for (int n = 0; n < 12; ++n) labels.push_back(Short_Month(Year_Month(first_month, n)));
    return labels;
}

// The receipts and expenses of the months, in the year's order, and the largest of them.
double Largest(const Year_Figures& y)
{
    // Starting at 0 means a negative amount never sets the scale, and a year without positive
    // amounts gives 0.
    double most = 0;
    for (int m = 1; m <= 12; ++m) {
        double r = Value(y.Month[m].Receipts), e = Value(y.Month[m].Expenses);
        if (r > most) most = r;
        if (e > most) most = e;
    }
    return most;
}

// A scale of 0 gets no top label, so the axis does not show a second zero.
void Set_Scale(Bar_Chart& chart, double most)
{
    chart.Scale = most;
    chart.Top_Label = most > 0 ? Figure_Texts({most}, 7)[0] : "";
    chart.Zero_Label.assign(1, '0');   // not = "0": GCC 12 -O3 misreads that as an overlapping copy
}

// "2026  Receipts  123,456.78  Expenses   98,765.43  Profit   24,691.35"
std::string Year_Line(const std::string& label, const Year_Figures& y)
{
    // Profit counts deductible expenses only, so it need not equal the two amounts printed before
    // it: receipts of 1000 and expenses of 900, 100 of them not deductible, show a profit of 200.
    Real48 profit = Year_Profit(y);
    bool loss = Value(profit) < 0;
    // A loss is printed as a positive amount behind the word, which is padded to the width of
    // "Profit" to keep the columns of two such lines in place.
    return Pad_Right(label, 6, ' ') + "Receipts" + Money_Text(y.Receipts) + "  Expenses" + Money_Text(y.Expenses) + "  " +
           (loss ? "Loss  " : "Profit") + Money_Text(loss ? Real48_Sub(Real48{}, profit) : profit);
}

// Keeps to five characters: 250 gives "+250%", 12345 is too long and becomes "+12k%", and 1234567
// does not fit even as thousands and becomes "****". The 1e9 test comes before llround so that
// neither a huge value nor a NaN reaches it.
std::string Percent_Text(double now, double before)
{
    double p;
    if (!Change_Percent(now, before, p)) return "-";
    if (!(std::fabs(p) < 1e9)) return "****";
    long long n = std::llround(p);
    std::string t = (n > 0 ? "+" : "") + std::to_string(n) + "%";
    if (t.size() > 5) {
        long long k = std::llround(p / 1000);
        t = (k > 0 ? "+" : "") + std::to_string(k) + "k%";
    }
    return t.size() > 5 ? std::string("****") : t;
}

// A year that cannot be drawn: its title and why.
Bar_Chart Notice_Chart(const std::string& title, const std::string& notice)
{
    Bar_Chart chart;
    chart.Title = title;
    chart.Axis = false;
    chart.Notice = notice;
    return chart;
}

// As in Skipped_Year_Text, No_Books names no file and so has its own sentence.
std::string Unread_Notice(const Chart_Year& y)
{
    if (y.Read.Status == Year_Status::No_Books) return " The data files of this year do not exist yet ";
    return " This year cannot be shown: " + Year_Read_Text(y.Read) + " ";
}

std::string Year_Title(const Chart_Year& y, int first_month)
{
    std::string title = "Year at a glance: account year " + y.Kept.Label;
    if (first_month != 1) title += " from " + Month_Name(first_month);
    if (!y.Kept.Folder.empty()) title += " (kept in " + y.Kept.Folder + ")";
    return title;
}
}  // namespace

// Months are taken in financial year order through Year_Month, while Figures.Month is indexed by
// calendar month. Labels, values and profits must all use that same order, or a bar would stand
// under the wrong month.
Bar_Chart Year_Chart(const Chart_Year& y, int first_month)
{
    if (y.Read.Status != Year_Status::Ok) return Notice_Chart(Year_Title(y, first_month), Unread_Notice(y));
    const Year_Figures& f = y.Figures;
    Bar_Chart chart;
    chart.Title = Year_Title(y, first_month);
    chart.Keys = {{Chart_Ink::Bar_1, "Receipts"}, {Chart_Ink::Bar_2, "Expenses"}};
    chart.Pattern = " 1122 ";
    Set_Scale(chart, Largest(f));
    chart.Group_Labels = Month_Labels(first_month);
    std::vector<double> profits;
    for (int n = 0; n < 12; ++n) {
        const Month_Figures& m = f.Month[Year_Month(first_month, n)];
        // The values follow the order of Keys: receipts for Bar_1, expenses for Bar_2.
        chart.Values.push_back({Value(m.Receipts), Value(m.Expenses)});
        profits.push_back(Value(Month_Profit(m)));
    }
    chart.Figures = {{"Profit", Figure_Texts(profits, 5)}};
    chart.Lines = {Year_Line(y.Kept.Label, f), std::string(6, ' ') + "Deductible expenses" + Money_Text(f.Deductible) +
                                                    "  not deductible" + Money_Text(f.Non_Deductible)};
    // An empty year keeps its months and total lines; the notice is added to them.
    if (Year_Is_Empty(f)) chart.Notice = No_Amounts;
    return chart;
}

// Only y's status is tested here, so before must have been read with Ok. Draw ensures this: it
// takes before from Step_From going backwards, which never reaches the last year, the one that
// Showable passes unread.
Bar_Chart Year_Beside_Chart(const Chart_Year& y, const Chart_Year& before, int first_month)
{
    const std::string& now = y.Kept.Label;
    const std::string& then = before.Kept.Label;
    std::string title = "Year at a glance: " + now + " beside " + then;
    if (y.Read.Status != Year_Status::Ok) return Notice_Chart(title, Unread_Notice(y));
    const Year_Figures& f = y.Figures;
    const Year_Figures& b = before.Figures;
    Bar_Chart chart;
    chart.Title = title;
    chart.Keys = {{Chart_Ink::Bar_1, "Receipts " + then},
                  {Chart_Ink::Bar_2, "Receipts " + now},
                  {Chart_Ink::Bar_3, "Expenses " + then},
                  {Chart_Ink::Bar_4, "Expenses " + now}};
    chart.Pattern = "12 34 ";
    double most = Largest(f), most_before = Largest(b);
    // One scale for both years, taken from the larger maximum, so that bars of equal height mean
    // equal amounts.
    Set_Scale(chart, most > most_before ? most : most_before);
    chart.Group_Labels = Month_Labels(first_month);
    Chart_Figure_Row receipts{"Rec. %", {}}, expenses{"Exp. %", {}};
    for (int n = 0; n < 12; ++n) {
        int month = Year_Month(first_month, n);
        const Month_Figures& m = f.Month[month];
        const Month_Figures& p = b.Month[month];
        // Same order as Keys, the earlier year before the later in each pair; p is the earlier
        // year's month and m the shown year's.
        chart.Values.push_back({Value(p.Receipts), Value(m.Receipts), Value(p.Expenses), Value(m.Expenses)});
        receipts.Texts.push_back(Percent_Text(Value(m.Receipts), Value(p.Receipts)));
        expenses.Texts.push_back(Percent_Text(Value(m.Expenses), Value(p.Expenses)));
    }
    chart.Figures = {receipts, expenses};
    chart.Lines = {Year_Line(now, f), Year_Line(then, b)};
    if (Year_Is_Empty(f) && Year_Is_Empty(b)) chart.Notice = No_Amounts;
    return chart;
}

// --- The screen ----------------------------------------------------------------------------------

namespace {
// What the screen keeps between keys. The three vectors have the same length and are indexed
// alike, and Shown is an index into them.
struct Year_Chart_State {
    std::vector<Kept_Year> Years;          // oldest first; the data directory's own year last
    std::vector<Chart_Year> Loaded;        // Years[i] read, when Read_Done[i]
    std::vector<bool> Read_Done;
    size_t Shown = 0;
    bool Beside = false;
    std::string Note;                      // row 23 until the next key
};

// Reads a year on first use and keeps the result, failures included, so a file changed while the
// screen is open is not read again. The reference stays good while other years are loaded because
// Loaded is given its full size before the first Draw and never grows.
const Chart_Year& Year_At(Year_Chart_State& s, size_t i)
{
    if (!s.Read_Done[i]) {
        s.Loaded[i] = Load_Chart_Year(s.Years[i]);
        s.Read_Done[i] = true;
    }
    return s.Loaded[i];
}

// An archived year that cannot be read is named and passed over; the data directory's own year is
// always shown (with its notice when it cannot be drawn).
bool Showable(Year_Chart_State& s, size_t i)
{
    // The last year is accepted before the status is looked at, so this test does not read it.
    return i + 1 == s.Years.size() || Year_At(s, i).Read.Status == Year_Status::Ok;
}

// The nearest showable year before (step -1) or after (+1) from; false when there is none. The
// years passed over are named in the note.
bool Step_From(Year_Chart_State& s, size_t from, int step, size_t& to, std::string& skipped)
{
    skipped.clear();
    // The bounds are tested before i moves, so the unsigned index never drops below 0 or passes
    // the last year. From index 2 with year 1 damaged, a step of -1 names year 1 in skipped and
    // sets to to 0. When false is returned, to is unchanged.
    for (size_t i = from; step < 0 ? i > 0 : i + 1 < s.Years.size();) {
        i = step < 0 ? i - 1 : i + 1;
        if (Showable(s, i)) {
            to = i;
            return true;
        }
        skipped += (skipped.empty() ? " " : "; ") + Skipped_Year_Text(Year_At(s, i));
    }
    return false;
}

// Without this, text or bars in the background's own colour could not be seen.
uint8_t Visible(uint8_t fg, uint8_t bg) { return fg == bg ? Colors[Role::Screen_Fg] : fg; }

// Receipts in the pick list's highlight colour, expenses in the menu highlight's, the year before
// in the menus' normal colour; a colour that equals the background gives way to the text colour.
Chart_Palette Chart_Colours(bool beside)
{
    uint8_t bg = Colors[Role::Screen_Bg];
    uint8_t receipts = Visible(Colors[Role::Pick_High_Fg], bg), expenses = Visible(Colors[Role::Menu_High_Bg], bg);
    uint8_t before = Visible(Colors[Role::Menu_Low_Fg], bg);
    Chart_Palette p{};
    // Every ink starts as screen text on the screen background, so one not set below still has a
    // colour pair.
    for (int i = 0; i < Chart_Inks; ++i) {
        p.Fg[i] = Colors[Role::Screen_Fg];
        p.Bg[i] = bg;
    }
    auto set = [&](Chart_Ink ink, uint8_t fg) { p.Fg[static_cast<int>(ink)] = fg; };
    if (beside) {
        set(Chart_Ink::Bar_1, before);
        set(Chart_Ink::Bar_2, receipts);
        set(Chart_Ink::Bar_3, before);
        set(Chart_Ink::Bar_4, expenses);
    } else {
        set(Chart_Ink::Bar_1, receipts);
        set(Chart_Ink::Bar_2, expenses);
    }
    p.Fg[static_cast<int>(Chart_Ink::Notice)] = Colors[Role::Message_Fg];
    p.Bg[static_cast<int>(Chart_Ink::Notice)] = Colors[Role::Message_Bg];
    return p;
}

// Looks for the earlier year afresh on each call, as it depends on the year shown, and falls back
// to the single chart when there is none. Beside stays switched on then, so stepping to a later
// year brings the pair back.
void Draw(Year_Chart_State& s)
{
    int first = Financial_Year_Month();
    const Chart_Year& y = Year_At(s, s.Shown);
    size_t before = 0;
    std::string skipped;
    bool beside = s.Beside && Step_From(s, s.Shown, -1, before, skipped);
    if (s.Beside && !beside) s.Note = " No earlier year is kept to set beside this one ";
    Bar_Chart chart = beside ? Year_Beside_Chart(y, Year_At(s, before), first) : Year_Chart(y, first);
    Text_Background(Colors[Role::Screen_Bg]);
    Text_Color(Colors[Role::Screen_Fg]);
    Console_Clear();
    Show_Chart(Lay_Out_Chart(chart), Chart_Colours(beside));
    // Several skipped years can make the note longer than the row, so it is cut to 80 characters.
    if (!s.Note.empty()) Put_Centred(23, Colors[Role::Message_Fg], Colors[Role::Message_Bg], Left_Part(s.Note, 80));
    Put_Centred(24, Colors[Role::Message_Fg], Colors[Role::Message_Bg],
                beside ? " Left/Right: other years   Tab: this year alone   Esc: return "
                       : " Left/Right: other years   Tab: beside the year before   Esc: return ");
}
}  // namespace

void Year_Chart_Screen()
{
    Idle_Paused no_clock;   // the clock's place lies in the chart
    Cursor_Off();
    Year_Chart_State s;
    s.Years = Kept_Years(DataDir);
    s.Loaded.resize(s.Years.size());
    s.Read_Done.assign(s.Years.size(), false);
    // Kept_Years always ends its list with the data directory's own year, so the list is never
    // empty and this cannot wrap below zero; the screen opens on that year.
    s.Shown = s.Years.size() - 1;
    for (;;) {
        Draw(s);
        // Cleared once drawn, so a note lasts until the next key, whichever it is.
        s.Note.clear();
        KeyCode key = Next_Key();
        if (key == Key::Esc || key == Key::Right_Button) break;
        if (key == Key::Tab) {
            s.Beside = !s.Beside;
            continue;
        }
        int step = key == Key::Left || key == Key::PgUp || key == Key::Mouse_Left     ? -1
                   : key == Key::Right || key == Key::PgDn || key == Key::Mouse_Right ? 1
                                                                                      : 0;
        // Any other key just draws the screen again, without the note.
        if (step == 0) continue;
        size_t to = 0;
        std::string skipped;
        if (Step_From(s, s.Shown, step, to, skipped)) s.Shown = to;
        else s.Note = step < 0 ? " No earlier year is kept in the data directory " : " This is the newest year ";
        // Reasons for passing over years take the place of the plain note: if all earlier years
        // are damaged, the user reads why and not that none is kept.
        if (!skipped.empty()) s.Note = skipped + " ";
    }
    Text_Background(Colors[Role::Screen_Bg]);
    Text_Color(Colors[Role::Screen_Fg]);
    Console_Clear();
}
