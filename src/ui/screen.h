// Screen writing, frames, pop-up windows, screen slots and the cursor.
#pragma once
#include <cstdint>
#include <string>

uint8_t Make_Attr(int fg, int bg);
void Put_Text(int col, int row, int fg, int bg, const std::string& text);
void Put_Centred(int row, int fg, int bg, const std::string& text);
void Put_Between(int x1, int x2, int row, int fg, int bg, const std::string& text);
void Clear_Area(int x1, int y1, int x2, int y2, int fg, int bg);
void Clear_Row(int row, int fg, int bg);
void Recolour_Area(int x1, int y1, int x2, int y2, int fg, int bg);
std::string Repeat_Char(int count, char ch);
void Draw_Frame(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void Draw_Filled_Frame(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void Draw_Vertical(int col, int y1, int y2, int fg, int bg, int style);

// Window_Kit: pop-ups (at most 10 saved) and whole-screen slots 1..10.
void Window_Kit_Init();
void Open_Popup(int x1, int y1, int x2, int y2, int fg, int bg, int style);
void Close_Popup();
int Popups_Open();
void Save_Screen(int slot);
void Restore_Screen(int slot);
void Drop_Screen(int slot);
bool Screen_Saved(int slot);
extern int Window_Kit_Error;   // last failure: 1 slot above 10, 2 too many pop-ups, 6 drop / 7 restore unsaved

uint8_t Flash_Message(int col, int row, int fg, int bg, const std::string& text);
// A one-line box that waits for a key and closes; the key is returned.
uint8_t Message_Popup(int col, int row, int fg, int bg, int style, const std::string& text);

void Goto_Cell(int col, int row);
void Read_Cursor(int& col, int& row, int& top, int& bottom);
void Shape_Cursor(int top, int bottom);
void Cursor_Off();
void Cursor_Underline();
void Cursor_Block();
