// The three reference lists printed: a title, one list line per printed line (its first 40
// characters), a new page after 58 lines on the first page and 59 on every further one.
#pragma once

// Each returns 0 when it printed and the open failure's error number otherwise (nothing is shown
// or printed then).
int Print_Account_List();
int Print_Customer_List();
int Print_Supplier_List();
