// Receipt entry: the receipt kind (Receipts.Dat with its index and month totals) and the receipt
// screen, which the editing and finding of receipts run too.
#pragma once
#include "data/records.h"
#include "transactions/entry_screen.h"

extern const Transaction_Kind<ReceiptRec> Receipt_Kind;
extern const Entry_Screen<ReceiptRec> Receipt_Screen;

// The receipt choice of the transactions menu: one receipt entered and saved, or given up.
void Enter_Receipt();
