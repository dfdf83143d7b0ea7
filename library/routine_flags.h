// The runtime routines that generated code can request, in the order the
// library writes them, and the flag byte of each (LibraryNeeded).
#pragma once
#include <array>
#include <cstdint>

enum Routine : uint8_t {
    QM_INDTOBIT,
    QM_CTOIND,
    QM_GETA_BIT,
    QMDLYMS,
    QMDLYUS,
    QM_DIV_U_32X32,
    QM_DIV_S_8X8,
    QM_DIV_S_16X16,
    QM_SDVD32x32,
    QM_DVD16x16,
    QM_SIGN_MULT16x16,
    QM_MULT32x32,
    QM_MULT16x16,
    QM_SHFT_LEFT32,
    QM_SHFT_RGHT32,
    QM_SHFT_LEFT,
    QM_SHFT_RGHT,
    QM_LOAD_MEMSTR,
    QM_PGMRAM_CMP,
    QM_PGMPGM_CMP,
    QM_FLOAT_NOTEQUAL_COMP,
    QM_FLOAT_EQUAL_COMP,
    QM_FLOAT_GREAT_E_COMP,
    QM_FLOAT_LESS_E_COMP,
    QM_FLOAT_GREAT_COMP,
    QM_FLOAT_LESS_COMP,
    QM_FLOAT_SUBTRACTION,
    QM_FLOAT_ADDITION,
    QM_FLOAT_DIVIDE,
    QM_FLOAT_MULTIPLY,
    QM_FLOAT_U32,
    QM_FLOAT_SIGN_32,
    QM_U33_FLOAT,
    QM_U32_FLOAT,
    QM_S8_FLOAT,
    QM_S16_FLOAT,
    QM_U8_FLOAT,
    QM_U16_FLOAT,
    QM_INT32_FLOAT,
    RoutineCount
};

extern std::array<uint8_t, RoutineCount> LibraryNeeded;

// Flags that a pass-3 request carries into pass 4: the per-pass reset
// leaves them alone.
bool KeptAcrossPasses(Routine routine);
