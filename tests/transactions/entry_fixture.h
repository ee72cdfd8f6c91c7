// A small data folder for the transaction tests: the current directory is the data directory,
// with one account, one supplier and one customer listed and every total at zero.
#pragma once
#include "harness.h"

#include <string>

#include "data/datafiles.h"
#include "core/money.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "ui/colors.h"
#include "shell/spine.h"
#include "data/entry_state.h"
#include "ui/dates.h"
#include "ui/form.h"
#include "lists/lists.h"
#include "ui/picklist.h"
#include "ui/frames.h"
#include "data/company.h"
#include "ui/screen.h"

class Entry : public Headless {
protected:
    void SetUp() override
    {
        Headless::SetUp();
        Make_Data_Set();
    }

    // A second run in the same test: no keys left, no pop-ups or form from the run before.
    static void Fresh_Run()
    {
        Keys_Clear();
        Sound_Log.clear();
        Window_Kit_Init();
        Reset_Form_Engine();
    }

    static void Make_Data_Set()
    {
        Write_Bytes("Expenses.Dat", "");
        Write_Bytes("Receipts.Dat", "");
        Write_Bytes("Accounts.Dat", "03 Advertising\r\n");
        Write_Bytes("Creditor.Dat", "ACME SUPPLY\r\n");
        Write_Bytes("Customer.Dat", "SMITH CO\r\n");
        Write_Bytes("ExpTotal.Dat", std::string(600, '\0'));
        for (int m = 1; m <= 12; ++m) Write_Bytes(Month_File(m), std::string(600, '\0'));
        Write_Bytes("RecTotal.Dat", std::string(78, '\0'));
        std::string idx;
        for (int i = 0; i < 12; ++i) idx += Hex_Bytes("0F 27");
        Write_Bytes("Expenses.Idx", idx);
        Write_Bytes("Receipts.Idx", idx);
    }

    static std::string Month_File(int m) { return std::string("Expnse") + (m < 10 ? "0" : "") + std::to_string(m) + ".Dat"; }

    // Every data file's bytes, to show that nothing was written.
    static std::string All_Files()
    {
        std::string all;
        for (const char* f : {"Expenses.Dat", "Receipts.Dat", "Accounts.Dat", "Creditor.Dat", "Customer.Dat",
                              "ExpTotal.Dat", "RecTotal.Dat", "Expenses.Idx", "Receipts.Idx"})
            all += std::string(f) + ":" + To_Hex(Read_Bytes(f)) + "\n";
        for (int m = 1; m <= 12; ++m) all += Month_File(m) + ":" + To_Hex(Read_Bytes(Month_File(m))) + "\n";
        return all;
    }

    // Beeps of any pitch: runs of tones ended by silence.
    static int Beeps()
    {
        int n = 0;
        bool sounding = false;
        for (const ToneRec& t : Sound_Log) {
            if (t.Hertz != 0 && !sounding) ++n;
            sounding = t.Hertz != 0;
        }
        return n;
    }

    static std::string Total_At(const std::string& file, int rec) { return To_Hex(Read_Bytes(file).substr(rec * 6, 6)); }
    static std::string Money(double v) { return To_Hex(std::string(reinterpret_cast<const char*>(Real48_From_Double(v).B), 6)); }
    static int Index_At(const std::string& file, int rec)
    {
        std::string b = Read_Bytes(file);
        return static_cast<int16_t>(static_cast<uint8_t>(b[rec * 2]) | (static_cast<uint8_t>(b[rec * 2 + 1]) << 8));
    }
};
