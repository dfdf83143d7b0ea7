// The comparisons with a FLOAT operand. Most bring the left value into
// QM_SV5 and the right one into QM_SV6, an integer or a bit converted on
// the way, and call the routine of the relation, which answers 1 or 0 in
// W. A few compare inline, by the bytes of the format: two float variables
// for (in)equality, a float variable against zero, and a float variable at
// least a constant.
//
// Zero is every value whose exponent byte is 0, whatever its other bytes
// hold: a sum that cancels (-x + x) leaves a zero with the sign bit set,
// and mantissa bits can stay behind a zero exponent. So two floats whose
// exponents are both 0 are equal, however their other bytes differ.
#include "statements/float_comparisons.h"

#include "asmout/bank_rules.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "asmout/placeholders.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "expressions/float_conventions.h"
#include "library/routine_catalogue.h"
#include "statements/compare_script.h"
#include "statements/condition_compiler.h"

#include <cstring>

namespace {

// What decides an inline form: nothing, or the constant's kind.
enum class Constant : uint8_t { Any, Zero, PowerOfTwo, Positive, Negative };

// The inline forms, as scripts (compare_script.h). K is the constant's four
// bytes read as one number, the exponent byte highest (b3) and the lowest
// mantissa byte lowest (b0); the negative row reads K + 1.
struct InlineForm {
    const char* code;
    Constant constant;
    const char* script;
    LocalLabel labelForm = LocalLabel::Long;
};

const InlineForm kInlineForms[] = {
    // Equal exponents, then either both zero or the other three bytes
    // equal.
    {"EFF", Constant::Any,
     "movf R,0 ; subwf L,0 ; [BNZ#] S ; movf L,1 ; BJUMP 1,STATUS,2,T ; {1..2: movf R@,0 ; subwf L@,0 ; [BNZ#] S} ; "
     "movf RHHH,0 ; subwf LHHH,0 ; BJUMP 1,STATUS,2,T ; S: ; RESET",
     LocalLabel::Short},
    // Different exponents, or not zero and another byte different.
    {"NEFF", Constant::Any,
     "movf R,0 ; subwf L,0 ; BJUMP 0,STATUS,2,T ; movf L,1 ; [BZ#] S ; {1..3: movf R@,0 ; subwf L@,0 ; "
     "BJUMP 0,STATUS,2,T} ; S: ; RESET"},
    // Zero against a variable: its exponent byte alone.
    {"ECF", Constant::Zero, "movf R,1 ; BJUMP 1,STATUS,2,T"},
    {"NECF", Constant::Zero, "movf R,1 ; BJUMP 0,STATUS,2,T"},
    // Above zero: not zero, and the sign clear.
    {"GFC", Constant::Zero, "movf L,1 ; [BZ#] S ; BJUMP 0,LH,7,T ; S: ; RESET"},
    // At least zero: zero, or the sign clear.
    {"GEFC", Constant::Zero, "movf L,1 ; BJUMP 1,STATUS,2,T ; BJUMP 0,LH,7,T"},
    // At least a positive constant: a positive variable whose bytes, as one
    // number with the exponent highest, are not below the constant's (the
    // format orders positive values like those numbers).
    {"GEFC", Constant::Positive,
     "btfsc LH,7 ; [BRA#] S ; movlw b0 ; subwf LHHH,0 ; movlw b1 ; subwfb LHH,0 ; movlw b2 ; subwfb LH,0 ; "
     "movlw b3 ; subwfb L,0 ; BJUMP 1,STATUS,0,T ; S: ; RESET"},
    // At least a negative constant: any positive variable, and a negative
    // one whose magnitude is at most the constant's: its bytes less the
    // constant's plus one borrow.
    {"GEFC", Constant::Negative,
     "BJUMP 0,LH,7,T ; movlw b0 ; subwf LHHH,0 ; movlw b1 ; subwfb LHH,0 ; movlw b2 ; subwfb LH,0 ; movlw b3 ; "
     "subwfb L,0 ; BJUMP 0,STATUS,0,T"},
};

struct RoutineForm {
    const char* relation;
    Routine routine;
    void (*need)();
    uint8_t jumpSense;  // the Z flag after "sublw 1" that jumps
};

const RoutineForm kRoutineForms[] = {
    {"E", QM_FLOAT_EQUAL_COMP, NeedFloatEqualComp, 1},
    {"NE", QM_FLOAT_EQUAL_COMP, NeedFloatEqualComp, 0},
    {"GE", QM_FLOAT_GREAT_E_COMP, NeedFloatGreatEComp, 1},
    {"G", QM_FLOAT_GREAT_COMP, NeedFloatGreatComp, 1},
};

// A constant's four bytes as one number, the exponent byte highest.
int64_t BytePattern(const std::string& text) {
    FloatLiteralBytes(text);
    int64_t pattern = 0;
    for (const int32_t byte : Literal.FloatConstBytes) pattern = pattern << 8 | (byte & 0xFF);
    return pattern;
}

Constant KindOf(int64_t pattern) {
    if ((pattern >> 24) == 0) return Constant::Zero;
    if (pattern & 0x800000) return Constant::Negative;
    return (pattern & 0xFFFFFF) == 0 ? Constant::PowerOfTwo : Constant::Positive;
}

// A float variable at least 2^n: positive, and its exponent byte at least
// the constant's.
void AtLeastPowerOfTwo(const CompareOperands& ops, int64_t pattern) {
    const std::string skip = NewCompareLabel(false);
    BitJump(1, ByteName(ops.left, 1), 7, skip);
    CondJump("LECB", {std::to_string(pattern >> 24), 0, ops.left, 0, ops.label});
    EmitLine(skip);
    ResetBank();
}

// An operand into QM_SV5 or QM_SV6 as a float. A 32-bit variable is
// unsigned: 4294967295 compares as 4294967295.0, not as -1.0.
void LoadOperand(const OperationOperand& operand, char letter, bool intoSV6) {
    if (letter == 'D') return intoSV6 ? U32ToFloatSV6(operand.text) : U32ToFloatSV5(operand.text);
    (intoSV6 ? LoadFloatOperandSV6 : LoadFloatOperandSV5)(operand, letter);
}

// Both values into the accumulators, an integer or bit first, since its
// conversion passes through QM_SV5; then the routine, whose 1 in W sets Z
// after "sublw 1".
void CompareByRoutine(const std::string& relation, char left, char right, const CompareOperands& ops) {
    const RoutineForm* form = nullptr;
    for (const RoutineForm& f : kRoutineForms)
        if (relation == f.relation) form = &f;
    if (!form) {
        ReportError(1, "Unknown Comparison");
        return;
    }
    form->need();
    const OperationOperand l{ops.left, ops.leftBit}, r{ops.right, ops.rightBit};
    if (std::strchr("BTWD", right)) {
        LoadOperand(r, right, true);
        LoadOperand(l, left, false);
    } else {
        LoadOperand(l, left, false);
        LoadOperand(r, right, true);
    }
    CallRoutine(RoutineName(form->routine));
    AsmSublw("1");
    BitJump(form->jumpSense, "STATUS", 2, ops.label);
}

}  // namespace

void CompileFloatComparison(const std::string& code, const CompareOperands& operands) {
    const std::string relation = code.substr(0, code.size() - 2);
    const char left = code[code.size() - 2], right = code.back();
    int64_t pattern = 0;
    if (left == 'C' || right == 'C') {
        const uint32_t errorsBefore = Driver.ErrorCount;
        pattern = BytePattern(left == 'C' ? operands.left : operands.right);
        if (Driver.ErrorCount != errorsBefore) return;
    }
    const Constant kind = left == 'C' || right == 'C' ? KindOf(pattern) : Constant::Any;
    for (const InlineForm& form : kInlineForms) {
        if (code != form.code || kind != form.constant) continue;
        const int64_t K = kind == Constant::Negative ? pattern + 1 : pattern;
        RunCompareScript(form.script, operands, {K, 1, form.labelForm});
        return;
    }
    if (code == "GEFC" && kind == Constant::PowerOfTwo) return AtLeastPowerOfTwo(operands, pattern);
    CompareByRoutine(relation, left, right, operands);
}
