// Entry screens as tables: a transaction kind (its file, record, name field, index and totals)
// and a screen (its title and one row per field), both run by Run_Entry_Screen for a new entry,
// an edit, a delete or the edit that follows a find.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "books/books.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "lists/lists.h"
#include "platform/files.h"
#include "ui/form.h"
#include "core/money.h"

enum class Entry_Mode { New, Edit, Delete, Find };

// The pick list a field offers (F1 suppliers, F2 account lines, F3 customers).
enum class Pick_Source { None, Suppliers, Accounts, Customers };

// How a field is set up: the engine's defaults, or the named options given.
struct Field_Options {
    bool Given = false;
    int Bits = 0;
};
constexpr Field_Options Default_Options{};
constexpr Field_Options Options(int bits) { return {true, bits}; }
// The option sets of the transaction screens.
constexpr Field_Options Date_Options = Options(Opt_Clear_On_First_Key);
constexpr Field_Options Number_Options = Options(Opt_May_Be_Empty | Opt_Right_Justify);
constexpr Field_Options Money_Options = Options(Opt_May_Be_Empty | Opt_Blank_When_Zero | Opt_Right_Justify);

// One field of a screen. Field k of the form is row k of the table (the date comes first); its
// links go to the fields on the rows above and below, wrapping round, unless Up or Down say
// otherwise.
template <class Rec>
struct Screen_Field {
    const char* Label;
    int Row;
    const char* Picture;
    Field_Options Options;
    const char* Message;
    std::string Rec::*Text = nullptr;    // a text field, or
    Real48 Rec::*Amount = nullptr;       // a decimal field (no limits)
    Pick_Source Pick = Pick_Source::None;
    int Up = 0, Down = 0;                // 0: by row order
};

template <class Rec>
struct Transaction_Kind {
    const char* Which;                       // "Expenses": the offer to create the files names it
    std::string FileNamesRec::*File;
    long Record_Size;
    void (*Read)(RecFile&, Rec&);
    Books_Kind Books;                        // what the books post, amend and void
    std::string FileNamesRec::*Index;        // month index of first entries
    // The list checks of a new entry before it is written, adding what they add to the books'
    // open group; false gives the entry up.
    bool (*Check_Lists)(Rec&, Books_Context&);
    bool Missing_List_Gives_Up;              // a list missing at a pick gives a new entry up
    bool Status_Line_First;                  // the status line is drawn before the file is opened
};

template <class Rec>
struct Entry_Screen {
    const Transaction_Kind<Rec>& Kind;
    const char* Title;                       // centred on row 6
    std::span<const Screen_Field<Rec>> Fields;
};

constexpr int Entry_Field_Column = 42;
constexpr int Entry_Message_Row = 20;

// What a new entry's save writes with it, inside the save's group so that both are one change:
// given the books and the record number saved as; returns an error number and names the file.
using Save_Also = std::function<int(Books_Context&, long record, std::string& file)>;

// Where the record of a run lives: the open transaction file and the record number; for a new
// entry, what else its save writes.
struct Entry_Place {
    RecFile& File;
    long Record;
    const Save_Also* Also = nullptr;
};

// How a stored record is shown for editing, deleting or the edit after a find, and the questions
// asked before anything changes. Colours are roles of the colour table.
struct Record_View {
    const char* Title;                 // centred on row 6, over the entry title
    int Title_Fg, Title_Bg;
    int Number_Row;                    // " Displaying record Number k "
    int Number_Column;                 // 0: centred
    bool Number_Spaced;                // with a blank before and after
    // Delete and find: the question at (24, 20), answered by a line; delete asks a second one
    // in the colours swapped.
    const char* Question = nullptr;
    int Question_Fg = 0, Question_Bg = 0;
    const char* Second_Question = nullptr;
    int Answer_Column = 0;             // the answer is read at (column, 20); 0: where the cursor stands
};

// The frame, titles and labels.
template <class Rec>
void Draw_Screen(const Entry_Screen<Rec>& screen);
// The form on rec's fields (rec must outlive the form), with its pick-list key hook and the date
// it opens with: a new entry's default date, else the record's own.
template <class Rec>
void Build_Entry_Form(const Entry_Screen<Rec>& screen, Rec& rec, Entry_Mode mode);
// Draws the screen and runs it on rec to the save; true when the record was written.
// New: rec is a zeroed record appended as record at.Record, with the list checks, the month index
// and the totals added. Edit, Delete, Find: rec is record at.Record as read (date stored), shown
// by view; Edit asks whether to go on, Find asks view's question, then the form runs and the
// record is rewritten in place with its amount moved in the totals; Delete asks view's two
// questions, then marks the record deleted and takes its amount out of the totals.
template <class Rec>
bool Run_Entry_Screen(const Entry_Screen<Rec>& screen, Rec& rec, Entry_Mode mode, Entry_Place at,
                      const Record_View* view = nullptr);
// A whole new entry: opens the kind's file (offering to create the data files), runs the screen
// on a zeroed record appended at the end, closes the file.
template <class Rec>
void Enter_Transaction(const Entry_Screen<Rec>& screen);
// The same with the form filled in (rec's date typed MMDDYY): the record number it was saved as,
// or -1 when it was given up. also, when given, is written in the save's change.
template <class Rec>
long Enter_Filled_Transaction(const Entry_Screen<Rec>& screen, Rec rec, const Save_Also& also = {});
