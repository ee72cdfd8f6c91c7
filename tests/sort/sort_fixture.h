// The data folder the sort tests work in.
#pragma once
#include <filesystem>

#include "data/datafiles.h"
#include "harness.h"
#include "sort/sort_engine.h"

// The folder "books", named C:\BOOKS\ as the data directory, and the default sort budget.
inline void Make_Sort_Books()
{
    std::filesystem::create_directory("books");
    DataDir = "C:\\BOOKS\\";
    Build_File_Names();
    Sort_Memory = Sort_Default_Memory;
}

class Sort_Books : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        Make_Sort_Books();
    }
};
