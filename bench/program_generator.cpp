#include "program_generator.h"

#include <cstdint>
#include <fstream>

namespace {

// A small deterministic generator, so that every run measures the same program.
struct Random {
    uint32_t state = 12345;
    uint32_t Next(uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % below;
    }
};

const int kRoutines = 8;
const int kVariables = 16;

std::string L(size_t k) { return "QML_LBL" + std::to_string(k); }

void AddBlock(std::vector<std::string>& out, size_t k, size_t blocks, Random& random) {
    const size_t nearForward = k + 1 < blocks ? k + 1 : k;
    const size_t nearBack = k > 3 ? k - 3 : 0;
    const size_t anywhere = random.Next(static_cast<uint32_t>(blocks));
    const std::string var = "V" + std::to_string(k % kVariables);
    out.push_back(L(k));
    out.push_back("    movlw " + std::to_string(random.Next(256)));
    out.push_back("    movwf " + var + ",0");
    out.push_back("NOP;#REQ#_BJUMP 1,STATUS,2," + L(nearForward));
    out.push_back("NOP;#REQ#_CALL QM_ROUTINE" + std::to_string(random.Next(kRoutines)));
    out.push_back("NOP; L#MK source comment " + std::to_string(k));
    out.push_back("    movf " + var + ",w,0");
    out.push_back("NOP;#REQ#_GOTO " + L(nearBack));
    out.push_back("NOP;#REQ#_BJUMP 0," + var + "," + std::to_string(random.Next(8)) + "," + L(anywhere));
    out.push_back("NOP;[BRA#] " + L(nearForward));
    out.push_back("NOP;#REQ#_GOTO " + L(anywhere));
}

}  // namespace

std::vector<std::string> GenerateProgram(size_t lines, const std::string& device, const std::string& deviceDir) {
    std::vector<std::string> out = {" LIST", " processor PIC" + device, " radix DEC", " errorlevel 2"};
    std::ifstream registers(deviceDir + "/P" + device + ".INC");
    for (std::string line; std::getline(registers, line);) out.push_back(line);
    for (int v = 0; v < kVariables; ++v) out.push_back("V" + std::to_string(v) + " equ " + std::to_string(0x20 + v));
    out.push_back("    org 0x00");
    out.push_back("    NOP;#REQ#_GOTO QMCDSTD");
    for (int r = 0; r < kRoutines; ++r) {
        out.push_back("QM_ROUTINE" + std::to_string(r));
        out.push_back("    incf V0,f,0");
        out.push_back("    return 0");
    }
    out.push_back("QMCDSTD");
    const size_t header = out.size();
    const size_t blocks = lines > header ? (lines - header) / 11 + 1 : 1;
    Random random;
    for (size_t k = 0; k < blocks; ++k) AddBlock(out, k, blocks, random);
    out.push_back(" LIST");
    out.push_back("QM#ASMEND");
    out.push_back("    END");
    return out;
}
