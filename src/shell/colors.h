// The colour table: 37 slots, kept in "Tallix.Cfg" in the current directory.
#pragma once
#include <cstdint>

constexpr int Color_Slots = 37;
extern uint8_t Colors[Color_Slots];

void Load_Colors();          // from "Tallix.Cfg" when it exists, else the defaults
void Save_Colors();          // writes the 37 bytes as record 0 of "Tallix.Cfg"
void Default_Colors();       // the defaults (slot 27 keeps its value)
