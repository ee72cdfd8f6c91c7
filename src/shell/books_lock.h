// One copy of the program on one set of books: the data directory stays locked while the program
// works in it, and the leftovers of a run that was ended (a sort's work file, unfinished new copies
// of the data files) are cleared once the lock is held.
// Owns the lock on the data directory.
#pragma once

// Takes the lock on DataDir (again when DataDir has changed). When another copy holds it, says
// which process that is on standard error and ends the program (exit code 1) before anything is
// written. A data directory not there yet is locked once it exists.
void Hold_Books_Lock();
void Release_Books_Lock();
// Mends a change of DataDir's books that a stop interrupted (the change log's heal), once for each
// data directory the program takes: what was mended is shown in a message box until a key.
void Heal_Books_Once();
// Removes "SOWRK.$$$", the "<file>.new$" of every data file, the colour table and the company
// information, and the "<file>.cpy$" a restore leaves in the data directory, that no running copy
// holds open.
void Clear_Leftovers();
