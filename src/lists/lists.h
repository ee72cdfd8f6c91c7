// The three reference lists as the entry screens use them: the two lists in memory that the name
// pickers show, their loading from the list files, and the checks that add an unlisted account
// number, supplier or customer to its list at save time.
// Owns the two lists in memory (Name_Picks, Account_Picks).
#pragma once
#include <cstdint>
#include <string>

#include "ui/picklist.h"

struct Books_Context;

constexpr int List_Capacity = 200;   // entries a list in memory holds
constexpr int List_Entry_Width = 25; // each entry is a Str(25)

// Entries 1..count (index 0 unused).
// A list as the pickers hold it: entries 1..Count, each a Str(25); Cut when the file had more
// lines than the list holds.
struct Loaded_List {
    std::string Entries[List_Capacity + 1];
    int16_t Count = 0;
    bool Cut = false;
};
// The names last loaded (suppliers or customers) and the account lines, as the lists module
// holds them; Load_Name_List and Load_Account_List fill them, Reset_Lists empties them.
const Loaded_List& Name_Picks();
const Loaded_List& Account_Picks();

void Reset_Lists();

// Read a list file into the names or the account lines. A file that cannot be opened shows the
// "Bad or Missing file" window, keeps the list as it was, sets EntryStatus to Give_Up, gives false.
bool Load_Name_List(const std::string& file);
bool Load_Account_List();

// The name pickers: show the names or the account lines at the right of the screen and return the
// highlighted entry, whichever key ended the list. The screen is restored afterwards.
std::string Pick_Name();
std::string Pick_Account();
// The pick list the name pickers show, over entries 1..count of list (any count), with the two
// lines under it and an optional note on row 24. Returns how the list ended: the entry highlighted
// at the end and the key that ended it. The screen is restored afterwards.
Pick_Result Pick_Entry(const std::string* list, int count, const std::string& second_line, const std::string& note);

// Adds an account line to the account list when the two-character number is not on it: asks
// first when ListAddMode is Ask (declining sets EntryStatus to Give_Up), adds the number alone
// when it is Add_Account. ListAddMode is Neutral afterwards. With books, the line is added
// through them (in their open group: with the entry it is added for).
void Ensure_Account_Listed(const std::string& account, Books_Context* books = nullptr);

// The offer to create missing files: first_line over "Do you wish to create them? (Y/N)" in a
// window of the given frame style; a note, when given, stands on a line between them. True when
// the user answered Y.
bool Offer_To_Create(const std::string& first_line, int style, const std::string& note = "");

// Empty or spaces only: a line that would put nothing but a blank entry into a list.
bool Is_Blank_Line(const std::string& text);

enum class Name_List_Kind { Suppliers, Customers };
// Offers to add a name to the supplier or customer list when no line equals it exactly (added
// without asking when ListAddMode is Add_Name). Declining never gives the entry up. With books,
// as Ensure_Account_Listed.
void Ensure_Name_Listed(const std::string& name, Name_List_Kind list, Books_Context* books = nullptr);
