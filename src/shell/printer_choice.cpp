// Choosing the printer, and keeping the choice in its file.
#include "shell/printer_choice.h"

#include <string>
#include <vector>

#include "core/text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "ui/colors.h"
#include "ui/form.h"
#include "ui/messages.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace {
// Lets the user pick where printouts go and keeps that choice as one line of text in
// Printer_Choice_File. Choose_Printer builds a list of destinations, asks for a folder when PDF is
// picked, shows the state of the candidate and, on Y, saves it and then puts it to use.
// Load_Printer_Choice reads the line back through Parse_Printer_Dest, the same parser that checks
// a new folder. Until the save succeeds, the printer in use stays as it was.
constexpr int Entry_Width = 56;

// Codes outside 0 to 3 all read as an I/O error.
const char* Status_Words(int status)
{
    switch (status) {
    case 0: return " The printer is ready. ";
    case 1: return " The printer is out of paper now. ";
    case 2: return " The printer is off line now. ";
    case 3: return " The printer is busy now. ";
    default: return " The printer has an I/O error now. ";
    }
}

// The folder for the PDFs, entered in a one-field form; false when the user left with Esc.
bool Enter_Pdf_Folder(std::string& folder)
{
    // The form edits this copy, which starts with the folder passed in.
    std::string text = folder;
    Console_Clear();
    Put_Centred(2, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], " Choose the printer ");
    Put_Text(10, 8, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], "Folder for the PDF files:");
    Create_Tables(1);
    Activate_Table(1);
    Set_Form_Colors_From_Table();
    // Lets Esc end this form; it is switched off again below, before the function returns, so that
    // other forms are not affected.
    Set_Esc_Ends(true);
    Create_Fields(1);
    Add_Field(1, 1, 1, 1, 1, 10, 10);
    Bind_Text_Field(1, text, std::string(60, '*'));
    Set_Field_Options(1, Opt_May_Be_Empty | Opt_Clear_On_First_Key, Unrestricted_Set(), Unrestricted_Set());
    Add_Message(1, 0, 20, " Enter the folder (e.g. /home/ann/Reports) and press <F10> ");
    Set_Message_Row(20);
    Run_Form(1);
    bool done = Last_Form_End() != Form_End::Esc;
    Set_Esc_Ends(false);
    size_t first = text.find_first_not_of(' ');
    // Trims blanks at both ends: for "  /tmp/out  " the first non-blank is at 2 and the last at 9,
    // which keeps 8 characters. A field of blanks gives an empty folder.
    folder = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    // An empty folder counts as leaving, even when the form was ended normally.
    return done && !folder.empty();
}

bool Save_Choice(const Printer_Dest& dest)
{
    // A nonzero code is a failure. The text ends in a newline because loading takes the file up to
    // its first one.
    if (int code = Try_Write_File_Safely(Printer_Choice_File, Printer_Dest_Text(dest) + "\n")) {
        Message_Box(14, 10, 66, 14,
                    {{0, 11, " The choice could not be saved (error " + std::to_string(code) + "). "},
                     {0, 13, " Press any key to continue. "}},
                    Message_Wait::Any_Key);
        return false;
    }
    return true;
}
}  // namespace

void Load_Printer_Choice()
{
    // The default comes first, so each way out below that finds no usable choice leaves LPT1 in
    // use.
    Printer_Use(Printer_Dest{});
    if (!File_Exists(Printer_Choice_File)) return;
    std::string bytes;
    Printer_Dest dest;
    int code = Try_Read_File(Printer_Choice_File, bytes, 4096);
    // Without a newline, find gives npos and the whole text is taken.
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (code == 0 && Parse_Printer_Dest(line, dest)) {
        Printer_Use(dest);
        return;
    }
    Message_Box(12, 9, 68, 14,
                {{0, 10, std::string(" The printer named in ") + Printer_Choice_File + " cannot be used: "},
                 {0, 11, " printing goes to the file LPT1. Choose it again in SetUp. "},
                 {0, 13, " Press any key to continue. "}},
                Message_Wait::Any_Key);
}

void Choose_Printer()
{
    std::vector<std::string> entries = {"LPT1      the file LPT1 in the working folder",
                                        "lp        the print spooler's default queue"};
    // Runs parallel to entries: whatever is added to one must be added to the other at the same
    // place, since the row picked is the index here.
    std::vector<Printer_Dest> dests = {Printer_Dest{}, Printer_Dest{Printer_Kind::Spooler, "", ""}};
    for (const std::string& queue : Spooler_Queue_List().Names) {
        std::string name = "lp:" + queue;
        // Keeps the descriptions in line: "lp:hp" has 5 characters and gets 4 blanks, and the
        // blank that opens the description makes 10, as in the fixed rows.
        if (name.size() < 9) name.append(9 - name.size(), ' ');   // a long name is kept whole
        entries.push_back(name + " a queue of the print spooler");
        dests.push_back({Printer_Kind::Spooler, queue, ""});
    }
    entries.push_back("pdf       a PDF file for each printout, in a folder");
    // Offers the present folder for editing when PDF is already in use.
    dests.push_back({Printer_Kind::Pdf, "", Printer_In_Use().Kind == Printer_Kind::Pdf ? Printer_In_Use().Folder : ""});
    // Brings the rows to exactly Entry_Width, the width Pick_List is told; longer text is cut in
    // the list alone, not in dests.
    for (std::string& e : entries) e = Left_Part(Pad_Right(" " + e, Entry_Width, ' '), Entry_Width);

    Console_Clear();
    Put_Centred(2, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], " Choose the printer ");
    Put_Centred(4, Colors[Role::Message_Fg], Colors[Role::Message_Bg],
                " Printing goes to: " + Printer_Dest_Text(Printer_In_Use()) + " ");
    Put_Centred(22, Colors[Role::Message_Fg], Colors[Role::Message_Bg],
                " Use the Arrow keys and press <Enter>, or <Esc> to leave it as it is ");
    Pick_Settings pick = Pick_Table_Colours();
    pick.Top = 7;
    pick.Allow_Tick = false;
    Cursor_Off();
    Pick_Result picked = Pick_List(pick, entries.data(), Entry_Width, static_cast<int>(entries.size()));
    Cursor_Underline();
    // Esc or a row outside the list keeps the present printer. Rows count from 1, hence the
    // subtraction below.
    if (picked.Last_Key == Key::Esc || picked.Choice < 1 || picked.Choice > static_cast<int>(dests.size())) return;
    Printer_Dest chosen = dests[static_cast<size_t>(picked.Choice - 1)];
    if (chosen.Kind == Printer_Kind::Pdf) {
        if (!Enter_Pdf_Folder(chosen.Folder)) return;
        Printer_Dest checked;
        // Tries the text as it would stand in the file, so a folder that could not be read back is
        // not kept. Just the yes or no is used.
        if (!Parse_Printer_Dest("pdf:" + chosen.Folder, checked)) return;
    }

    // What the chosen printer says now, before the user keeps it.
    Printer_Dest before = Printer_In_Use();
    // Printer_Status reports on the printer in use, so the candidate is put in for the question
    // and taken out again before the user answers.
    Printer_Use(chosen);
    int status = Printer_Status();
    Printer_Use(before);
    Open_Popup(12, 9, 68, 15, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    // Cut to 54 characters, so that a long folder stays inside the window, columns 12 to 68.
    Put_Centred(10, Colors[Role::Message_Fg], Colors[Role::Message_Bg], Left_Part(" Printer: " + Printer_Dest_Text(chosen) + " ", 54));
    Put_Centred(11, Colors[Role::Message_Fg], Colors[Role::Message_Bg], Status_Words(status));
    Put_Centred(13, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Save this choice? (Y/N) ");
    KeyCode key;
    do key = Next_Key();
    while (key != 'Y' && key != 'y' && key != 'N' && key != 'n' && key != Key::Esc);
    Close_Popup();
    if (key != 'Y' && key != 'y') return;
    // Saving comes first: if the write fails, the session keeps the old printer.
    if (Save_Choice(chosen)) Printer_Use(chosen);
}
