#include "statements/assignment.h"

#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/parser.h"
#include "expressions/term_counter.h"
#include "expressions/unary_generators.h"
#include "statements/address_loaders.h"
#include "statements/statement_compiler.h"
#include "statements/statement_state.h"
#include "platform/text_list.h"

#include <charconv>
#include <cmath>

namespace {

const int32_t kVarptrCode = 285;

// One side of the assignment: its assembler text and, for a bit, its bit.
struct Place {
    std::string text;
    uint8_t bit = 0;
};

using Mover = void (*)(const Place& source, const Place& target);

// The target kinds, as the columns of the tables below.
enum TargetColumn { IntoByte, IntoWord, IntoDword, IntoBitColumn, IntoFloat, kTargetColumns };

int ColumnOf(uint8_t targetType) {
    switch (targetType) {
    case TypeByte: return IntoByte;
    case TypeWord: return IntoWord;
    case TypeDword: return IntoDword;
    case TypeBit: return IntoBitColumn;
    case TypeFloat: return IntoFloat;
    default: return -1;
    }
}

// The work variable through which a complemented integer reaches a FLOAT.
constexpr char kSV0[] = "QM_SV0";

// Adapters from each routine's own argument order.
template <void (*F)(const std::string&, const std::string&)>
void Plain(const Place& s, const Place& t) {
    F(s.text, t.text);
}

template <void (*F)(const std::string&, const std::string&, uint8_t)>
void IntoBit(const Place& s, const Place& t) {
    F(s.text, t.text, t.bit);
}

template <void (*F)(const std::string&, uint8_t, const std::string&)>
void FromBit(const Place& s, const Place& t) {
    F(s.text, s.bit, t.text);
}

void BitToBit(const Place& s, const Place& t) { MoveBitToBit(s.text, s.bit, t.text, t.bit); }

template <UnaryGenerator* G>
void Unary(const Place& s, const Place& t) {
    G(s.text, s.bit, t.text, t.bit);
}

// An integer result made in a work variable, then converted into the FLOAT.
template <UnaryGenerator* G, const char* Work, void (*Convert)(const std::string&, const std::string&)>
void Through(const Place& s, const Place& t) {
    G(s.text, s.bit, Work, 0);
    Convert(Work, t.text);
}

template <uint8_t TargetType>
void NegatedFloatInto(const Place& s, const Place& t) {
    NegFloatToInt(s.text, t.text, TargetType);
}

// A literal's text with its sign turned round.
std::string Negated(const std::string& text) { return text.starts_with('-') ? text.substr(1) : "-" + text; }

template <Mover M>
void SignFlipped(const Place& s, const Place& t) {
    M({Negated(s.text), s.bit}, t);
}

// ~K of an integer constant, read as an unsigned 32-bit number (not -K-1).
void ComplementedConstToFloat(const Place& s, const Place& t) {
    MoveFloatConst32(std::to_string(~ParseNumber(s.text)), t.text);
}

void LabelToFloat(const Place& s, const Place& t) {
    EmitLoadRegPair(s.text, kSV0);
    Move16ToFloat(kSV0, t.text);
}

// A label's address is known only once the assembler has placed it: the
// bits the target keeps of it are noted for the check that it fits them,
// as a constant must fit its target. (A DWORD's loader notes its own.)
template <Mover M, int Bits>
void LabelInto(const Place& s, const Place& t) {
    NoteLabelTakenIn(s.text, Bits);
    M(s, t);
}

void CannotComplementFloat(const Place&, const Place&) { ReportErrorCode(74); }

// A program address has no sign to turn: the prefix would be lost.
void NoPrefixOnLabel(const Place& s, const Place&) {
    ReportError(1, "The address of " + s.text + " cannot be negated or complemented");
}

// The code of one source kind, by prefix and target column.
struct SourceRow {
    uint8_t sourceType;
    Mover plain[kTargetColumns];
    Mover negate[kTargetColumns];
    Mover complement[kTargetColumns];
};

// Columns: BYTE, WORD, DWORD, bit, FLOAT target.
const SourceRow kSourceRows[] = {
    {TypeByte,
     {Plain<Move8>, Plain<Move8To16>, Plain<Move8To32>, IntoBit<Move8ToBit>, Plain<Move8ToFloat>},
     {Unary<Neg_BB>, Unary<Neg_BW>, Unary<Neg_BD>, Unary<Neg_BT>, Unary<Neg_BF>},
     {Unary<Compl_BB>, Unary<Compl_BW>, Unary<Compl_BD>, Unary<Compl_BT>, Through<Compl_BB, kSV0, Move8ToFloat>}},
    {TypeWord,
     {Plain<Move16To8>, Plain<Move16>, Plain<Move16To32>, IntoBit<Move16ToBit>, Plain<Move16ToFloat>},
     {Unary<Neg_WB>, Unary<Neg_WW>, Unary<Neg_WD>, Unary<Neg_WT>, Unary<Neg_WF>},
     {Unary<Compl_WB>, Unary<Compl_WW>, Unary<Compl_WD>, Unary<Compl_WT>, Through<Compl_WW, kSV0, Move16ToFloat>}},
    {TypeDword,
     {Plain<Move32To8>, Plain<Move32To16>, Plain<Move32>, IntoBit<Move32ToBit>, Plain<Move32ToFloat>},
     {Unary<Neg_DB>, Unary<Neg_DW>, Unary<Neg_DD>, Unary<Neg_DT>, Unary<Neg_DF>},
     {Unary<Compl_DB>, Unary<Compl_DW>, Unary<Compl_DD>, Unary<Compl_DT>, Through<Compl_DD, kSV0, Move32ToFloat>}},
    {TypeBit,
     {FromBit<MoveBitTo8>, FromBit<MoveBitTo16>, FromBit<MoveBitTo32>, BitToBit, FromBit<MoveBitToFloat>},
     {Unary<Neg_TB>, Unary<Neg_TW>, Unary<Neg_TD>, Unary<Neg_TT>, Unary<Neg_TF>},
     {Unary<Compl_TB>, Unary<Compl_TW>, Unary<Compl_TD>, Unary<Compl_TT>, Through<Compl_TB, kSV0, Move8ToFloat>}},
    {TypeIntConst,
     {Plain<MoveConst8>, Plain<MoveConst16>, Plain<MoveConst32>, IntoBit<MoveConstToBit>, Plain<MoveFloatConst32>},
     {Unary<Neg_CB>, Unary<Neg_CW>, Unary<Neg_CD>, Unary<Neg_CT>, SignFlipped<Plain<MoveFloatConst32>>},
     {Unary<Compl_CB>, Unary<Compl_CW>, Unary<Compl_CD>, Unary<Compl_CT>, ComplementedConstToFloat}},
    {TypeFloatConst,
     {Plain<MoveRealConst8>, Plain<MoveRealConst16>, Plain<MoveRealConst32>, IntoBit<MoveRealConstToBit>,
      Plain<MoveFloatConst32>},
     {SignFlipped<Plain<MoveRealConst8>>, SignFlipped<Plain<MoveRealConst16>>, SignFlipped<Plain<MoveRealConst32>>,
      SignFlipped<IntoBit<MoveRealConstToBit>>, SignFlipped<Plain<MoveFloatConst32>>},
     {CannotComplementFloat, CannotComplementFloat, CannotComplementFloat, CannotComplementFloat,
      CannotComplementFloat}},
    {TypeFloat,
     {Plain<MoveFloatTo8>, Plain<MoveFloatTo16>, Plain<MoveFloatTo32>, IntoBit<MoveFloatToBit>, Plain<MoveFloat>},
     {NegatedFloatInto<TypeByte>, NegatedFloatInto<TypeWord>, NegatedFloatInto<TypeDword>,
      IntoBit<NegFloatToBit>, Plain<NegFloat>},
     {CannotComplementFloat, CannotComplementFloat, CannotComplementFloat, CannotComplementFloat,
      CannotComplementFloat}},
    {TypeLabel,
     {LabelInto<Plain<EmitLoadByteExpr>, 8>, LabelInto<Plain<EmitLoadRegPair>, 16>, Plain<EmitLoadLongExpr>,
      LabelInto<IntoBit<EmitLoadBitExpr>, 8>, LabelInto<LabelToFloat, 16>},
     {NoPrefixOnLabel, NoPrefixOnLabel, NoPrefixOnLabel, NoPrefixOnLabel, NoPrefixOnLabel},
     {NoPrefixOnLabel, NoPrefixOnLabel, NoPrefixOnLabel, NoPrefixOnLabel, NoPrefixOnLabel}},
};

const SourceRow* RowOf(uint8_t sourceType) {
    for (const SourceRow& row : kSourceRows)
        if (row.sourceType == sourceType) return &row;
    return nullptr;
}

// The values an integer target can take: signed or unsigned at its width.
// A bit takes what a byte takes (bit 0 of its value).
struct TargetRange {
    const char* name;
    double low, high;
};

const TargetRange kTargetRanges[] = {
    {"BYTE", -128, 255},
    {"WORD", -32768, 65535},
    {"DWORD", -2147483648.0, 4294967295.0},
    {"bit", -128, 255},
};

// A constant that does not fit its target would be cut silently.
bool FitsTarget(double value, int column, const std::string& shown) {
    if (column == IntoFloat) return true;
    const TargetRange& range = kTargetRanges[column];
    if (value >= range.low && value <= range.high) return true;
    ReportError(1, "Constant " + shown + " out of range for the " + range.name + " " + Stmt.StatementKeyword);
    return false;
}

// The number an integer literal stands for as written: without a minus
// sign its unsigned value (3000000000 and $FFFFFFFF stay positive), with
// one a negative value.
std::string WrittenNumber(const std::string& operandText) {
    const uint32_t value = ParseNumber(operandText);
    if (Line.TokenText.starts_with('-')) return std::to_string(static_cast<int32_t>(value));
    return std::to_string(value);
}

// The value that must fit the target: the number written, or the real
// truncated, negated by a '-'. A complement is taken in the target's
// width (LATB = ~$F0 gives 15), so there the constant itself must fit.
double ConstantValue(uint8_t sourceType, const std::string& written, char prefix) {
    double value = 0;
    const char* start = written.c_str() + (written.starts_with('-') ? 1 : 0);
    std::from_chars(start, written.c_str() + written.size(), value);
    if (written.starts_with('-')) value = -value;
    if (sourceType == TypeFloatConst) value = std::trunc(value);
    return prefix == '-' ? -value : value;
}

void CompileSingleOperand(char prefix, uint8_t targetType, const Place& target) {
    const int column = ColumnOf(targetType);
    if (column < 0) {
        // A label that a variable's name hides is reported at the label.
        if (!LabelNamesVariable(Stmt.StatementKeyword))
            ReportError(1, "Cannot assign a value to " + Stmt.StatementKeyword);
        return;
    }
    const uint8_t sourceType = CurrentOperand.OperandType;
    const SourceRow* row = RowOf(sourceType);
    if (!row) {
        // A source that could not be read has said why.
        if (!StatementHasFailed()) ReportError(1, "Cannot assign " + Line.TokenText + " to " + Stmt.StatementKeyword);
        return;
    }
    Place source{CurrentOperand.OperandText, static_cast<uint8_t>(CurrentOperand.OperandAttr & 0xFF)};
    const bool constant = sourceType == TypeIntConst || sourceType == TypeFloatConst;
    if (constant && !(sourceType == TypeFloatConst && prefix == '~')) {
        const std::string written = sourceType == TypeIntConst ? WrittenNumber(source.text) : source.text;
        const std::string shown = (prefix ? std::string(1, prefix) : "") + Line.TokenText;
        if (!FitsTarget(ConstantValue(sourceType, written, prefix), column, shown)) return;
        if (column == IntoFloat) source.text = written;
    }
    const Mover* movers = prefix == '-' ? row->negate : prefix == '~' ? row->complement : row->plain;
    movers[column](source, target);
}

// The RAM address of the operand of VARPTR, as a constant, into the target.
void CompileVarptr(uint8_t targetType, const Place& target) {
    const uint8_t savedType = CurrentOperand.OperandType;
    const bool bracket = AcceptOpenBracket();
    GetDottedName();
    if (Line.TokenText.empty()) {
        ReportErrorCode(15);
        CurrentOperand.OperandType = savedType;
        return;
    }
    // Read before anything can report and abandon the rest of the line.
    const bool closed = !bracket || AcceptCloseBracket();
    ResolveOperand(1, Line.TokenText);
    const std::string operand = CurrentOperand.OperandText;
    const uint32_t address = AddressOf(operand);
    const std::string text = std::to_string(address);
    const int column = ColumnOf(targetType);
    if (targetType == TypeString) {
        ReportError(1, "VARPTR cannot be assigned to a string");
    } else if (column < 0) {
        ReportError(1, "Cannot assign a value to " + Stmt.StatementKeyword);
    } else if (FitsTarget(address, column, "VARPTR(" + Line.TokenText + ") = " + text)) {
        const int fsr = targetType == TypeWord ? FsrNumberAt(AddressOf(target.text)) : -1;
        if (fsr >= 0) AsmLfsr(std::to_string(fsr), operand);
        else if (targetType == TypeByte) MoveConst8(text, target.text);
        else if (targetType == TypeWord) MoveConst16(text, target.text);
        else if (targetType == TypeDword) MoveConst32(text, target.text);
        else if (targetType == TypeBit) MoveConstToBit(text, target.text, target.bit);
        else MoveFloatConst32(text, target.text);
    }
    if (!closed) ReportError(1, "parentheses missing");
    CurrentOperand.OperandType = savedType;
}

// A keyword on the right of `=`: only VARPTR has a value.
bool CompileKeywordOperand(const std::string& word, uint8_t targetType, const Place& target) {
    const uint8_t savedType = CurrentOperand.OperandType;
    const bool isVarptr = KeywordCode(word) == kVarptrCode;
    if (isVarptr) {
        GetName();
        CompileVarptr(targetType, target);
    } else {
        ReportError(1, word + " has no value to assign");
    }
    CurrentOperand.OperandType = savedType;
    PeekChar();
    return isVarptr;
}

// The operands read, the statement must end (`Y = X MOD 3` is refused). A
// statement that has reported an error is already abandoned.
void EndAfterOperands(uint32_t errorsBefore) {
    if (Driver.ErrorCount == errorsBefore) ExpectStatementEnd("the operand");
}

}  // namespace

void CompileAssignment() {
    // The source's resolve overwrites CurrentOperand: the target is kept.
    ResolveOperand(1, Stmt.StatementKeyword);
    const uint8_t targetType = CurrentOperand.OperandType;
    const Place target{CurrentOperand.OperandText, static_cast<uint8_t>(CurrentOperand.OperandAttr & 0xFF)};
    // A target that could not be read has said why: the rest of the line
    // is abandoned, not reported as a missing '='.
    if (StatementHasFailed()) return;
    if (PeekChar() != '=') {
        ReportError(1, "'=' missing");
        return;
    }
    ++Line.LinePos;
    char prefix = 0;
    const uint32_t prefixAt = Line.LinePos;
    if (const char c = PeekChar(); c == '-' || c == '~') {
        prefix = c;
        ++Line.LinePos;
    }

    PeekName();
    if (KeywordCode(Line.TokenText) >= 0) {
        // A prefix, or anything after VARPTR's operand, would be dropped unseen.
        if (prefix) {
            ReportError(1, Line.TokenText + " cannot be negated or complemented");
            return;
        }
        if (CompileKeywordOperand(Line.TokenText, targetType, target) && !IsStatementEnd(PeekChar()))
            ReportError(1, "VARPTR must stand alone on the right of '='");
        return;
    }

    const bool quoted = PeekChar() == '"';
    // An error met while counting ends the statement: compiling on would
    // report the same operand a second time.
    const uint32_t errorsBefore = Driver.ErrorCount;
    const int32_t terms = CountExpressionTerms();
    if (Driver.ErrorCount != errorsBefore) return;
    if (terms > 1) {
        if (prefix) Line.LinePos = prefixAt;  // the expression compiler reads the prefix itself
        CompileExpression(targetType, target.text, target.bit);
        EndAfterOperands(errorsBefore);
        return;
    }
    // The term counter marks a literal of two or more characters as a string.
    const bool isString = quoted && CurrentOperand.OperandType == TypeString;

    GetDottedName();
    if (isString) {
        ReportError(1, "Cannot assign a string to " + Stmt.StatementKeyword);
        return;
    }
    ResolveOperand(1, Line.TokenText);
    if (Line.TokenText.empty()) {
        ReportErrorCode(15);
        return;
    }
    CompileSingleOperand(prefix, targetType, target);
    EndAfterOperands(errorsBefore);
}
