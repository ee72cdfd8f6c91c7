// Bar charts as tables: groups of vertical bars over an axis, labels under the groups, rows of
// figures and lines of text below, laid out in 80 columns with the bars in half-cell steps. The
// layout is a grid of cells, each with its ink; the screen shows it in the colours a palette
// gives the inks, and the command line writes it as text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class Chart_Ink : uint8_t { Text, Bar_1, Bar_2, Bar_3, Bar_4, Notice };
constexpr int Chart_Inks = 6;

struct Chart_Cell {
    uint8_t Ch = ' ';   // code page 437
    Chart_Ink Ink = Chart_Ink::Text;
};
struct Chart_Canvas {
    std::vector<std::vector<Chart_Cell>> Rows;   // Rows[row - 1][col - 1], 80 columns each
};

struct Chart_Key {
    Chart_Ink Ink;
    std::string Label;
};
// One row of figures: a label left of the axis and one text per group, right-aligned under the
// group's bars (texts longer than the group's width less one are cut).
struct Chart_Figure_Row {
    std::string Label;
    std::vector<std::string> Texts;
};

struct Bar_Chart {
    std::string Title;                         // centred on row 1
    std::vector<Chart_Key> Keys;               // the legend on row 2
    // One group's columns: digit k (1..4) is a column of bar k, a blank a gap. " 1122 " gives
    // two bars two columns wide; twelve groups of six fill the 72 columns right of the axis.
    std::string Pattern;
    std::vector<std::vector<double>> Values;   // Values[group][bar - 1]; below 0 drawn as 0
    double Scale = 0;                          // the value a full-height bar stands for; 0: none
    std::string Top_Label, Zero_Label;         // beside the axis, at its top and at 0
    std::vector<std::string> Group_Labels;     // centred under each group
    std::vector<Chart_Figure_Row> Figures;     // from the row after the labels
    std::vector<std::string> Lines;            // from Chart_Lines_Row, from column 1
    std::string Notice;                        // centred over the plot area when not empty
    bool Axis = true;                          // false: title, keys, lines and notice only
};

// Where things stand: the plot's rows, the axis column, the first group's column.
constexpr int Chart_Cols = 80;
constexpr int Chart_Top_Row = 3;
constexpr int Chart_Plot_Rows = 14;
constexpr int Chart_Axis_Row = Chart_Top_Row + Chart_Plot_Rows;   // the base line, row 17
constexpr int Chart_Axis_Col = 8;
constexpr int Chart_Lines_Row = 21;
constexpr uint8_t Chart_Full_Block = 0xDB, Chart_Lower_Half = 0xDC;

// Half-cells a bar of value stands in for: 0 for nothing (or below), at least 1 for any amount
// above 0, 2 x Chart_Plot_Rows for the scale or more.
int Chart_Bar_Halves(double value, double scale);
Chart_Canvas Lay_Out_Chart(const Bar_Chart& chart);

// The ink colours: Fg[ink] on Bg[ink].
struct Chart_Palette {
    uint8_t Fg[Chart_Inks];
    uint8_t Bg[Chart_Inks];
};
// Draws the canvas from row 1 of a cleared screen.
void Show_Chart(const Chart_Canvas& canvas, const Chart_Palette& palette);
// The canvas as text, one line per row without trailing blanks, blank rows at the end left out:
// UTF-8, or plain ASCII ('#' a full block, '.' a lower half, '+', '-' and '|' the axis).
std::string Chart_Text(const Chart_Canvas& canvas, bool ascii);
