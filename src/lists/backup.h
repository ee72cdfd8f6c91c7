// Backing the data files up into a folder (a floppy disk of old, any directory today) and copying
// them back from one.
#pragma once

// Asks for a folder, copies every data file that exists plus "Company.NFO", "Tallix.Cfg" and
// "Tallix.Prn" there, reads each copy back and compares it, and says how many files were copied
// and verified.
void Backup_Data_Files();
// Asks for a folder, shows which files it will replace, asks Y/N and copies them back.
void Restore_Data_Files();
