// A printout as a PDF: the bytes the line printer would get, laid out as it would print them.
#pragma once
#include <string>

// Letter pages, a new page at each form feed, every line in the PDF's built-in Courier (nothing
// embedded) at one fixed pitch, so the text of each page is the text printed on it. Lines end at
// CR LF (or LF); a lone CR returns to the start of the line, as the print head does. Text after
// the last form feed that holds nothing but line ends makes no page. Returns 0, or the runtime
// error number when the PDF could not be made.
int Pdf_From_Printout(const std::string& bytes, const std::string& title, std::string& pdf);
