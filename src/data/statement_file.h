// A bank statement read from its file: CSV with its rules (given, or STATEMENT.rules beside it),
// or OFX and QFX through libofx. Everything is read and checked before the caller posts anything.
#pragma once
#include <string>
#include <vector>

#include "data/statement.h"

enum class Statement_Format { Csv, Ofx };

struct Statement {
    std::string File;                  // as given
    Statement_Format Format = Statement_Format::Csv;
    std::vector<Statement_Line> Lines; // identities set
    std::vector<Statement_Rule> Rules; // the rules file's if blocks
};

// What stops a statement: the file (the statement or its rules), the line (0: the file as a
// whole) and what is wrong. Text() is the one line the user is shown.
struct Statement_File_Error {
    std::string File;
    int Line = 0;
    std::string What;
    std::string Text() const;
};

// rules_file empty: STATEMENT.rules when it is there. Throws Statement_File_Error.
Statement Read_Statement(const std::string& file, const std::string& rules_file);
