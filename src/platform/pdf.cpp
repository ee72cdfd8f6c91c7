// The printout's pages made a PDF with libharu.
#include "platform/pdf.h"

#include <algorithm>
#include <vector>

#include <hpdf.h>

#include "platform/cp437.h"
#include "platform/host.h"

namespace {
constexpr double Page_Width = 612, Page_Height = 792;   // letter, in points
constexpr double Top_Margin = 24;
constexpr double Margin_Columns = 5;                    // left and right, in characters of the pitch
constexpr double Courier_Advance = 0.6;                 // every Courier glyph is 600/1000 em wide
constexpr double Largest_Size = 12;
constexpr size_t Least_Columns = 80, Least_Lines = 66;  // a page of the line printer

using Page = std::vector<std::string>;

// A code page 437 byte in the font's WinAnsi encoding: Latin-1 letters as they are, anything else
// as its plain stand-in.
char Win_Ansi(uint8_t ch)
{
    if (ch < 0x80) return static_cast<char>(ch);
    char32_t u = Cp437_To_Unicode(ch);
    if (u >= 0xA0 && u <= 0xFF) return static_cast<char>(u);
    return Cp437_Ascii(ch);
}

// The printer's bytes cut into pages of lines, each line as the head leaves it on the paper.
std::vector<Page> Pages_Of(const std::string& bytes)
{
    std::vector<Page> pages(1);
    std::string line;
    size_t col = 0;
    bool open_line = false;   // the current line holds something, or was begun by a line end
    auto put = [&](char c) {
        if (line.size() <= col) line.resize(col + 1, ' ');
        line[col++] = c;
        open_line = true;
    };
    auto end_line = [&] {
        pages.back().push_back(line);
        line.clear();
        col = 0;
        open_line = false;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t ch = static_cast<uint8_t>(bytes[i]);
        if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;   // the LF ends it
        if (ch == '\n') {
            end_line();
        } else if (ch == '\r') {
            col = 0;
        } else if (ch == '\f') {
            if (open_line || !line.empty()) end_line();
            pages.emplace_back();
        } else if (ch == '\t') {
            do put(' ');
            while (col % 8 != 0);
        } else if (ch < 0x20 || ch == 0x7F) {
            put(' ');
        } else {
            put(Win_Ansi(ch));
        }
    }
    if (open_line || !line.empty()) end_line();
    // What follows the last form feed is a page only when it prints something.
    if (pages.size() > 1) {
        const Page& last = pages.back();
        bool blank = std::all_of(last.begin(), last.end(),
                                 [](const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; });
        if (blank) pages.pop_back();
    }
    return pages;
}

struct Pdf_Error {
    bool Failed = false;
};

void Note_Error(HPDF_STATUS, HPDF_STATUS, void* user_data) { static_cast<Pdf_Error*>(user_data)->Failed = true; }

// Frees the document on every way out.
struct Pdf_Doc {
    HPDF_Doc Doc;
    explicit Pdf_Doc(Pdf_Error& error) : Doc(HPDF_New(Note_Error, &error)) {}
    ~Pdf_Doc()
    {
        if (Doc) HPDF_Free(Doc);
    }
    Pdf_Doc(const Pdf_Doc&) = delete;
    Pdf_Doc& operator=(const Pdf_Doc&) = delete;
};
}  // namespace

int Pdf_From_Printout(const std::string& bytes, const std::string& title, std::string& pdf)
{
    std::vector<Page> pages = Pages_Of(bytes);
    size_t columns = Least_Columns, lines = Least_Lines;
    for (const Page& page : pages) {
        lines = std::max(lines, page.size());
        for (const std::string& line : page) columns = std::max(columns, line.size());
    }
    // One size for the whole printout, so every page keeps the printer's pitch.
    double size = std::min({Largest_Size,
                            Page_Width / (Courier_Advance * (static_cast<double>(columns) + 2 * Margin_Columns)),
                            (Page_Height - 2 * Top_Margin) / static_cast<double>(lines)});
    double advance = Courier_Advance * size;
    // A whole number of columns, so the text's columns keep their places from the page's edge.
    double left = Margin_Columns * advance;

    Pdf_Error error;
    Pdf_Doc doc(error);
    if (!doc.Doc) return Runtime_Code::Out_Of_Memory;
    HPDF_SetCompressionMode(doc.Doc, HPDF_COMP_ALL);
    std::string shown_title;
    for (char c : title) shown_title += Win_Ansi(static_cast<uint8_t>(c));
    HPDF_SetInfoAttr(doc.Doc, HPDF_INFO_TITLE, shown_title.c_str());
    HPDF_SetInfoAttr(doc.Doc, HPDF_INFO_CREATOR, "Ledgerly");
    HPDF_Font font = HPDF_GetFont(doc.Doc, "Courier", "WinAnsiEncoding");
    for (const Page& lines_of_page : pages) {
        HPDF_Page page = HPDF_AddPage(doc.Doc);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(size));
        double baseline = Page_Height - Top_Margin - size * 0.8;
        for (const std::string& line : lines_of_page) {
            // Each word at its own column: text extraction then finds every gap as wide as printed.
            size_t first = line.find_first_not_of(' ');
            while (first != std::string::npos) {
                size_t end = line.find(' ', first);
                std::string word = line.substr(first, end == std::string::npos ? std::string::npos : end - first);
                HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left + advance * static_cast<double>(first)),
                                  static_cast<HPDF_REAL>(baseline), word.c_str());
                first = end == std::string::npos ? end : line.find_first_not_of(' ', end);
            }
            baseline -= size;
        }
        HPDF_Page_EndText(page);
    }
    if (error.Failed || HPDF_SaveToStream(doc.Doc) != HPDF_OK) return Runtime_Code::Out_Of_Memory;
    HPDF_ResetStream(doc.Doc);
    pdf.clear();
    pdf.resize(HPDF_GetStreamSize(doc.Doc));
    HPDF_UINT32 got = static_cast<HPDF_UINT32>(pdf.size());
    if (HPDF_ReadFromStream(doc.Doc, reinterpret_cast<HPDF_BYTE*>(pdf.data()), &got) != HPDF_OK &&
        got != pdf.size())
        return Runtime_Code::Out_Of_Memory;
    pdf.resize(got);
    return error.Failed ? Runtime_Code::Out_Of_Memory : 0;
}
