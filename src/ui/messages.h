// Message boxes: a pop-up in the window colours, its lines in the message colours, a wait, and the
// pop-up closed again (what was under it comes back).
#pragma once
#include <string>
#include <vector>

#include "ui/keys.h"

enum class Message_Wait { Any_Key, Enter };

struct MessageLine {
    int Col;              // 0 = centred on the screen
    int Row;
    std::string Text;
};

// Open_Popup(x1, y1, x2, y2) in the Popup_Fg, Popup_Bg and Popup_Style colours; the lines in Message_Fg on
// Message_Bg; waits for one key or for Enter; Close_Popup. Returns the key that ended the wait.
KeyCode Message_Box(int x1, int y1, int x2, int y2, const std::vector<MessageLine>& lines, Message_Wait wait);

// The window shown when a list or transaction file to be loaded or sorted is missing:
// "Bad or Missing file", waiting for Enter.
void Bad_Or_Missing_File();

// A wrong date: the text in a small window, two error beeps and two seconds, then the window closes.
void Date_Complaint(const std::string& text);
constexpr const char* Invalid_Month_Text = " Invalid MONTH - check your entry ";
constexpr const char* Invalid_Day_Text = " Invalid DAY - check your entry ";
constexpr const char* Invalid_Year_Text = " Invalid YEAR - check your entry ";
