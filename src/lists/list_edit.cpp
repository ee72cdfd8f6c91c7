// Editing a reference list in place: the whole list as a pick list, a one-field form for the
// chosen line, and the file rewritten with that line changed or removed and every other byte kept.
#include <string>
#include <vector>

#include "lists/list_kinds.h"
#include "lists/list_screens.h"
#include "data/change_words.h"
#include "lists/lists.h"
#include "platform/files.h"
#include "platform/host.h"
#include "ui/messages.h"
#include "ui/picklist.h"
#include "core/text.h"

namespace {
// A list file as its lines, the bytes that end each of them, and what follows the text (a Ctrl-Z
// and anything after it), so that putting it together again gives back the same bytes.
struct List_Text {
    std::vector<std::string> Lines;
    std::vector<std::string> Ends;
    std::string Tail;
};

List_Text Split_List(const std::string& bytes)
{
    List_Text t;
    size_t end = bytes.find(List_End);
    if (end == std::string::npos) end = bytes.size();
    t.Tail = bytes.substr(end);
    size_t i = 0;
    while (i < end) {
        size_t j = i;
        while (j < end && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        size_t k = j;
        if (k < end && bytes[k] == '\r') ++k;
        if (k < end && bytes[k] == '\n') ++k;
        t.Lines.push_back(bytes.substr(i, j - i));
        t.Ends.push_back(bytes.substr(j, k - j));
        i = k;
    }
    return t;
}

std::string Join_List(const List_Text& t)
{
    std::string bytes;
    for (size_t i = 0; i < t.Lines.size(); ++i) bytes += t.Lines[i] + t.Ends[i];
    return bytes + t.Tail;
}

bool Ask_Yes_No(const std::string& line1, const std::string& line2)
{
    return Is_Yes(Message_Box(15, 10, 66, 13, {{0, 11, line1}, {0, 12, line2}}, Message_Wait::Any_Key));
}

void Notice(const std::string& line1, const std::string& line2)
{
    Message_Box(12, 10, 68, 14, {{0, 11, line1}, {0, 12, line2}, {0, 13, " Press any key to continue "}},
                Message_Wait::Any_Key);
}

enum class Line_Edit { Unchanged, Changed, Removed };

// The one-field form of the list's entry screen, holding line number `number`.
Line_Edit Edit_Line(const List_Screens& screens, std::string& line, int number, int count)
{
    Screen_Table<List_Entry> table = screens.Entry_Screen;
    table.Title = screens.Edit_Title;
    table.Esc_Ends = true;
    table.Help = {{0, 11, " Line " + std::to_string(number) + " of " + std::to_string(count) + " "},
                  {0, 13, " Change the line and press <F10> to save it in its place "},
                  {0, 14, " Empty the line to remove it.  <Esc> leaves it as it was "}};
    const std::string shown = Left_Part(line, List_Entry_Width);
    List_Entry rec{shown};
    Build_Screen(table, rec);
    bool escaped = false;
    Set_Key_Hook([&escaped](KeyCode& key, int&, int&) {
        if (key == Key::Esc || key == Key::Right_Button) escaped = true;
    });
    Run_Form(1);
    if (escaped || rec.Entry == shown) return Line_Edit::Unchanged;
    if (Is_Blank_Line(rec.Entry)) {
        if (!Ask_Yes_No(" This line is empty: remove it from the list? ", " ( Y/N ) ")) return Line_Edit::Unchanged;
        return Line_Edit::Removed;
    }
    line = rec.Entry;
    return Line_Edit::Changed;
}

void Edit_List(const List_Screens& screens)
{
    if (!List_File_Ready(screens)) return;
    const std::string& file = List_File(screens);
    for (;;) {
        std::string bytes;
        if (Try_Read_File(file, bytes) != 0) {
            Bad_Or_Missing_File();
            return;
        }
        List_Text text = Split_List(bytes);
        int count = static_cast<int>(text.Lines.size());
        if (count == 0) {
            Notice(" This list is empty. ", " Add to it on its entry screen. ");
            return;
        }
        std::vector<std::string> shown(static_cast<size_t>(count) + 1);
        for (int i = 1; i <= count; ++i) shown[static_cast<size_t>(i)] = Left_Part(text.Lines[static_cast<size_t>(i - 1)], List_Entry_Width);

        Draw_Screen_Frame(screens.Edit_Title);
        Draw_Screen_Help({{7, 9, "Highlight the line to change"}, {7, 10, "and press <Enter>."},
                          {7, 12, "Press <Esc> to leave the list."}});
        Pick_Result picked = Pick_Entry(shown.data(), count, " to highlight a line, then press <Enter>         ", "");
        const int choice = picked.Choice;
        if (picked.Last_Key == Key::Esc || picked.Last_Key == Key::Right_Button || choice < 1 || choice > count) return;

        size_t at = static_cast<size_t>(choice - 1);
        Line_Edit done = Edit_Line(screens, text.Lines[at], choice, count);
        if (done == Line_Edit::Unchanged) continue;
        if (done == Line_Edit::Removed) {
            text.Lines.erase(text.Lines.begin() + static_cast<long>(at));
            text.Ends.erase(text.Ends.begin() + static_cast<long>(at));
        }
        // A new file put in place only when complete: a failure leaves the list as it was.
        const std::string after = Join_List(text);
        if (int code = Log_List_Change(file, true, bytes, after, [&file, &after] { return Try_Write_File_Safely(file, after); }))
            Notice(" The list could not be saved: " + Runtime_Error_Name(code) + ". ", " It is as it was before. ");
    }
}
}  // namespace

void Edit_Account_List() { Edit_List(List_Screens_Of(List_Kind::Accounts)); }
void Edit_Customer_List() { Edit_List(List_Screens_Of(List_Kind::Customers)); }
void Edit_Supplier_List() { Edit_List(List_Screens_Of(List_Kind::Suppliers)); }
