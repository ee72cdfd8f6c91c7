// The console: the runtime's text output at the cursor in a current colour, and line input with echo.
#pragma once
#include <cstdint>
#include <string>

extern uint8_t Console_Fg, Console_Bg;

void Text_Color(int fg);
void Text_Background(int bg);
void Console_Clear();                       // whole screen in the current colours, cursor to (1, 1)
void Console_Goto(int col, int row);
void Console_Write(const std::string& text);
void Console_Write_Line(const std::string& text = "");
// Reads one line with echo: Backspace edits, Enter ends and moves the cursor to the next line.
// Keys are read directly, without the idle hook. At most max_len characters are kept. Esc ends
// the line too and gives it up: the text read is empty.
std::string Console_Read_Line(int max_len = 127);
// The same, telling an Esc apart from an empty line.
struct Line_Answer {
    std::string Text;
    bool Escaped;
};
Line_Answer Console_Read_Answer(int max_len = 127);
