// The help screen, the command shell, the manual viewer and the manual's printing.
#include "shell/help.h"

#include "cli/build_info.h"
#include "platform/child.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/printer.h"
#include "reports/report_frame.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/messages.h"
#include "ui/screen.h"
#include "core/text.h"

// Shows two fixed help pages and hands the screen to other programs: a command shell or a viewer
// for the manual. Both follow one path: Child_Title puts up a notice, Run_Child gives a status,
// and Child_Failed or Child_Ended_Badly reports a bad one before the screen is cleared. Reading
// and printing the manual both find it through Manual_Path. The variables here are settings that
// choose the shell, the viewers and the installed manual's folder.
std::string Shell_Program;
// Tried in this order, and only when User_Pager names no program.
std::vector<std::string> Manual_Viewers = {"less", "more"};
const char* Manual_File = "Tallix.Doc";
std::string Installed_Manual_Dir = LEDGERLY_DOC_DIR;

std::string Manual_Path()
{
    // A manual in the current directory wins over the installed one; an empty result means neither
    // exists.
    if (File_Exists(Manual_File)) return Manual_File;
    std::string installed = Joined(Installed_Manual_Dir, "/", Manual_File);
    // The folder is tested for being empty because the joined path would then be "/Tallix.Doc", in
    // the root directory.
    if (!Installed_Manual_Dir.empty() && File_Exists(installed)) return installed;
    return "";
}

namespace {

const char* No_Shell = " Cannot find COMMAND.COM in root directory or not enough memory. ";
const char* No_Viewer = " Cannot find ZARIVI.EXE or not enough memory. ";

// Every box line is 79 characters: the text padded to 77 between two bars.
std::string Rule_77()
{
    std::string rule;
    for (int i = 0; i < 77; ++i) rule += Cp437("─");
    return rule;
}
void Box_Top() { Console_Write_Line(Cp437("┌") + Rule_77() + Cp437("┐")); }
void Box_Bottom() { Console_Write_Line(Cp437("└") + Rule_77() + Cp437("┘")); }
void Box_Line(const std::string& text = "")
{
    // Length is counted in bytes, so text must be in the one-byte code page before it gets here;
    // Box_Lines converts its lines first. The title's 11 rule characters would otherwise count as
    // 33 bytes in UTF-8 and spoil the padding. Text over 77 is cut.
    std::string padded = text.substr(0, 77);
    padded.resize(77, ' ');
    Console_Write_Line(Cp437("│") + padded + Cp437("│"));
}
void Box_Lines(std::initializer_list<const char*> lines)
{
    for (const char* line : lines) Box_Line(Cp437(line));
}

void Help_Title()
{
    Box_Top();
    Box_Lines({"                               Help Screen", "                               ───────────"});
}

void Help_Page_1()
{
    Help_Title();
    Box_Lines({" Errors."});
    // The heading takes its wording from Runtime_Error_Name, so the page names the error as that
    // function does.
    Box_Line(Joined(" ", Runtime_Error_Name(Runtime_Code::File_Not_Found),
                    " - Your data files have probably not been created yet."));
    Box_Lines({"    You should create them from \"Setup Menu\" if you are beginning a new",
               "    accounting year or beginning Ledgerly for 1st time.", ""});
    Box_Line(Joined(" ", Runtime_Error_Name(Runtime_Code::Path_Not_Found),
                    " - You probably do not have the Data Directory/Drive set."));
    Box_Lines({"    You should highlight the \"Enter Name/Data Drive\" heading and press",
               "    <Enter>. You MUST input the \"Start of financial year\" and Directory/",
               "    Drive even if you do not input anything for the name, address, etc.",
               "",
               "    The Directory/Drive for data is the directory or sub-directory where",
               "    your data files are located or where you wish to locate them.",
               "",
               "",
               " These are the most common errors that are received by new users.",
               "",
               " Make sure your data files exist and you have set your data directory path.",
               ""});
    Box_Bottom();
    Console_Write_Line("                        Press enter for next screen");
}

void Help_Page_2()
{
    Help_Title();
    Box_Lines({" Another very common mistake is that of not changing the default date of the",
               " current year when checking back for files of a previous year. This is often",
               " the case when first beginning to learn \"Tallix\" and using the \"Examples\"",
               " data files. The date for the example data may be for the previous year.",
               "",
               " Error 100 - One or more of the support or data files are possibly corrupted.",
               " Error 101 - You possibly are out of disk space or you have a defective disk.",
               " Error 103 - Same as runtime error 002.",
               " Error 150 - Your disk is possibly write-protected.",
               " Error 152 - The door to your drive is possibly open.",
               " Error 154 - You possibly have a defective disk.",
               " Error 156 - Same",
               " Error 157 - Disk may not be formatted or may be of incorrect format.",
               " Error 158 - Possibly a defective disk.",
               " Error 159 - Your printer is out of paper.",
               " Error 162 - Possible hardware failure."});
    Box_Bottom();
    Console_Write("                  Press enter to return to Main Menu");
}

// The title stays on the screen while the program starts; a program that cannot be started
// gets the error text and an Enter wait.
void Child_Title(const char* title)
{
    Console_Clear();
    Put_Centred(7, Colors[Role::Message_Fg], Colors[Role::Message_Bg], title);
    // Brings the notice to the screen now, since the caller goes on to start a program or a
    // printout.
    Host_Present();
}

void Child_Failed(const char* error)
{
    Put_Centred(10, Colors[Role::Message_Fg], Colors[Role::Message_Bg], error);
    Put_Centred(12, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Press <enter> to continue.... ");
    Console_Read_Line();
}

// A program that ran but ended with an error: said in a box before the menu comes back, since
// what it wrote is gone with the screen the program draws again.
void Child_Ended_Badly(const char* program, int status)
{
    std::string line = std::string(" ") + program + " ended with an error (exit code " + std::to_string(status) + "). ";
    // The box is centred on 80 columns with 4 spare for frame and margin. "The manual viewer" with
    // exit code 1 makes a line of 54, so width is 58 and the box runs from column 12 to 69, with
    // 11 columns free on each side.
    int width = static_cast<int>(line.size()) + 4;
    int x1 = (80 - width) / 2 + 1;
    Message_Box(x1, 9, x1 + width - 1, 14, {{0, 11, line}, {0, 12, " Press <enter> to continue.... "}},
                Message_Wait::Enter);
}

}  // namespace

void Show_Help()
{
    Console_Clear();
    Help_Page_1();
    Console_Read_Line();
    Console_Clear();
    Help_Page_2();
    Console_Read_Line();
}

void Shell_To_Dos()
{
    Child_Title(" Type EXIT to return to Ledgerly... ");
    // Shell_Program, when set, takes the place of the user's own shell.
    std::string shell = Shell_Program.empty() ? User_Shell() : Shell_Program;
    int status = Run_Child(shell, {});
    // A negative status means the program did not start; a positive one is the exit code of a
    // program that ran. Zero needs no message.
    if (status < 0) Child_Failed(No_Shell);
    else if (status > 0) Child_Ended_Badly("The command shell", status);
    Console_Clear();
}

void Read_Manual()
{
    // Looked for before any viewer starts: a viewer would only say so on a screen that is gone
    // again at once.
    std::string found = Manual_Path();
    if (found.empty()) {
        Bad_Or_Missing_File();
        return;
    }
    Child_Title(" Stand by... Loading the documentation... ");
    std::string manual = Host_Path(found);
    // Stays -1 when Manual_Viewers is empty, so that case is reported like a viewer that would not
    // start.
    int status = -1;
    if (std::vector<std::string> pager = User_Pager(); !pager.empty()) {
        // The first element is the program and the rest are its own arguments, with the manual
        // added last: {"less", "-R"} runs less with -R and then the path. If this pager does not
        // start, the built-in list is not tried.
        std::vector<std::string> args(pager.begin() + 1, pager.end());
        args.push_back(manual);
        status = Run_Child(pager[0], args);
    } else {
        for (const std::string& viewer : Manual_Viewers) {
            status = Run_Child(viewer, {manual});
            // Stops at the first viewer that starts, even if it then ends with an error; the next
            // is tried only after a negative status.
            if (status >= 0) break;
        }
    }
    if (status < 0) Child_Failed(No_Viewer);
    else if (status > 0) Child_Ended_Badly("The manual viewer", status);
    Console_Clear();
}

void Print_Manual()
{
    Ask_To_Print();
    // Esc is tested first, so the printer is not asked after a refusal.
    if (LastKey == Key::Esc || !Printer_Ready()) return;
    Child_Title(" Stand By... Printing the documentation... ");
    // The manual is copied as it is; a missing manual prints nothing.
    std::string bytes;
    // The printout begins only once there are bytes to send, so a missing, unreadable or empty
    // manual starts no print job.
    if (std::string manual = Manual_Path(); !manual.empty() && Try_Read_File(manual, bytes) == 0 && !bytes.empty()) {
        Begin_Printout("manual");
        Printer_Write(bytes);
        Printer_Flush();
        End_Printout();
    }
    Console_Clear();
}
