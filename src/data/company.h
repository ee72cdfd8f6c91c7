// The company information: one 204-byte record in "Company.NFO" in the current directory, with
// the name, address and telephone printed at the head of every report, the start of the financial
// year and the data directory. Owns Company.
#pragma once
#include <cstdint>
#include <string>

#include "data/records.h"

constexpr long Company_Size = 204;
extern const char* const Company_File;   // "Company.NFO"

namespace Company_Layout {
constexpr Field_Place Name{0, 41}, Address{41, 41}, City{82, 26}, State{108, 4}, Zip{112, 11}, Phone{123, 15},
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

// The fields of the company record with where they lie (the reserved bytes stay in Raw).
template <typename R, typename Fn>
    requires std::same_as<std::remove_const_t<R>, CompanyRec>
void Each_Field(R& c, Fn&& fn)
{
    namespace L = Company_Layout;
    fn(L::Name, c.Name);
    fn(L::Address, c.Address);
    fn(L::City, c.City);
    fn(L::State, c.State);
    fn(L::Zip, c.Zip);
    fn(L::Phone, c.Phone);
    fn(L::Year_Start, c.Year_Start);
    fn(L::Data_Dir, c.Data_Dir);
}

CompanyRec Company_From_Bytes(const uint8_t* bytes);
void Company_To_Bytes(const CompanyRec& rec, uint8_t* bytes);

// Reads record 0 of "Company.NFO" into Company. False when the file is not there; one that is
// there but cannot be opened, or holds no record, stops the program with its runtime error.
bool Read_Company_File();
// Reads record 0 into Company when the file exists and holds one; otherwise leaves Company alone
// (a file that is there but cannot be opened stops the program).
void Read_Company_If_Present();
// Writes Company as record 0, whole, through a temporary file (bytes after the record are kept).
void Write_Company_File();
// DataDir and the data file names from Company.
void Use_Company_Data_Dir();

void Reset_Company();
