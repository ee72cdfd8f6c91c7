// The account, customer and supplier entry screens: one field, the list key that shows the list,
// the confirmation, and the save through the list checks.
#include "lists/list_screens.h"

#include "data/entry_state.h"
#include "lists/list_kinds.h"
#include "lists/lists.h"
#include "platform/files.h"
#include "ui/colors.h"
#include "ui/messages.h"

namespace {
// These masks stand ahead of the table because its initialisers read them, and objects in one
// source file are constructed in the order they are written.
const std::string Any25(25, '*');
const std::string Caps25(25, '!');

// Indexed by the value of List_Kind, so the rows must stay in the enum's order: Accounts 0,
// Customers 1, Suppliers 2. A new kind needs its row at the matching place and a larger array.
const List_Screens All_List_Screens[3] = {
    {List_Kind::Accounts, &FileNamesRec::Accounts, " Your Accounts data files do not exist", 2, Key::F2,
     {"] Account Number Entry Screen [",
      {{10, 9, "Enter account's number & name", 47, Any25, Field_Defaults, 5,
        "Enter Account's 2 digit number, a space, then name.  Ex. 03 Advertising", &List_Entry::Entry}},
      {{15, 12, " Press <F2> for a list of existing numbers and names "},
       {15, 14, " After entering account number and name press <F10>  "}},
      false},
     "] Edit Account Numbers [", "account line"},
    {List_Kind::Customers, &FileNamesRec::Customers, " Your Customer data files do not exist",
     Popup_Style_From_Colors, Key::F3,
     {"] Customer Entry Screen [",
      {{15, 9, "Enter Customer's name", 42, Caps25, Field_Defaults, 0, " Enter customer's name. ", &List_Entry::Entry}},
      {{0, 12, "   Press <F3> for a list of existing frequent customers    "},
       {0, 14, "  After entering customer's name press <F10> to continue  "}},
      false},
     "] Edit Frequent Customers [", "customer"},
    {List_Kind::Suppliers, &FileNamesRec::Suppliers, " Your supplier data files do not exist",
     Popup_Style_From_Colors, Key::F1,
     {"] Supplier Entry Screen [",
      {{15, 9, "Enter Supplier's name", 42, Caps25, Field_Defaults, 0, " Enter Supplier's name and press F10 ",
        &List_Entry::Entry}},
      {{0, 12, "   Press <F1> for a list of existing frequent suppliers    "},
       {0, 14, "  After entering supplier's name press <F10> to continue  "}},
      false},
     "] Edit Frequent Suppliers [", "supplier"},
};

// Enter saves, Esc gives the entry up.
bool Confirm_Entry()
{
    // Only Esc refuses; any other key, not just Enter, counts as consent to save.
    return Message_Box(15, 10, 66, 13,
                       {{20, 11, " Press <ENTER> to save this entry to disk."},
                        {20, 12, " Press <ESC> to exit without saving entry."}},
                       Message_Wait::Any_Key) != Key::Esc;
}

// ListAddMode is shared state: it is set before the list check runs and put back to Neutral
// afterwards, so that the mode of this save does not carry over to later list work.
void Save_Entry(List_Kind kind, const std::string& entry)
{
    if (kind == List_Kind::Accounts) {
        ListAddMode = List_Add_Mode::Add_Account;
        Ensure_Account_Listed(entry);
    } else {
        ListAddMode = List_Add_Mode::Add_Name;
        Ensure_Name_Listed(entry, kind == List_Kind::Customers ? Name_List_Kind::Customers : Name_List_Kind::Suppliers);
    }
    ListAddMode = List_Add_Mode::Neutral;
}

void Run_Entry_Screen(const List_Screens& screens)
{
    bool accounts = screens.Kind == List_Kind::Accounts;
    // A "give up" left by an earlier failed list load would end this screen before its input.
    if (accounts) EntryStatus = Entry_Status::None;
    if (!List_File_Ready(screens)) return;

    // Holds the field's text while the form runs and is read after it, so it has to outlive
    // Run_Form.
    List_Entry rec;
    Build_Screen(screens.Entry_Screen, rec);
    const std::string file = List_File(screens);
    // The hook holds the screens by reference, which is sound because the table lasts as long as
    // the program; the file name is its own copy. Keys other than the list key pass through
    // unchanged.
    Set_Key_Hook([&screens, file, accounts](KeyCode& key, int&, int&) {
        if (key != screens.List_Key) return;
        // Shown for reference only: the field keeps what was typed.
        if (Load_Name_List(file) && !(accounts && EntryStatus == Entry_Status::Give_Up)) Pick_Name();
    });
    if (accounts && EntryStatus == Entry_Status::Give_Up) return;
    Run_Form(1);
    // Tested again because the list key may have loaded the list while the form ran; a give-up
    // then leaves without the question and without saving.
    if (accounts && EntryStatus == Entry_Status::Give_Up) return;
    if (!Confirm_Entry()) return;
    // An empty entry would only put a blank line into the list and its pick lists.
    if (Is_Blank_Line(rec.Entry)) return;
    Save_Entry(screens.Kind, rec.Entry);
}
}  // namespace

const List_Screens& List_Screens_Of(List_Kind kind) { return All_List_Screens[static_cast<int>(kind)]; }

// The name is looked up in Data_File_Names at each call through the row's member pointer, so the
// table itself holds no file name.
const std::string& List_File(const List_Screens& screens) { return Data_File_Names.*(screens.File); }

// Any non-zero code from the open counts as missing and leads to the offer. After a Y the file is
// created and closed at once, so on true it exists and is not held open here.
bool List_File_Ready(const List_Screens& screens)
{
    const std::string& file = List_File(screens);
    RecFile f;
    if (Rec_Try_Open(f, file, 1) == 0) {
        Rec_Close(f);
        return true;
    }
    // The colour table is read at this moment, not when the rows are built; Accounts, with its
    // fixed style 2, bypasses it.
    int style = screens.Missing_Style == Popup_Style_From_Colors ? Colors[Role::Popup_Style] : screens.Missing_Style;
    if (!Offer_To_Create(screens.Missing_Text, style)) return false;
    Rec_Create(f, file, 1);
    Rec_Close(f);
    return true;
}

void Enter_Account_Line() { Run_Entry_Screen(List_Screens_Of(List_Kind::Accounts)); }
void Enter_Customer_Name() { Run_Entry_Screen(List_Screens_Of(List_Kind::Customers)); }
void Enter_Supplier_Name() { Run_Entry_Screen(List_Screens_Of(List_Kind::Suppliers)); }
