/*
 * Turns a chart description into a grid of inked cells, then shows that grid on the screen or
 * writes it out as text. The layout draws through one cell writer, which clips at the sides and
 * adds rows as needed, so later writes cover earlier ones. Both outputs read only the finished
 * canvas and so show the same picture.
 */
#include "ui/bar_chart.h"

#include <cmath>

#include "platform/cp437.h"
#include "ui/screen.h"

namespace {
// Rows are added blank and at full width, so a canvas row has 80 cells even when only one is
// written. A cell outside the columns is dropped, which clips long text instead of wrapping it.
void Put(Chart_Canvas& c, int col, int row, uint8_t ch, Chart_Ink ink = Chart_Ink::Text)
{
    if (row < 1 || col < 1 || col > Chart_Cols) return;
    if (c.Rows.size() < static_cast<size_t>(row)) c.Rows.resize(static_cast<size_t>(row), std::vector<Chart_Cell>(Chart_Cols));
    c.Rows[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)] = {ch, ink};
}

void Put_Text(Chart_Canvas& c, int col, int row, const std::string& text, Chart_Ink ink = Chart_Ink::Text)
{
    for (size_t i = 0; i < text.size(); ++i) Put(c, col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), ink);
}

// An odd spare column goes to the right: 3 letters in 6 columns start one column in. Text too wide
// starts at first and runs on past the width.
int Centred_Col(int first, int width, const std::string& text)
{
    int len = static_cast<int>(text.size());
    return len >= width ? first : first + (width - len) / 2;
}

int Group_Width(const Bar_Chart& chart) { return chart.Pattern.empty() ? 1 : static_cast<int>(chart.Pattern.size()); }
// With a six-column pattern group 0 starts at column 9, group 1 at 15, and the twelfth group ends
// at column 80.
int Group_Col(const Bar_Chart& chart, size_t group) { return Chart_Axis_Col + 1 + static_cast<int>(group) * Group_Width(chart); }

void Lay_Out_Bars(Chart_Canvas& c, const Bar_Chart& chart)
{
    for (size_t g = 0; g < chart.Values.size(); ++g) {
        for (size_t p = 0; p < chart.Pattern.size(); ++p) {
            char k = chart.Pattern[p];
            if (k < '1' || k > '4') continue;
            size_t bar = static_cast<size_t>(k - '1');
            // A group may hold fewer values than the pattern has bars; the columns of a missing
            // one stay blank.
            if (bar >= chart.Values[g].size()) continue;
            int halves = Chart_Bar_Halves(chart.Values[g][bar], chart.Scale);
            // Relies on Bar_1 to Bar_4 being consecutive in Chart_Ink.
            Chart_Ink ink = static_cast<Chart_Ink>(static_cast<int>(Chart_Ink::Bar_1) + static_cast<int>(bar));
            int col = Group_Col(chart, g) + static_cast<int>(p);
            // Builds upward from the row above the base line, two halves a cell: 5 halves give
            // full blocks in rows 16 and 15 and a lower half in row 14.
            for (int h = 0; h < halves; h += 2) {
                int row = Chart_Axis_Row - 1 - h / 2;
                Put(c, col, row, h + 1 < halves ? Chart_Full_Block : Chart_Lower_Half, ink);
            }
        }
    }
}
}  // namespace

int Chart_Bar_Halves(double value, double scale)
{
    // Written as negated tests so that a NaN also gives 0.
    if (!(value > 0) || !(scale > 0)) return 0;
    const int most = 2 * Chart_Plot_Rows;
    double halves = std::round(value / scale * most);
    // Tested before the cast, as a huge or infinite quotient does not fit an int. At scale 200, 50
    // gives 7 halves, while 1 rounds to 0 and is raised to 1.
    if (!(halves < most)) return most;
    return halves < 1 ? 1 : static_cast<int>(halves);
}

Chart_Canvas Lay_Out_Chart(const Bar_Chart& chart)
{
    Chart_Canvas c;
    Put(c, 1, Chart_Lines_Row + static_cast<int>(chart.Lines.size()) - 1, ' ');   // every row there
    Put_Text(c, Centred_Col(1, Chart_Cols, chart.Title), 1, chart.Title);
    int col = Chart_Axis_Col + 1;
    for (const Chart_Key& key : chart.Keys) {
        Put(c, col, 2, Chart_Full_Block, key.Ink);
        Put_Text(c, col + 2, 2, key.Label);
        col += static_cast<int>(key.Label.size()) + 4;
    }
    if (chart.Axis) {
        for (int row = Chart_Top_Row; row < Chart_Axis_Row; ++row) Put(c, Chart_Axis_Col, row, 0xB3);   // │
        Put(c, Chart_Axis_Col, Chart_Axis_Row, 0xC0);                                                   // └
        for (int x = Chart_Axis_Col + 1; x <= Chart_Cols; ++x) Put(c, x, Chart_Axis_Row, 0xC4);          // ─
        auto label = [&](int row, const std::string& text) {
            // Seven characters fill columns 1 to 7, up to the axis in column 8.
            std::string t = text.size() > 7 ? text.substr(0, 7) : text;
            Put_Text(c, Chart_Axis_Col - static_cast<int>(t.size()), row, t);
        };
        label(Chart_Top_Row, chart.Top_Label);
        label(Chart_Axis_Row, chart.Zero_Label);
        Lay_Out_Bars(c, chart);
        int width = Group_Width(chart);
        for (size_t g = 0; g < chart.Group_Labels.size(); ++g)
            Put_Text(c, Centred_Col(Group_Col(chart, g), width, chart.Group_Labels[g]), Chart_Axis_Row + 1,
                     chart.Group_Labels[g]);
        // Figures start in row 19, so two rows fit before the text lines at row 21.
        int row = Chart_Axis_Row + 2;
        for (const Chart_Figure_Row& f : chart.Figures) {
            Put_Text(c, 1, row, f.Label.substr(0, static_cast<size_t>(Chart_Axis_Col - 1)));
            for (size_t g = 0; g < f.Texts.size(); ++g) {
                // In a group six wide the text is cut to 5 and ends one column short of the
                // group's edge, which keeps neighbouring figures apart.
                std::string t = f.Texts[g].substr(0, static_cast<size_t>(width > 1 ? width - 1 : 1));
                Put_Text(c, Group_Col(chart, g) + width - 1 - static_cast<int>(t.size()), row, t);
            }
            ++row;
        }
    }
    for (size_t i = 0; i < chart.Lines.size(); ++i) Put_Text(c, 1, Chart_Lines_Row + static_cast<int>(i), chart.Lines[i]);
    // Drawn last so that it lies over the bars, in row 9.
    if (!chart.Notice.empty()) {
        int first = chart.Axis ? Chart_Axis_Col + 1 : 1;
        Put_Text(c, Centred_Col(first, Chart_Cols - first + 1, chart.Notice), Chart_Top_Row + Chart_Plot_Rows / 2 - 1,
                 chart.Notice, Chart_Ink::Notice);
    }
    return c;
}

void Show_Chart(const Chart_Canvas& canvas, const Chart_Palette& palette)
{
    for (size_t r = 0; r < canvas.Rows.size(); ++r)
        for (size_t x = 0; x < canvas.Rows[r].size(); ++x) {
            const Chart_Cell& cell = canvas.Rows[r][x];
            // The ink's number is the palette index, so both colour arrays follow the order of
            // Chart_Ink.
            int ink = static_cast<int>(cell.Ink);
            ::Put_Text(static_cast<int>(x) + 1, static_cast<int>(r) + 1, palette.Fg[ink], palette.Bg[ink],
                       std::string(1, static_cast<char>(cell.Ch)));
        }
}

std::string Chart_Text(const Chart_Canvas& canvas, bool ascii)
{
    std::vector<std::string> lines;
    for (const auto& row : canvas.Rows) {
        // Blanks are trimmed while a cell is still one byte, before any conversion.
        std::string bytes;
        for (const Chart_Cell& cell : row) bytes += static_cast<char>(cell.Ch);
        while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
        if (!ascii) {
            lines.push_back(Cp437_To_Utf8(bytes));
            continue;
        }
        std::string line;
        for (char ch : bytes) {
            uint8_t b = static_cast<uint8_t>(ch);
            line += b == Chart_Full_Block ? '#' : b == Chart_Lower_Half ? '.' : Cp437_Ascii(b);
        }
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}
