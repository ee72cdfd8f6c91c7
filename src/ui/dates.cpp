// Today's date, the clock text and the clock on the screen.
#include "ui/dates.h"

#include "core/text.h"
#include "platform/clock.h"
#include "ui/screen.h"

std::string Today_Text;
int Clock_Col = 67, Clock_Row = 1, Clock_Fg = 15, Clock_Bg = 0;

void Clock_Defaults()
{
    Clock_Col = 67;
    Clock_Row = 1;
    Clock_Fg = 15;
    Clock_Bg = 0;
}

uint16_t Today_Number()
{
    ClockRec c = Clock_Now();
    return Day_Number(Date_Text(c.Day, c.Month, c.Year, 1), 1);
}

namespace {
std::string Two(int v)
{
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}
}  // namespace

std::string Clock_Text()
{
    ClockRec c = Clock_Now();
    std::string tail = Joined(":", Two(c.Minute), ":", Two(c.Second));
    if (c.Hour > 12) {
        int h = c.Hour - 12;
        return Joined(h < 10 ? " " : "", std::to_string(h), tail, " p.m.");
    }
    if (c.Hour == 12) return "12" + tail + " p.m.";
    return std::to_string(c.Hour) + tail + " a.m.";
}

std::string Long_Date()
{
    ClockRec c = Clock_Now();
    return Weekday_Name(c.Weekday) + " " + Month_Name(c.Month) + " " + std::to_string(c.Day) + ", " +
           std::to_string(c.Year);
}

// Always the same cells: padded to the longest time ("12:00:00 p.m."), so a shorter one after
// midnight leaves no character of the longer one behind.
void Show_Clock() { Put_Text(Clock_Col, Clock_Row, Clock_Fg, Clock_Bg, Pad_Right(Clock_Text(), 13, ' ')); }
