// Receipt entry: the receipt screen and its nine-field form, the F3 key hook, and the entry of one
// receipt with the upkeep of its month total and month index. The form and the hook are shared
// with the editing and finding of receipts.
#pragma once
#include "data/records.h"
#include "ui/keys.h"

// Draws the receipt screen on the entry frame: titles and labels.
void Draw_Receipt_Screen();
// Sets up the form on rec's fields (rec must outlive the form) and puts the default date into
// rec.Date: the stored date turned back when EntryStatus is "4", else the default entry date.
void Build_Receipt_Form(ReceiptRec& rec);
// F3 customer list, for the record of the last Build_Receipt_Form.
void Receipt_Key_Hook(KeyCode& key, int& field, int& refresh);
// The receipt choice of the transactions menu: one receipt entered and saved, or given up.
void Enter_Receipt();
