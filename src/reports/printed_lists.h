// The three reference lists printed: a title, one list line per printed line (its first 40
// characters), a new page after 58 lines on the first page and 59 on every further one.
#pragma once
#include <string>


struct ReportSink;
enum class Printed_List_Id { Accounts, Customers, Suppliers };

// Each returns 0 when it printed and the open failure's error number otherwise (nothing is shown
// or printed then).
int Print_Account_List();
int Print_Customer_List();
int Print_Supplier_List();
// The data file the list is printed from.
const std::string& Printed_List_File(Printed_List_Id id);
// The list's printed bytes on a printer sink, asking and showing nothing (the command line's
// reports): 0, or the read failure's error number (nothing written then).
int Write_Printed_List(Printed_List_Id id, ReportSink& sink);
