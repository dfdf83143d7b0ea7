// The float comparisons: each answers one relation between QM_SV5 (left)
// and QM_SV6 (right) with W = 1 or 0, and changes nothing but W and STATUS.
//
// The bytes order the values by themselves: the sign bit first, then the
// exponent and the mantissa as one unsigned magnitude. Zeros are the one
// exception. Every value whose exponent byte is 0 is zero, whatever its
// other bytes hold: the arithmetic routines make such values (a negative
// zero from x - x, mantissa bits left at the bottom of the range) and read
// them as zero, so any two of them must compare equal, or 0 and -0 would
// differ and 00 00 00 01 would order above 0. Against a value that is not
// zero the bytes are right as they stand, a zero's magnitude being the
// smallest.
#include "library/float_routines.h"
#include "library/routine_lines.h"

#include <string>
#include <utility>
#include <vector>

namespace {

std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& words) {
    for (const auto& [word, by] : words)
        for (size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += by.size())
            text.replace(at, word.size(), by);
    return text;
}

// The equality routines, with `differ` returned at the first byte that
// differs and `same` when the values are equal. Two zeros are equal once
// their exponents are: "cpfseq" leaves the Z flag of the first "movf".
void WriteEqualityRoutine(TextList& out, const std::string& name, const char* differ, const char* same) {
    const std::vector<std::pair<std::string, std::string>> words{
        {"%NAME", name}, {"%DIFFER", differ}, {"%SAME", same}};
    for (const char* text : {
             "%NAME",
             "    movf {QM_SV5},0,0",
             "    cpfseq {QM_SV6},0",
             "    retlw %DIFFER",
             "    bz %NAMEZ",
             "    movf {QM_SV5H},0,0",
             "    cpfseq {QM_SV6H},0",
             "    retlw %DIFFER",
             "    movf {QM_SV5HH},0,0",
             "    cpfseq {QM_SV6HH},0",
             "    retlw %DIFFER",
             "    movf {QM_SV5HHH},0,0",
             "    cpfseq {QM_SV6HHH},0",
             "    retlw %DIFFER",
             "%NAMEZ",
             "    retlw %SAME",
         })
        out.push_back(RoutineLine(Replaced(text, words)));
}

// One step of the magnitude comparison: W = Y byte - X byte decides on a
// borrow (Y below) or a non-zero difference (Y above); equal bytes go on.
// %1 stands for X, %2 for Y, %B for the byte's suffix.
const char* const kByteStep[] = {
    "    movf {%1%B},0,0", "    subwf {%2%B},0,0", "    btfss {STATUS},0,0",
    "    retlw 0",         "    btfss {STATUS},2,0", "    retlw 1",
};

// The ordering routines answer Y >= X or, `strict`, Y > X, where X is the
// operand whose XH byte the sign dispatch loads first: QM_SV6 in the GREAT
// routines, QM_SV5 in the LESS ones (which are the GREAT routines with the
// two operands exchanged).
void WriteOrderingRoutine(TextList& out, const std::string& name, const char* x, const char* y, bool strict) {
    std::vector<std::string> lines = {
        "%NAME",
        // Two zeros are equal. A zero against any other value needs no
        // care: its exponent makes its magnitude the smaller, and the other
        // value's sign decides as it should.
        "    movf {%X},0,0",
        "    iorwf {%Y},0,0",
        "    bz %NAMEZ",
        // Opposite signs decide alone; two negatives compare reversed.
        "    movf {%XH},0,0",
        "    xorwf {%YH},0,0",
        "    btfsc {WREG},7,0",
        "    bra %NAMEO",
        "    btfsc {%XH},7,0",
        "    bra %NAMEN",
    };
    auto magnitudePath = [&](const char* label, const char* first, const char* second) {
        lines.push_back(label);
        for (const char* byte : {"", "H", "HH", "HHH"}) {
            const bool last = std::string(byte) == "HHH";
            // On the last byte, >= needs no test for equality.
            const size_t steps = last && !strict ? 4 : 6;
            for (size_t i = 0; i < steps; ++i)
                lines.push_back(Replaced(kByteStep[i], {{"%1", first}, {"%2", second}, {"%B", byte}}));
        }
        // Here > has found four equal bytes, >= a last byte not below.
        lines.push_back(strict ? "    retlw 0" : "    retlw 1");
    };
    magnitudePath("%NAMEP", "%X", "%Y");
    magnitudePath("%NAMEN", "%Y", "%X");
    // Signs differ: Y is above when it is the positive one.
    for (const char* text : {"%NAMEO", "    btfss {%YH},7,0", "    retlw 1", "    retlw 0", "%NAMEZ"})
        lines.push_back(text);
    lines.push_back(strict ? "    retlw 0" : "    retlw 1");  // two zeros
    const std::vector<std::pair<std::string, std::string>> words{{"%NAME", name}, {"%X", x}, {"%Y", y}};
    for (const std::string& text : lines) out.push_back(RoutineLine(Replaced(text, words)));
}

}  // namespace

void WriteFloatNotEqualComp(TextList& out) { WriteEqualityRoutine(out, "QM_FLOAT_NOTEQUAL_COMP", "1", "0"); }
void WriteFloatEqualComp(TextList& out) { WriteEqualityRoutine(out, "QM_FLOAT_EQUAL_COMP", "0", "1"); }

void WriteFloatGreatEComp(TextList& out) {
    WriteOrderingRoutine(out, "QM_FLOAT_GREAT_E_COMP", "QM_SV6", "QM_SV5", false);
}
void WriteFloatLessEComp(TextList& out) {
    WriteOrderingRoutine(out, "QM_FLOAT_LESS_E_COMP", "QM_SV5", "QM_SV6", false);
}
void WriteFloatGreatComp(TextList& out) { WriteOrderingRoutine(out, "QM_FLOAT_GREAT_COMP", "QM_SV6", "QM_SV5", true); }
void WriteFloatLessComp(TextList& out) { WriteOrderingRoutine(out, "QM_FLOAT_LESS_COMP", "QM_SV5", "QM_SV6", true); }
