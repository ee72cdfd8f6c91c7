// Company information ("Company.NFO" in the current directory), its entry screen, the data
// directory line of the main screen and the frame shared by every entry and selection screen.
// Owns Company. DataDir and Data_File_Names are set from it (they live in data/datafiles.h).
#pragma once
#include <cstdint>
#include <string>

#include "data/datafiles.h"
#include "data/records.h"

constexpr long Company_Size = 204;
extern const char* const Company_File;   // "Company.NFO"

namespace Company_Layout {
constexpr FieldSpec Name{0, 41}, Address{41, 41}, City{82, 26}, State{108, 4}, Zip{112, 11}, Phone{123, 15},
    Year_Start{138, 13}, Data_Dir{151, 41}, Reserved{192, 12};
}

struct CompanyRec {
    std::string Name;
    std::string Address;
    std::string City;
    std::string State;        // upper case
    std::string Zip;          // digits
    std::string Phone;        // "(###) ###-####"
    std::string Year_Start;   // start of the financial year, MMDD
    std::string Data_Dir;     // upper case, ends with "\"
    uint8_t Raw[Company_Size] = {};   // the record as last read; the reserved bytes are kept from it
};
extern CompanyRec Company;

CompanyRec Company_From_Bytes(const uint8_t* bytes);
void Company_To_Bytes(const CompanyRec& rec, uint8_t* bytes);

// Reads record 0 of "Company.NFO" into Company (and DataDir and the file names follow it); runs
// the entry screen when the file is missing. A file without a record stops the program (error 100).
void Load_Company();
// The company information entry screen; creates the file when missing, always writes the record.
void Edit_Company();
// Load_Company, then DataDir and the file names, then " Data Directory is: ..." on row 5.
void Show_Data_Dir();
// The three frames of an entry screen and the date and clock band.
void Entry_Frame();
