/*
 * Holds the request flags, all zero at start, and picks the five that outlive a pass.
 */
#include "library/routine_flags.h"

std::array<uint8_t, RoutineCount> LibraryNeeded{};

bool KeptAcrossPasses(Routine routine) {
    switch (routine) {
    case QM_DIV_S_8X8:
    case QM_DIV_S_16X16:
    case QM_DIV_U_32X32:
    case QM_GETA_BIT:
    case QM_SIGN_MULT16x16: return true;
    default: return false;
    }
}
