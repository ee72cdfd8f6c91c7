// The bank statement screen of the Miscellaneous Features Menu: asks for a statement, imports it
// as the command line does (seen lines skipped, matched ones linked, confident ones posted), then
// lists the lines waiting for review with those just matched or posted. Enter on a waiting line
// opens the expense or receipt entry screen filled with its proposal, and saving it posts and
// links it; Del skips the line for good; Esc leaves with the rest kept for next time.
#pragma once

void Import_Bank_Statement();
