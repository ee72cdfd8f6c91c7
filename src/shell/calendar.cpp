// The calendar screen.
#include "shell/calendar.h"

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "ui/dates.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "core/text.h"

namespace {
// Draws one month in a popup window and pages it by month or year. Show_Calendar paints the
// background and the key help, then loops: it reads a key, changes a copy of the month shown and
// hands that to Set_Calendar, which normalises, stores and redraws it. Month_Window_Open carries
// over between drawings whether an earlier month window has to be closed first.
Calendar_Page Shown;

constexpr int White = 15, Blue = 1, Black = 0, Light_Grey = 7;

bool Month_Window_Open = false;

void Write_At(int col, int row, const std::string& text)
{
    Console_Goto(col, row);
    Console_Write(text);
}

void Diamond(int col, int row, int fg)
{
    Text_Color(fg);
    Write_At(col, row, "\x04");
}

struct OrnamentRec {
    int Col, Row, Fg;
};
const OrnamentRec Ornaments[] = {
    {69, 12, 10}, {69, 16, 10}, {12, 12, 10}, {12, 16, 10}, {68, 13, 14}, {70, 13, 14},
    {68, 15, 14}, {70, 15, 14}, {11, 13, 14}, {13, 13, 14}, {11, 15, 14}, {13, 15, 14},
    {67, 14, 12}, {71, 14, 12}, {10, 14, 12}, {14, 14, 12},
};

void Draw_Month()
{
    int month = Shown.Month, year = Shown.Year;
    int first = Weekday_Of(1, month, year);
    int days = Days_In_Month(month, year);
    ClockRec now = Clock_Now();
    bool this_month = now.Month == month && now.Year == year;

    Text_Color(White);
    Text_Background(Blue);
    // The old window goes before the new one opens, so paging keeps a single month window above
    // the key help instead of a growing pile.
    if (Month_Window_Open) Close_Popup();
    Open_Popup(25, 4, 56, 14, 7, 1, 2);
    Month_Window_Open = true;
    Write_At(34, 5, Month_Name(month) + "  " + Int_Text(year));
    Write_At(28, 7, "Su  Mo  Tu  We  Th  Fr  Sa");
    int row = 8, weekday = first;
    for (int d = 1; d <= days; ++d) {
        std::string number = Int_Text(d);
        if (number.size() < 2) number = " " + number;
        bool today = this_month && d == now.Day;
        Text_Color(today ? Black : White);
        Text_Background(today ? Light_Grey : Blue);
        // Cells are 4 columns wide and Sunday is 0: a month starting on Wednesday (3) has day 1 at
        // column 40, row 8. A 31-day month starting on Saturday ends on row 13, still inside the
        // frame that ends at 14.
        Write_At(28 + 4 * weekday, row, number);
        if (++weekday == 7) {
            weekday = 0;
            ++row;
        }
    }
    Text_Color(White);
    Text_Background(Blue);
}

// Waits for a key with the clock stopped: the calendar screen has no clock.
KeyCode Calendar_Key()
{
    Idle_Paused no_clock;
    return Next_Key();
}

}  // namespace

void Set_Calendar(int month, int year)
{
    // Whole years are carried either way: month 0 of 2024 becomes 12 of 2023, and month 13 becomes
    // 1 of 2025.
    while (month <= 0) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    Shown = {month, year};
    Draw_Month();
}

Calendar_Page Calendar_Shown() { return Shown; }

void Show_Calendar()
{
    Cursor_Off();
    Text_Background(3);
    Console_Clear();
    for (const OrnamentRec& o : Ornaments) Diamond(o.Col, o.Row, o.Fg);

    Open_Popup(25, 17, 56, 23, 7, 1, 2);
    Text_Color(White);
    Text_Background(Blue);
    Write_At(26, 18, " Press Up Arrow for next month");
    Write_At(26, 19, " Press Dn Arrow for last month");
    Write_At(26, 20, "      Press <ESC> to exit");
    Write_At(26, 21, "   Press Pg Up for next year");
    Write_At(26, 22, "   Press Pg Dn for last year");

    Month_Window_Open = false;
    ClockRec now = Clock_Now();
    Set_Calendar(now.Month, now.Year);
    for (;;) {
        KeyCode key = Calendar_Key();
        int month = Shown.Month, year = Shown.Year;
        if (key == Key::Esc) break;
        if (key == Key::Up) ++month;
        else if (key == Key::Down) --month;
        else if (key == Key::PgUp) ++year;
        else if (key == Key::PgDn) --year;
        Set_Calendar(month, year);
    }
    // The month window was opened last, so it closes before the key help.
    if (Month_Window_Open) Close_Popup();
    Month_Window_Open = false;
    Close_Popup();
}
