// The screens of the three reference lists: the entry screens that add one line at a time, and
// the editing of a list in place (a line changed or removed where it stands).
#pragma once

// Entry screens: each runs once and returns to the menu.
void Enter_Account_Line();
void Enter_Customer_Name();
void Enter_Supplier_Name();

// Editing in place: the whole list as a pick list, Enter edits the highlighted line.
void Edit_Account_List();
void Edit_Customer_List();
void Edit_Supplier_List();
