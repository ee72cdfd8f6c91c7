// Writes the man page and the bash completion from the command table, at build time.
// Usage: make_docs MAN_PAGE COMPLETION DOC_DIR
#include <fstream>
#include <iostream>

#include "cli/docs.h"

namespace {
bool Write(const char* file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (out) return true;
    std::cerr << "make_docs: cannot write " << file << "\n";
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_docs MAN_PAGE COMPLETION DOC_DIR\n";
        return 2;
    }
    return Write(argv[1], Man_Page(argv[3])) && Write(argv[2], Bash_Completion()) ? 0 : 1;
}
