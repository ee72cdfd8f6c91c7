// The engine of the entry screens: drawing a screen table, building its form and pick-list hook,
// and running it for a new entry, an edit, a delete or the edit after a find, from the first key
// to the save with the totals upkeep.
#include "transactions/entry_screen.h"

#include <algorithm>
#include <functional>

#include "data/entry_state.h"
#include "lists/screen_table.h"
#include "platform/console.h"
#include "platform/host.h"
#include "transactions/entry_checks.h"
#include "transactions/save_check.h"
#include "ui/colors.h"
#include "ui/frames.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "core/text.h"
#include "ui/messages.h"

namespace {
constexpr int Save_Tag_Column = 54;             // "] F10 to save Entry [" on the top of the inner frame
constexpr int Message_Frame_Last_Column = 75;   // the last cell inside the frame of row 20

// What each pick list does with a choice: how much of it the field keeps, how many blanks clear
// the field before it is drawn again, and whether the whole line stays shown beside the field.
struct Pick_Rule {
    Pick_Source List;
    KeyCode Key;
    int Keep;
    int Blanks;
    bool Show_Choice;
};
constexpr Pick_Rule Pick_Rules[] = {
    {Pick_Source::Suppliers, Key::F1, 25, 25, false},
    {Pick_Source::Accounts, Key::F2, 2, 25, true},
    {Pick_Source::Customers, Key::F3, 25, 23, false},
};

const Pick_Rule* Pick_Rule_Of(Pick_Source list)
{
    for (const Pick_Rule& s : Pick_Rules)
        if (s.List == list) return &s;
    return nullptr;
}

bool Load_Pick_List(Pick_Source list)
{
    switch (list) {
    case Pick_Source::Suppliers: return Load_Name_List(Data_File_Names.Suppliers);
    case Pick_Source::Customers: return Load_Name_List(Data_File_Names.Customers);
    case Pick_Source::Accounts: return Load_Account_List();
    case Pick_Source::None: break;
    }
    return false;
}

std::string Pick_From(Pick_Source list) { return list == Pick_Source::Accounts ? Pick_Account() : Pick_Name(); }

// The field a pick fills: its number in the form, where it stands, the text it sets.
struct Pick_Target {
    const Pick_Rule* Rule;
    int Field;
    int Row;
    std::string* Text;
};

// A pick key loads and shows its list; a choice made while the cursor is in the pick's own field
// fills it and moves on, a choice made elsewhere is dropped and the key reaches the form (a beep).
void Pick_Hook(const std::vector<Pick_Target>& targets, KeyCode& key, int field, int& refresh)
{
    for (const Pick_Target& t : targets) {
        if (key != t.Rule->Key) continue;
        if (!Load_Pick_List(t.Rule->List)) return;   // the missing-file box was shown
        std::string choice = Pick_From(t.Rule->List);
        if (choice.empty()) {
            refresh = Refresh_None;
            return;
        }
        if (field != t.Field) return;
        *t.Text = Left_Part(choice, t.Rule->Keep);
        const int fg = Colors[Role::Field_Idle_Fg], bg = Colors[Role::Field_Idle_Bg];
        Put_Text(Entry_Field_Column, t.Row, fg, bg, Repeat_Char(t.Rule->Blanks, ' '));
        refresh = Refresh_Field;
        if (t.Rule->Show_Choice) Put_Text(Entry_Field_Column, t.Row, fg, bg, choice.size() > 23 ? Right_Part(choice, 23) : choice);
        key = Key::Enter;
        return;
    }
}

// The field on the next row above (step -1) or below (step 1), wrapping round.
template <class Rec>
int Linked_Field(std::span<const Screen_Field<Rec>> fields, size_t k, int step)
{
    const int row = fields[k].Row;
    int best = 0, best_row = 0, wrap = 0, wrap_row = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        int r = fields[i].Row;
        int n = static_cast<int>(i) + 1;
        if (step > 0) {
            if (r > row && (best == 0 || r < best_row)) best = n, best_row = r;
            if (wrap == 0 || r < wrap_row) wrap = n, wrap_row = r;
        } else {
            if (r < row && (best == 0 || r > best_row)) best = n, best_row = r;
            if (wrap == 0 || r > wrap_row) wrap = n, wrap_row = r;
        }
    }
    return best != 0 ? best : wrap;
}

// The files a save writes: the transaction file, the totals cells of the records given, and the
// month index of a new entry.
template <class Rec>
void Check_Save(const Books_Context& books, const Transaction_Kind<Rec>& kind, Entry_Place at,
                const std::vector<const Rec*>& counted, int index_month)
{
    std::vector<Save_File> files = {{at.File.Name, kind.Record_Size, at.Record}};
    if (index_month > 0) files.push_back({books.Files.*kind.Index, Index_Size, index_month});
    for (const Rec* r : counted)
        for (const Books_Cell& cell : Totals_Cells(books, *r)) files.push_back({cell.File, Total_Size, cell.Record + 1});
    Check_Save_Files(files);
}

// The save of a new entry after the list checks: posted by the books into the group that holds
// the list lines added for it, so that the record, its totals, its month index and the new
// supplier or account are one change, and a stop anywhere leaves all of them or none after the
// next start.
// Ends the group of a save and reads again the pick lists it added lines to.
void End_Save_Group(Books_Context& books)
{
    Books_Result done = End_Books_Group(books);
    // A list that could not be written stops the program as any failed write of a save does; the
    // books have taken back what of the change was written.
    if (done.Status == Books_Status::Refused) Runtime_Error(done.Code, done.File);
    for (const Books_Write& w : done.Change.Writes) {
        if (w.Record >= 0) continue;
        if (w.File == books.Files.Accounts)
            Load_Account_List();
        else if (w.File == books.Files.Suppliers || w.File == books.Files.Customers)
            Load_Name_List(w.File);
    }
}

template <class Rec>
void Write_New_Entry(Books_Context& books, Rec& rec, Entry_Place at)
{
    Entry_Saved = true;
    Last_Entry_Date = rec.Date;
    rec.Date = Stored_Date(rec.Date);
    Post(books, rec);
    std::string failed;
    if (at.Also && *at.Also)
        if (int code = (*at.Also)(books, at.Record, failed)) {
            // Nothing of the group is written yet: the save stops whole, as a failed write does.
            Drop_Books_Group(books);
            Runtime_Error(code, failed);
        }
    End_Save_Group(books);
}
}  // namespace

namespace {
// The screen with the entry title, or without it for a stored record, whose own title is centred
// there afterwards: a shorter title over the entry title would leave the entry title's ends standing.
template <class Rec>
void Draw_Frame_And_Labels(const Entry_Screen<Rec>& screen, bool entry_title, bool saves = true)
{
    Entry_Frame();
    if (entry_title) Put_Centred(6, Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg], screen.Title);
    // A screen that only deletes has nothing for F10 to save.
    if (saves) Put_Text(Save_Tag_Column, 6, Colors[Role::Box_Title_Fg], Colors[Role::Box_Bg], "] F10 to save Entry [");
    for (const Screen_Field<Rec>& f : screen.Fields)
        Put_Text(15, f.Row, Colors[Role::Screen_Fg], Colors[Role::Screen_Bg], f.Label);
}
}  // namespace

template <class Rec>
void Draw_Screen(const Entry_Screen<Rec>& screen)
{
    Draw_Frame_And_Labels(screen, true);
}

template <class Rec>
void Build_Entry_Form(const Entry_Screen<Rec>& screen, Rec& rec, Entry_Mode mode)
{
    // A new entry opens on the default date unless it comes filled in (a bank line's proposal).
    std::string date = mode == Entry_Mode::New ? (rec.Date.empty() ? Default_Entry_Date() : rec.Date) : Typed_Date(rec.Date);
    rec.Date = Left_Part(date, 6);

    Begin_Screen_Form(static_cast<int>(screen.Fields.size()), true);

    const CharSet any = Unrestricted_Set();
    std::vector<Pick_Target> targets;
    for (size_t k = 0; k < screen.Fields.size(); ++k) {
        const Screen_Field<Rec>& f = screen.Fields[k];
        const int n = static_cast<int>(k) + 1;
        int up = f.Up != 0 ? f.Up : Linked_Field(screen.Fields, k, -1);
        int down = f.Down != 0 ? f.Down : Linked_Field(screen.Fields, k, 1);
        Add_Field(n, up, down, up, down, Entry_Field_Column, f.Row);
        if (f.Text)
            Bind_Text_Field(n, rec.*f.Text, f.Picture);
        else
            Bind_Decimal_Field(n, rec.*f.Amount, f.Picture, Real48{}, Real48{});
        // On a stored record the first key typed into an amount replaces it: typing over 12.50
        // must give the amount typed, not the two run together.
        const int bits = f.Options.Bits | (mode != Entry_Mode::New && f.Amount ? Opt_Clear_On_First_Key : 0);
        if (f.Options.Given) Set_Field_Options(n, bits, any, any);
        Add_Message(n, 0, Entry_Message_Row, f.Message);
        if (const Pick_Rule* rule = Pick_Rule_Of(f.Pick); rule && f.Text) targets.push_back({rule, n, f.Row, &(rec.*f.Text)});
    }
    Set_Key_Hook([targets](KeyCode& key, int& field, int& refresh) { Pick_Hook(targets, key, field, refresh); });
}

namespace {
template <class Rec>
bool Run_New_Entry(const Entry_Screen<Rec>& screen, Rec& rec, Entry_Place at)
{
    const Transaction_Kind<Rec>& kind = screen.Kind;
    Draw_Screen(screen);
    Build_Entry_Form(screen, rec, Entry_Mode::New);
    Draw_Status_Line();
    Set_Message_Row(21);
    Put_Centred(18, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Press <esc> to exit without saving ");

    Books_Context books = Current_Books();
    for (;;) {
        if (!Input_Until_Confirmed(rec.Date, [] { return Confirm_Save(Save_Entry_Line); }, kind.Missing_List_Gives_Up))
            return false;
        EntryStatus = Entry_Status::Date_Valid;
        Rec stored = rec;
        stored.Date = Stored_Date(rec.Date);
        Check_Save(books, kind, at, {&stored}, Month_Of_Stored(stored.Date));
        Begin_Books_Group(books, "");
        if (kind.Check_Lists(rec, books)) break;
        // A line the user agreed to add stays added, as its own change.
        End_Save_Group(books);
        // Declining an unlisted account is no reason to lose the entry: back to the form with
        // everything as typed, where the account can be changed or the entry left with Esc.
        EntryStatus = Entry_Status::None;
    }
    Write_New_Entry(books, rec, at);
    return true;
}

// The record's values at column 42 with plain text output, row by row from the top, so that the
// cursor ends at the start of the row below the last.
template <class Rec>
void Write_Values(const Entry_Screen<Rec>& screen, const Rec& stored)
{
    std::vector<const Screen_Field<Rec>*> rows;
    for (const Screen_Field<Rec>& f : screen.Fields) rows.push_back(&f);
    std::sort(rows.begin(), rows.end(), [](auto a, auto b) { return a->Row < b->Row; });
    for (const Screen_Field<Rec>* f : rows) {
        std::string value;
        if (f->Text == &Rec::Date)
            value = Shown_Date(stored.Date);
        else if (f->Text)
            value = stored.*f->Text;
        else
            value = Real_Text(stored.*f->Amount, 2);
        if (f->Amount && value.size() < 6) value.insert(0, 6 - value.size(), ' ');
        Console_Goto(Entry_Field_Column, f->Row);
        Console_Write_Line(value);
    }
}

template <class Rec>
void Show_Record(const Entry_Screen<Rec>& screen, Rec& rec, Entry_Mode mode, Entry_Place at, const Record_View& view)
{
    const Rec stored = rec;
    Draw_Status_Line();
    const bool saves = mode != Entry_Mode::Delete;
    Draw_Frame_And_Labels(screen, false, saves);
    Build_Entry_Form(screen, rec, mode);
    Set_Message_Row(21);
    // Centred, unless that would run into the F10 tag: then it ends one frame cell before it.
    const std::string title = view.Title;
    const int centred = 40 - static_cast<int>(title.size()) / 2;
    const int last_free = Save_Tag_Column - 2;
    int col = centred;
    if (saves && centred + static_cast<int>(title.size()) - 1 > last_free) col = last_free - static_cast<int>(title.size()) + 1;
    Put_Text(col, 6, Colors[view.Title_Fg], Colors[view.Title_Bg], title);
    Write_Values(screen, stored);
    std::string number = "Displaying record Number " + Int_Text(static_cast<int32_t>(at.Record + 1));
    if (view.Number_Spaced) number = " " + number + " ";
    if (view.Number_Column == 0)
        Put_Centred(view.Number_Row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], number);
    else
        Put_Text(view.Number_Column, view.Number_Row, Colors[Role::Message_Fg], Colors[Role::Message_Bg], number);
}

// The shown old date has its century and is longer than the date field, whose picture keeps two
// digits of the year: its tail after the field goes back to the blanks it was written on, so that
// the form's date does not read on into the old year.
template <class Rec>
void Clear_Old_Date_Tail(const Entry_Screen<Rec>& screen, const Rec& old)
{
    for (const Screen_Field<Rec>& f : screen.Fields) {
        if (f.Text != &Rec::Date) continue;
        const int shown = static_cast<int>(Shown_Date(old.Date).size());
        const int width = static_cast<int>(std::string(f.Picture).size());
        if (shown > width) Put_Text(Entry_Field_Column + width, f.Row, Console_Fg, Console_Bg, Repeat_Char(shown - width, ' '));
    }
}

// A question at (24, 20) answered by a line whose first character counts; Esc answers no. The
// answer is read one blank after the question unless a column is given, and stays inside the
// message frame: what an earlier answer left there is cleared first.
bool Ask_Line(const char* question, int fg, int bg, int answer_column)
{
    Put_Text(24, 20, fg, bg, question);
    const int col = answer_column != 0 ? answer_column : 24 + static_cast<int>(std::string(question).size()) + 1;
    const int room = Message_Frame_Last_Column - col + 1;
    Console_Goto(col, 20);
    Console_Write(Repeat_Char(room, ' '));
    Console_Goto(col, 20);
    Line_Answer answer = Console_Read_Answer(room);
    return !answer.Escaped && !answer.Text.empty() && Is_Yes(static_cast<KeyCode>(answer.Text[0]));
}

bool Continue_Editing()
{
    return Message_Box(15, 20, 66, 23,
                       {{20, 21, " Press <ENTER> to continue with editing.  "},
                        {20, 22, " Press <ESC> to exit without editing.     "}},
                       Message_Wait::Any_Key) != Key::Esc;
}

bool Save_Revised_Yes_No()
{
    Open_Popup(20, 10, 60, 12, Colors[Role::Popup_Fg], Colors[Role::Popup_Bg], Colors[Role::Popup_Style]);
    Put_Text(23, 11, Colors[Role::Message_Fg], Colors[Role::Message_Bg], " Save this revised record? ( Y/N ) ");
    Goto_Cell(54, 11);
    KeyCode key = Next_Key();
    Close_Popup();
    return Is_Yes(key);
}

// The form on the shown record until it is saved with its amount moved, or left.
template <class Rec>
bool Edit_Shown_Record(const Entry_Screen<Rec>& screen, const Rec& old, Rec& rec, Entry_Place at,
                       const std::function<bool()>& confirm)
{
    const Transaction_Kind<Rec>& kind = screen.Kind;
    Draw_Status_Line();
    Clear_Old_Date_Tail(screen, old);
    Rec_Seek(at.File, at.Record);
    Set_Message_Row(21);
    // A list missing at a pick does not stop an edit.
    if (!Input_Until_Confirmed(rec.Date, confirm, false)) return false;
    rec.Date = Stored_Date(rec.Date);
    // The books move the amount: the record first, then its old amount out of the totals and its
    // new amount in, each step on disk before the next.
    Books_Context books = Current_Books();
    Check_Save(books, kind, at, {&old, &rec}, 0);
    Amend(books, at.Record, rec);
    return true;
}

template <class Rec>
bool Delete_Shown_Record(const Transaction_Kind<Rec>& kind, const Rec& old, Rec& rec, Entry_Place at,
                         const Record_View& view)
{
    if (!Ask_Line(view.Question, Colors[view.Question_Fg], Colors[view.Question_Bg], view.Answer_Column)) return false;
    // Asked again in the colours swapped.
    if (!Ask_Line(view.Second_Question, Colors[view.Question_Bg], Colors[view.Question_Fg], view.Answer_Column)) return false;
    Books_Context books = Current_Books();
    Check_Save(books, kind, at, {&old}, 0);
    rec = old;
    // The record as the books left it: its first write is the record's.
    Books_Result voided = Void(books, kind.Books, at.Record);
    if (!voided.Change.Writes.empty()) Fields_From_Bytes(reinterpret_cast<const uint8_t*>(voided.Change.Writes[0].After.data()), rec);
    return true;
}
}  // namespace

template <class Rec>
bool Run_Entry_Screen(const Entry_Screen<Rec>& screen, Rec& rec, Entry_Mode mode, Entry_Place at, const Record_View* view)
{
    if (mode == Entry_Mode::New) return Run_New_Entry(screen, rec, at);
    if (!view) return false;   // a stored record is never run as a new entry
    const Rec old = rec;
    Show_Record(screen, rec, mode, at, *view);
    const Transaction_Kind<Rec>& kind = screen.Kind;
    switch (mode) {
    case Entry_Mode::Edit:
        if (!Continue_Editing()) return false;
        return Edit_Shown_Record(screen, old, rec, at, [] { return Confirm_Save(" Press <ENTER> to save this revised record"); });
    case Entry_Mode::Find:
        if (!Ask_Line(view->Question, Colors[view->Question_Fg], Colors[view->Question_Bg], view->Answer_Column)) return false;
        return Edit_Shown_Record(screen, old, rec, at, Save_Revised_Yes_No);
    case Entry_Mode::Delete:
        return Delete_Shown_Record(kind, old, rec, at, *view);
    case Entry_Mode::New:
        break;
    }
    return false;
}

template <class Rec>
void Enter_Transaction(const Entry_Screen<Rec>& screen)
{
    const Transaction_Kind<Rec>& kind = screen.Kind;
    EntryStatus = Entry_Status::None;
    if (kind.Status_Line_First) Draw_Status_Line();
    RecFile f;
    if (!Open_Entry_File(f, Data_File_Names.*kind.File, kind.Record_Size, kind.Which)) return;
    Rec rec{};
    Run_Entry_Screen(screen, rec, Entry_Mode::New, {f, Rec_Count(f)});
    Rec_Close(f);
    // A list missing at a pick leaves Give_Up behind, which must not reach the next screen.
    EntryStatus = Entry_Status::None;
}

template <class Rec>
long Enter_Filled_Transaction(const Entry_Screen<Rec>& screen, Rec rec, const Save_Also& also)
{
    const Transaction_Kind<Rec>& kind = screen.Kind;
    EntryStatus = Entry_Status::None;
    if (kind.Status_Line_First) Draw_Status_Line();
    RecFile f;
    if (!Open_Entry_File(f, Data_File_Names.*kind.File, kind.Record_Size, kind.Which)) return -1;
    long at = Rec_Count(f);
    bool saved = Run_Entry_Screen(screen, rec, Entry_Mode::New, {f, at, &also});
    Rec_Close(f);
    EntryStatus = Entry_Status::None;
    return saved ? at : -1;
}

template void Draw_Screen(const Entry_Screen<ExpenseRec>&);
template void Draw_Screen(const Entry_Screen<ReceiptRec>&);
template void Build_Entry_Form(const Entry_Screen<ExpenseRec>&, ExpenseRec&, Entry_Mode);
template void Build_Entry_Form(const Entry_Screen<ReceiptRec>&, ReceiptRec&, Entry_Mode);
template bool Run_Entry_Screen(const Entry_Screen<ExpenseRec>&, ExpenseRec&, Entry_Mode, Entry_Place, const Record_View*);
template bool Run_Entry_Screen(const Entry_Screen<ReceiptRec>&, ReceiptRec&, Entry_Mode, Entry_Place, const Record_View*);
template void Enter_Transaction(const Entry_Screen<ExpenseRec>&);
template void Enter_Transaction(const Entry_Screen<ReceiptRec>&);
template long Enter_Filled_Transaction(const Entry_Screen<ExpenseRec>&, ExpenseRec, const Save_Also&);
template long Enter_Filled_Transaction(const Entry_Screen<ReceiptRec>&, ReceiptRec, const Save_Also&);
