// imc_pack: writes a plain text file as the scrambled container that the
// front end hands the compiler (a test and example tool).
#include "driver/input.h"

#include <cstdio>
#include <fstream>
#include <iterator>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: imc_pack <plain text file> <container file>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "imc_pack: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << MakeImcContainer(text);
    if (!out) {
        std::fprintf(stderr, "imc_pack: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
