// Receipt entry: the receipt screen table and what a receipt counts in.
#include "transactions/receipt.h"

#include "lists/lists.h"

namespace {
// Declining to add the customer never gives the receipt up.
bool Check_Receipt_Lists(ReceiptRec& rec, Books_Context& books)
{
    // The result is not looked at: the list is served here as a side step, and the check answers
    // true whatever became of the name.
    Ensure_Name_Listed(rec.ReceivedFrom, Name_List_Kind::Customers, &books);
    return true;
}

using F = Screen_Field<ReceiptRec>;
// Each row binds one member of the record: text through the first pointer, money through the
// second, with nullptr holding the place of the first. Table order is not the order of the second
// value: the date comes first with 8, the name second with 7. The tax masks have four places
// before the point, the amount six.
constexpr F Receipt_Fields[] = {
    {"Date received", 8, "##/##/##", Date_Options, " Enter date payment was received. ", &ReceiptRec::Date},
    {"Received from", 7, "!!!!!!!!!!!!!!!!!!!!!!!!!", Default_Options, " Press F3 for a list of regular customers. ",
     &ReceiptRec::ReceivedFrom, nullptr, Pick_Source::Customers},
    {"For invoice number", 9, "******", Number_Options, " Enter the invoice # for payment received. ", &ReceiptRec::InvoiceNo},
    {"Check Number ( 0 if Cash )", 10, "******", Number_Options, " Enter their check number ( 0 if cash ) ", &ReceiptRec::CheckNo},
    {"State sales tax collected", 11, "####.##", Money_Options, " Enter the amount of State tax collected. ", nullptr,
     &ReceiptRec::StateTax},
    {"City sales tax collected", 12, "####.##", Money_Options, " Enter the amount of City tax collected. ", nullptr,
     &ReceiptRec::CityTax},
    {"Other tax collected", 13, "####.##", Money_Options, " Enter the amount of Other tax collected. ", nullptr,
     &ReceiptRec::OtherTax},
    {"Amount received", 14, "######.##", Money_Options, " Enter the amount of the payment received. ", nullptr,
     &ReceiptRec::Amount},
    {"Received for", 15, "******************************", Default_Options, " Press F10 to save receipt entry to disk. ",
     &ReceiptRec::ReceivedFor},
};
}  // namespace

// External linkage comes from the extern declaration in the header; without it a const object
// would be private to this file. The file names are given as members of FileNamesRec, not as fixed
// text.
const Transaction_Kind<ReceiptRec> Receipt_Kind{
    "Receipts", &FileNamesRec::Receipts, Receipt_Size, Read_Receipt, Books_Kind::Receipt, &FileNamesRec::Receipt_Index,
    Check_Receipt_Lists,
    false, false,
};

// Must stay below Receipt_Kind, since objects of one file are initialised in the order they are
// defined.
const Entry_Screen<ReceiptRec> Receipt_Screen{Receipt_Kind, "] Receipt Entry Screen [", Receipt_Fields};

void Enter_Receipt() { Enter_Transaction(Receipt_Screen); }
