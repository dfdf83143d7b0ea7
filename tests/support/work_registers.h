// The work registers that kvc's statements and runtime routines may write
// besides W, STATUS, BSR and the program's variables, as docs/interrupts.md lists
// them for the authors of interrupt handlers: the registers with their
// sizes, and the names of their bytes, low byte first.
#pragma once
#include <span>
#include <string>
#include <vector>

struct WorkRegister {
    const char* name;
    int bytes;
};

inline std::span<const WorkRegister> WorkRegisters() {
    static const WorkRegister registers[] = {
        {"QM_SV0", 4}, {"QM_SV1", 2}, {"QM_SV2", 4}, {"QM_SV3", 4}, {"QM_SV4", 2}, {"QM_SV5", 4},
        {"QM_SV6", 4}, {"QM_SV7", 1}, {"PRODL", 1},  {"PRODH", 1},  {"FSR0", 2},   {"FSR1", 2},
        {"FSR2", 2},   {"TBLPTR", 3}, {"TABLAT", 1}, {"EECON1", 1}, {"PCLATH", 1}, {"PCLATU", 1},
    };
    return registers;
}

// QM_SV0: QM_SV0, QM_SV0H, QM_SV0HH, QM_SV0HHH; FSR0: FSR0L, FSR0H; TBLPTR:
// TBLPTRL, TBLPTRH, TBLPTRU; a one-byte register: its name.
inline std::vector<std::string> ByteNamesOf(const WorkRegister& r) {
    const std::string name = r.name;
    if (r.bytes == 1) return {name};
    std::vector<std::string> names;
    const bool pointer = name.rfind("FSR", 0) == 0 || name == "TBLPTR";
    for (int k = 0; k < r.bytes; ++k) names.push_back(name + (pointer ? std::string(1, "LHU"[k]) : std::string(k, 'H')));
    return names;
}
