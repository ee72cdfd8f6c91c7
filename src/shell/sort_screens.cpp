// The sort screens over the file sorts of sort/file_sort.h.
#include "shell/sort_screens.h"

#include "core/text.h"
#include "data/datafiles.h"
#include "data/entry_state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "sort/file_sort.h"
#include "sort/sort_engine.h"
#include "ui/colors.h"
#include "ui/keys.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {
// What the expense and the receipt sort screens say and do differently.
struct Transaction_Screen {
    Sort_Outcome (*Sort)(const Sort_Watch&);
    const char* Title;
    const char* Reading;
    const char* Writing;
    bool Show_Count;   // the receipt sort counts the records as it reads them
    bool Beep_After;   // the expense sort beeps when the file is written
};

const Transaction_Screen Expense_Screen{Sort_Expenses,
                                        " Stand by.... Sorting the expense records. ",
                                        " Reading expense file ── sending ",
                                        " Writing sorted expense records back to disk. ",
                                        false,
                                        true};
const Transaction_Screen Receipt_Screen{Sort_Receipts,
                                        " Stand by.... Sorting the receipt records. ",
                                        " Reading receipt file ── sending ",
                                        " Writing sorted receipt records back to disk. ",
                                        true,
                                        false};

void Sort_Beep()
{
    Sound_Tone(220);
    Sound_Delay(200);
    Sound_Silence();
}

std::string Right_Aligned(const std::string& text, int width)
{
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

void Show_Step(const Transaction_Screen& t, const Sort_Step& step)
{
    const int fg = Colors[Role::Message_Fg], bg = Colors[Role::Message_Bg];
    switch (step.Event) {
    case Sort_Event::Reading:
        Put_Text(15, 12, fg, bg, Cp437(t.Reading) + Int_Text(static_cast<int32_t>(step.Count)) + " records to sort:");
        Host_Present();   // a long sort shows what it does: once here, then once a batch
        break;
    case Sort_Event::Batch_Read: Host_Present(); break;
    case Sort_Event::Record_Read:
        if (!t.Show_Count) break;
        Console_Goto(25, 13);
        Console_Write(Right_Aligned(Int_Text(static_cast<int32_t>(step.Count)), 6));
        break;
    case Sort_Event::Writing:
        Put_Text(15, 16, fg, bg, t.Writing);
        Host_Present();
        break;
    case Sort_Event::Cannot_Write:
        Sort_Beep();
        Console_Write_Line(Cp437("  ── Cannot find ") + step.File);
        break;
    case Sort_Event::Written:
        if (t.Beep_After) Sort_Beep();
        break;
    }
}

void Show_Result(int code, bool write_back_failed, bool list)
{
    Console_Write_Line();
    Console_Write_Line();
    std::string text = Sort_Result_Text(code, list);
    if (!text.empty()) Console_Write_Line(text);
    // The menu redraws the screen at once: a failure must stay in view until the user has seen it.
    // The clock is stopped meanwhile, since it would be drawn over the message line.
    if (code != 0 || write_back_failed) {
        Put_Centred(24, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Press any key to continue ");
        Idle_Paused stopped;
        Next_Key();
    }
}

void Sort_Transaction_Screen(const Transaction_Screen& t)
{
    // A "NO" left by an earlier pick-list load must not skip the sort.
    EntryStatus = Entry_Status::None;
    Console_Clear();
    Put_Text(15, 10, Colors[Role::Message_Fg], Colors[Role::Message_Bg], t.Title);
    Sort_Watch watch{[&t](const Sort_Step& step) { Show_Step(t, step); }, nullptr};
    Sort_Outcome out = t.Sort(watch);
    if (out.Status == Sort_Status::Missing) {
        Bad_Or_Missing_File();
        EntryStatus = Entry_Status::Give_Up;
        return;
    }
    Show_Result(out.Code, out.Write_Back_Failed, false);
}
}  // namespace

std::string Sort_Result_Text(int code, bool list)
{
    switch (code) {
    case Sort_Code::No_Memory: return "Error:  not enough memory to sort";
    case Sort_Code::Bad_Item_Size: return "Error:  illegal item length.";
    case Sort_Code::Too_Many:
        return list ? "Error:  can only sort " + Int_Text(Sort_Max_Items) + " records."
                    : "Error:  can only sort 64K intems.  Use LSort";
    case Sort_Code::Write_Failed: return "Error:  disk full or disk write error.";
    case Sort_Code::Read_Failed: return "Error:  disk error during read.";
    case Sort_Code::No_Work_File: return "Error:  directory full or invalid path name";
    default: return "";
    }
}

void Sort_Expense_File() { Sort_Transaction_Screen(Expense_Screen); }
void Sort_Receipt_File() { Sort_Transaction_Screen(Receipt_Screen); }

void Sort_List_File(const std::string& file, int key_col)
{
    Console_Clear();
    Put_Text(15, 12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Stand by.... Sorting : " + file);
    // A key pressed while the list is read gives the sort up; the key only says so and is used up.
    Sort_Watch watch{nullptr, [] {
                         if (!Host_Key_Waiting()) return false;
                         Next_Key();
                         return true;
                     }};
    Sort_Outcome out = Sort_List(file, key_col, watch);
    if (out.Status == Sort_Status::Missing) {
        Bad_Or_Missing_File();
        return;
    }
    if (out.Write_Back_Failed) Bad_Or_Missing_File();   // its own wait for Enter keeps it in view
    if (out.Status == Sort_Status::Sorted) Sort_Beep();
    Show_Result(out.Code, false, true);
}
