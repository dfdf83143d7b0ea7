// Register addresses written out here, for the tests that must not take
// them from the compiler's own tables: the work variables' offsets from
// the first of them (QM_SV0 to QM_SV7 of 4, 2, 4, 4, 2, 4, 4 and 1 bytes,
// each byte named by the byte-name rule), and the 18F4520's special
// function registers as gputils' p18f4520.inc gives them.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

inline const std::map<std::string, uint32_t> kListedWorkVariableOffsets = {
    {"QM_SV0", 0},   {"QM_SV0H", 1},   {"QM_SV0HH", 2},  {"QM_SV0HHH", 3},  {"QM_SV1", 4},
    {"QM_SV1H", 5},  {"QM_SV2", 6},    {"QM_SV2H", 7},   {"QM_SV2HH", 8},   {"QM_SV2HHH", 9},
    {"QM_SV3", 10},  {"QM_SV3H", 11},  {"QM_SV3HH", 12}, {"QM_SV3HHH", 13}, {"QM_SV4", 14},
    {"QM_SV4H", 15}, {"QM_SV5", 16},   {"QM_SV5H", 17},  {"QM_SV5HH", 18},  {"QM_SV5HHH", 19},
    {"QM_SV6", 20},  {"QM_SV6H", 21},  {"QM_SV6HH", 22}, {"QM_SV6HHH", 23}, {"QM_SV7", 24},
};

inline const std::map<std::string, uint32_t> kListed18F4520Registers = {
    {"EECON1", 0xFA6},  {"EECON2", 0xFA7},   {"EEDATA", 0xFA8},  {"EEADR", 0xFA9},   {"STATUS", 0xFD8},
    {"BSR", 0xFE0},     {"FSR1L", 0xFE1},    {"FSR1H", 0xFE2},   {"POSTINC1", 0xFE6}, {"INDF1", 0xFE7},
    {"WREG", 0xFE8},    {"FSR0L", 0xFE9},    {"FSR0H", 0xFEA},   {"POSTINC0", 0xFEE}, {"INDF0", 0xFEF},
    {"PRODL", 0xFF3},   {"PRODH", 0xFF4},    {"TABLAT", 0xFF5},  {"TBLPTRL", 0xFF6},  {"TBLPTRH", 0xFF7},
    {"TBLPTRU", 0xFF8}, {"PCL", 0xFF9},      {"PCLATH", 0xFFA},  {"PCLATU", 0xFFB},
};

// The address of a work-variable byte (the first of them at
// `workVariablesAt`) or of an 18F4520 register; nothing for any other name.
inline std::optional<uint32_t> ListedAddress(const std::string& name, uint32_t workVariablesAt) {
    if (auto w = kListedWorkVariableOffsets.find(name); w != kListedWorkVariableOffsets.end())
        return workVariablesAt + w->second;
    if (auto r = kListed18F4520Registers.find(name); r != kListed18F4520Registers.end()) return r->second;
    return std::nullopt;
}
