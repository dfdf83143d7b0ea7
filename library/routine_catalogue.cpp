/*
 * Keeps one row per runtime routine and derives from the rows which routine texts enter the
 * library and in what order. RoutinesToWrite walks the table once, reading and extending the
 * LibraryNeeded flags, and WriteRoutineSection then runs the body of each routine in the resulting
 * list. A row names the routine, its further entry labels, up to two routines it forces, its
 * lead-in and its body. Lookups use the Routine value as index, so each row must stand at the
 * position of its own value.
 */
#include "library/routine_catalogue.h"

#include "driver/unsupported.h"
#include "library/bit_index_routines.h"
#include "library/delay_routines.h"
#include "library/float_routines.h"
#include "library/multiplication_routines.h"
#include "library/pgm_string_routines.h"
#include "library/shift_routines.h"
#include "library/signed_division_routines.h"
#include "library/unsigned_division_routines.h"

namespace {

// RoutineCount lies one past the last index of the table, so it cannot be mistaken for a row; test
// for it before using a value as an index.
constexpr Routine kNone = RoutineCount;
// Both slots are spelled out, here and in the rows: a slot left out would be set to 0, which reads
// as a routine and not as none.
constexpr std::array<Routine, 2> kNoForce{kNone, kNone};

}  // namespace

// Every entry has its body; a new entry may stand with kBodyNotBuilt until
// its body is written, and a program that needs it then fails to compile.
const std::array<CatalogueEntry, RoutineCount> RoutineCatalogue{{
    {QM_INDTOBIT, "QM_INDTOBIT", "QM_BITTOMSK,QM_CONVTABLE", kNoForce, kNone, WriteIndToBit},
    {QM_CTOIND, "QM_CTOIND", "", kNoForce, kNone, WriteCToInd},
    {QM_GETA_BIT, "QM_GETA_BIT", "", kNoForce, kNone, WriteGetABit},
    {QMDLYMS, "QMDLYMS", "QMDLYMS16", {QMDLYUS, kNone}, kNone, WriteDelayMs},
    {QMDLYUS, "QMDLYUS", "QMDLYUS16", kNoForce, kNone, WriteDelayUs},
    {QM_DIV_U_32X32, "QM_DIV_U_32X32", "", kNoForce, kNone, WriteDivU32x32},
    {QM_DIV_S_8X8, "QM_DIV_S_8X8", "", kNoForce, kNone, WriteDivS8x8},
    {QM_DIV_S_16X16, "QM_DIV_S_16X16", "", kNoForce, kNone, WriteDivS16x16},
    {QM_SDVD32x32, "QM_SDVD32x32", "", kNoForce, kNone, WriteSdvd32x32},
    {QM_DVD16x16, "QM_DVD16x16", "", kNoForce, kNone, WriteDvd16x16},
    {QM_SIGN_MULT16x16, "QM_SIGN_MULT16x16", "QM_SIGN_MULT_NUM_16x16", kNoForce, kNone, WriteSignMult16x16},
    {QM_MULT32x32, "QM_MULT32x32", "", kNoForce, QM_SIGN_MULT16x16, WriteMult32x32},
    {QM_MULT16x16, "QM_MULT16x16", "", kNoForce, kNone, WriteMult16x16},
    {QM_SHFT_LEFT32, "QM_SHFT_LEFT32", "", kNoForce, kNone, WriteShiftLeft32},
    {QM_SHFT_RGHT32, "QM_SHFT_RGHT32", "", kNoForce, kNone, WriteShiftRight32},
    {QM_SHFT_LEFT, "QM_SHFT_LEFT", "", kNoForce, kNone, WriteShiftLeft},
    {QM_SHFT_RGHT, "QM_SHFT_RGHT", "", kNoForce, kNone, WriteShiftRight},
    {QM_LOAD_MEMSTR, "QM_LOAD_MEMSTR", "QM_LOAD_MEMSTRL", kNoForce, kNone, WriteLoadMemStr},
    {QM_PGMRAM_CMP, "QM_PGMRAM_CMP", "QM_PGMRAM_CMPL", kNoForce, kNone, WritePgmRamCmp},
    {QM_PGMPGM_CMP, "QM_PGMPGM_CMP", "QM_PGMPGM_CMPL", kNoForce, kNone, WritePgmPgmCmp},
    {QM_FLOAT_NOTEQUAL_COMP, "QM_FLOAT_NOTEQUAL_COMP", "", kNoForce, kNone, WriteFloatNotEqualComp},
    {QM_FLOAT_EQUAL_COMP, "QM_FLOAT_EQUAL_COMP", "", kNoForce, kNone, WriteFloatEqualComp},
    {QM_FLOAT_GREAT_E_COMP, "QM_FLOAT_GREAT_E_COMP", "", kNoForce, kNone, WriteFloatGreatEComp},
    {QM_FLOAT_LESS_E_COMP, "QM_FLOAT_LESS_E_COMP", "", kNoForce, kNone, WriteFloatLessEComp},
    {QM_FLOAT_GREAT_COMP, "QM_FLOAT_GREAT_COMP", "", kNoForce, kNone, WriteFloatGreatComp},
    {QM_FLOAT_LESS_COMP, "QM_FLOAT_LESS_COMP", "", kNoForce, kNone, WriteFloatLessComp},
    {QM_FLOAT_SUBTRACTION, "QM_FLOAT_SUBTRACTION", "", {QM_FLOAT_ADDITION, kNone}, kNone, WriteFloatSubtraction},
    {QM_FLOAT_ADDITION, "QM_FLOAT_ADDITION", "", kNoForce, kNone, WriteFloatAddition},
    {QM_FLOAT_DIVIDE, "QM_FLOAT_DIVIDE", "", kNoForce, kNone, WriteFloatDivide},
    {QM_FLOAT_MULTIPLY, "QM_FLOAT_MULTIPLY", "", kNoForce, kNone, WriteFloatMultiply},
    {QM_FLOAT_U32, "QM_FLOAT_U32", "", {QM_FLOAT_SIGN_32, kNone}, kNone, WriteFloatU32},
    {QM_FLOAT_SIGN_32, "QM_FLOAT_SIGN_32", "", kNoForce, kNone, WriteFloatSign32},
    {QM_U33_FLOAT, "QM_U33_FLOAT", "QM_S33_FLOAT", {QM_U32_FLOAT, QM_INT32_FLOAT}, kNone, WriteU33Float},
    {QM_U32_FLOAT, "QM_U32_FLOAT", "", {QM_INT32_FLOAT, kNone}, kNone, WriteU32Float},
    {QM_S8_FLOAT, "QM_S8_FLOAT", "", {QM_INT32_FLOAT, kNone}, kNone, WriteS8Float},
    {QM_S16_FLOAT, "QM_S16_FLOAT", "", {QM_INT32_FLOAT, kNone}, kNone, WriteS16Float},
    {QM_U8_FLOAT, "QM_U8_FLOAT", "", {QM_INT32_FLOAT, QM_U16_FLOAT}, kNone, WriteU8Float},
    {QM_U16_FLOAT, "QM_U16_FLOAT", "", {QM_INT32_FLOAT, kNone}, kNone, WriteU16Float},
    {QM_INT32_FLOAT, "QM_INT32_FLOAT", "QM_INT32_FLOAT_INTERNAL", kNoForce, kNone, WriteInt32Float},
}};

// Valid for values below RoutineCount only; the index is not checked.
const char* RoutineName(Routine routine) { return RoutineCatalogue[routine].name; }

// The default source of bodies for WriteLibraryFile. The result may be kBodyNotBuilt, so compare
// before calling it.
RoutineBody CatalogueBody(Routine routine) { return RoutineCatalogue[routine].body; }

namespace {

// A lead-in routine is written only in front of the entry it falls into.
bool IsLeadIn(Routine routine) {
    // The leadIn fields themselves are searched, so a new lead-in needs no second list. Do not ask
    // about kNone: most rows carry it as their leadIn, and the answer would be true.
    for (const CatalogueEntry& entry : RoutineCatalogue)
        if (entry.leadIn == routine) return true;
    return false;
}

}  // namespace

// Returns the needed routines in table order and leaves the flags of forced routines set, so a
// second call gives the same list.
std::vector<Routine> RoutinesToWrite() {
    std::vector<Routine> order;
    // One pass is enough because every forced routine has its row below the one that forces it; a
    // row placed above would be passed before its flag is set. With only QM_U8_FLOAT flagged, the
    // pass sets QM_INT32_FLOAT and QM_U16_FLOAT and returns QM_U8_FLOAT, QM_U16_FLOAT,
    // QM_INT32_FLOAT.
    for (const CatalogueEntry& entry : RoutineCatalogue) {
        // A lead-in is passed over here even when flagged, or it would be listed twice, once away
        // from the routine it runs into.
        if (IsLeadIn(entry.routine) || !LibraryNeeded[entry.routine]) continue;
        for (Routine forced : entry.forces)
            if (forced != kNone) LibraryNeeded[forced] = 1;
        // The lead-in goes directly before its follower, with nothing between them. Its flag
        // counts only when the follower is flagged too: QM_SIGN_MULT16x16 appears only along with
        // QM_MULT32x32.
        if (entry.leadIn != kNone && LibraryNeeded[entry.leadIn]) order.push_back(entry.leadIn);
        order.push_back(entry.routine);
    }
    return order;
}

void WriteRoutineSection(TextList& out, RoutineBody (*bodyOf)(Routine)) {
    // The list is complete before the first body runs, so a flag that changes while bodies are
    // written no longer alters the selection.
    for (Routine routine : RoutinesToWrite()) {
        // Only the text comes from bodyOf; selection, order and the name in the message still come
        // from the catalogue.
        RoutineBody body = bodyOf(routine);
        if (body != kBodyNotBuilt) body(out);
        else ReportUnsupported(std::string("runtime routine ") + RoutineName(routine));
    }
}
