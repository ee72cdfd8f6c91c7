// The change log on the books' write path: every change the books make is logged, with the
// before and after bytes of each record it touches, before its first write and marked complete
// after its last; and the heal of the books with the new year's part the books make.
#pragma once
#include <string>

#include "books/books.h"
#include "data/change_log.h"

// The hooks that log every change of the books of data_dir (Current_Books installs them).
Books_Hooks Change_Log_Hooks(const std::string& data_dir);
// The log's entry for a change of the books: its kind and words from the records it touches
// ("expense 7 voided: BOLT HARDWARE 45.00"), its images with the files' plain names.
Change_Entry Change_Log_Entry(const std::string& data_dir, const Books_Change& change);
// Heal_Books with an interrupted new year finished by the books.
Heal_Report Heal_The_Books(const std::string& data_dir);
