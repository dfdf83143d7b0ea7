// The IF statement: its own small scanner over the current line reads the
// left operand, the relation and the right operand, and the label after
// THEN; the condition code made of the relation and the operands' type
// letters chooses the comparison generator.
#include "statements/condition_compiler.h"

#include "asmout/asm_state.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "library/routine_flags.h"
#include "statements/comparisons.h"
#include "statements/line_reader.h"
#include "statements/statement_state.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

ConditionState& Cond = Stmt.Cond;

// Type letters by operand type; other types (a label) have none.
const std::pair<uint8_t, const char*> kTypeLetters[] = {
    {TypeByte, "B"}, {TypeWord, "W"}, {TypeDword, "D"}, {TypeFloat, "F"},
    {TypeBit, "T"},  {TypeIntConst, "C"}, {TypeFloatConst, "C"},
};

void ReportConditionError(const std::string& message) {
    ReportErrorAtLine(1, message, Cond.CondLineNumber - 1);
}

// The scanner: CondLook is the character just read; LinePos stands one past
// it. Past the end of the line it reads NUL, which ends every loop.
void CondGetChar() { Cond.CondLook = Line.At(Line.LinePos++); }

void CondSkipWhite() {
    while (Cond.CondLook == ' ' || Cond.CondLook == '\t') CondGetChar();
}

void CondGetName() {
    if (!IsNameStart(Cond.CondLook)) {
        // A string literal: the quote is no relation character either.
        ReportConditionError("Variable Expected");
        Cond.CondToken = "\"";
        return;
    }
    Cond.CondToken.clear();
    while (IsNameChar(Cond.CondLook) || Cond.CondLook == '.' || Cond.CondLook == '#') {
        Cond.CondToken += Cond.CondLook;
        CondGetChar();
    }
}

void CondGetNum() {
    Cond.CondSign = ' ';
    Cond.CondToken.clear();
    while (IsNameChar(Cond.CondLook) || Cond.CondLook == '-' || Cond.CondLook == '.' ||
           ExponentSignFollows(Cond.CondToken, Cond.CondLook, Line.At(Line.LinePos))) {
        Cond.CondToken += Cond.CondLook;
        CondGetChar();
    }
    if (!Cond.CondToken.empty() && Cond.CondToken[0] == '-') Cond.CondSign = '-';
}

void CondGetOp() {
    Cond.CondToken = std::string(1, Cond.CondLook);
    CondGetChar();
}

void CondGetToken() {
    CondSkipWhite();
    const char c = Cond.CondLook;
    if (IsNameStart(c) || c == '"') CondGetName();
    else if (IsNumberStart(c) || c == '-' || c == '.') CondGetNum();
    else CondGetOp();
}

// The position after the token just read.
uint32_t AfterToken() { return Line.LinePos - 1; }

// A relation compares the operands as they are: the resolver drops a sign
// in front of a name, so `XF > -XF` would be compiled as `XF > XF`. Only a
// number carries its sign (or complement) into the comparison; a sign in
// front of a name is refused.
void RefuseSignedName(const std::string& written) {
    if (written.size() < 2 || (written[0] != '-' && written[0] != '~') || !IsNameStart(written[1])) return;
    ReportConditionError("Only a number can be negated or complemented in a condition: " + written);
}

// The operand at LinePos into the next slot; then the scan goes on to the
// token behind it.
void ReadCondOperand() {
    const int slot = Cond.CondOperandIndex - 1;
    const bool literal = PeekChar() == '"';
    GetDottedName();
    const std::string written = literal ? "" : Line.TokenText;
    if (written.empty()) {
        // A literal the relation's reading has refused already says no more.
        if (!StatementHasFailed()) ReportConditionError("Variable Expected");
    } else {
        ResolveOperand(1, written);
        RefuseSignedName(written);
        for (const auto& [type, letter] : kTypeLetters)
            if (CurrentOperand.OperandType == type) Cond.CondTypeLetter[slot] = letter;
    }
    Cond.CondOperandText[slot] = written;
    ++Cond.CondOperandIndex;
    CondGetChar();
    CondGetToken();
}

// The relation from CondToken on. `end` is left after its last character;
// the token read after the relation is the right operand's first.
std::string ReadRelation(uint32_t& end) {
    auto next = [] {
        CondGetToken();
        return Cond.CondToken;
    };
    auto take = [&end] { end = AfterToken(); };
    end = AfterToken();
    const char first = Cond.CondToken.empty() ? '\0' : Cond.CondToken[0];
    const std::string second = next();
    switch (first) {
    case '=':
        if (second == "=") take(), next();
        return "E";
    case '<':
        if (second == ">") {
            take();
            if (next() == "=") take(), next();
            return "NE";
        }
        if (second == "=") {
            take(), next();
            return "LE";
        }
        return "L";
    case '!':
        if (second == "=") take(), next();
        return "NE";
    default:  // `>`, and any other token is taken as one
        if (second == "=") {
            take(), next();
            return "GE";
        }
        return "G";
    }
}

// An integer constant as a comparison reads it: the number written, not
// its 32-bit pattern, which the resolver gives as a signed number (so that
// 3000000000 would be -1294967296). Without a minus sign the constant is
// the pattern's unsigned value; with one, the negative number of the
// magnitude written.
std::string ConstantValueText(const std::string& written, const std::string& pattern) {
    const auto bits = static_cast<uint32_t>(std::strtoll(pattern.c_str(), nullptr, 10));
    const bool negative = !written.empty() && written[0] == '-' && bits != 0;
    return std::to_string(negative ? int64_t{bits} - (int64_t{1} << 32) : int64_t{bits});
}

// A complemented constant against a BYTE or a WORD is taken in that
// width, as an assignment takes it in the target's: `IF XB = ~250` asks
// for 5, not for 4294967045, which no byte holds.
std::string ComplementInWidth(const std::string& written, const std::string& value, const std::string& otherLetter) {
    const std::string trimmed = Trim(written);
    if (trimmed.empty() || trimmed[0] != '~') return value;
    const uint64_t mask = otherLetter == "B" ? 0xFF : otherLetter == "W" ? 0xFFFF : 0;
    if (mask == 0) return value;
    return std::to_string(static_cast<uint64_t>(std::strtoll(value.c_str(), nullptr, 10)) & mask);
}

// The operand of a slot resolved: its text and its bit number.
std::pair<std::string, uint8_t> ResolvedOperand(int slot) {
    const std::string& written = Cond.CondOperandText[slot];
    ResolveOperand(0, written);
    std::string text = CurrentOperand.OperandText;
    if (CurrentOperand.OperandType == TypeIntConst)
        text = ComplementInWidth(written, ConstantValueText(written, text), Cond.CondTypeLetter[1 - slot]);
    return {text, static_cast<uint8_t>(CurrentOperand.OperandAttr & 0xFF)};
}

void EmitCondition(const std::string& code, const std::string& label) {
    const auto [leftText, leftBit] = ResolvedOperand(0);
    const auto [rightText, rightBit] = ResolvedOperand(1);
    DispatchCondition(code, leftText, leftBit, rightText, rightBit, label);
}

// The relations a condition may use start with one of these.
bool IsRelationStart(char c) { return c == '=' || c == '<' || c == '>' || c == '!'; }

// Text the condition does not take, between its operands and THEN, would
// be dropped unseen (`IF X = Y + 1` compiled as `IF X = Y`): it is refused.
void RefuseTextAfter(const std::string& read, uint32_t at) {
    ReportConditionError("Unexpected text after IF " + read + ": " + LineTextBetween(at, Line.LineLen));
}

// Reads the condition, which ends where the line's reading is limited, into
// ConditionCode; a statement that reported an error on the way is not
// compiled further.
void ParseRelation(const std::string& label, uint32_t leftStart, uint32_t errorsBefore) {
    Line.LinePos = leftStart;
    ReadCondOperand();
    if (Driver.ErrorCount != errorsBefore) return;
    const uint32_t relationAt = AfterToken() - static_cast<uint32_t>(Cond.CondToken.size());
    if (relationAt >= Line.LineLen) return ReportConditionError("Relation missing after IF " + Cond.CondOperandText[0]);
    if (!IsRelationStart(Cond.CondToken[0])) return RefuseTextAfter(Cond.CondOperandText[0], relationAt);
    uint32_t end;
    Cond.CondOperator = ReadRelation(end);
    Line.LinePos = end;
    ReadCondOperand();
    if (Driver.ErrorCount != errorsBefore) return;
    if (const uint32_t rest = AfterToken() - static_cast<uint32_t>(Cond.CondToken.size()); rest < Line.LineLen)
        return RefuseTextAfter(LineTextBetween(leftStart, TrimmedEnd(leftStart, rest)), rest);
    Cond.CondOperandIndex = 1;
    Cond.ConditionCode = Cond.CondOperator + Cond.CondTypeLetter[0] + Cond.CondTypeLetter[1];
    EmitCondition(Cond.ConditionCode, label);
}

// Where the word THEN stands in the statement, blanks or TABs around it;
// 0 when it does not.
uint32_t FindThen(uint32_t from) {
    const std::string_view text(Line.LineText.data(), Line.LineLen);
    for (size_t at = text.find("THEN", from); at != std::string_view::npos; at = text.find("THEN", at + 1)) {
        const bool before = at > from && IsSpaceOrTab(text[at - 1]);
        const bool after = at + 4 == text.size() || IsSpaceOrTab(text[at + 4]);
        if (before && after) return static_cast<uint32_t>(at);
    }
    return 0;
}

}  // namespace

// The statement is `IF left relation right THEN label`, and nothing more:
// its reading is limited to the condition while the condition is read.
void CompileIfCondition(int32_t lineNumber) {
    const uint32_t errorsBefore = Driver.ErrorCount;
    // The condition state starts afresh with every IF: a type letter kept
    // from the previous statement would give an operand without a letter of
    // its own (a label) that statement's type.
    Cond = ConditionState();
    Cond.CondLineNumber = lineNumber;
    Cond.CondOperandText[0] = Cond.CondOperandText[1] = " ";

    const uint32_t leftStart = Line.LinePos;
    const uint32_t statementEnd = Line.LineLen;
    const uint32_t then = FindThen(leftStart);
    if (then == 0) return ReportConditionError("THEN Missing");
    Line.LinePos = then + 4;
    GetName();
    const std::string label = Line.TokenText;
    if (label.empty()) return ReportConditionError("Label Missing");
    if (PeekChar() != 0)
        return ReportConditionError("Unexpected text after THEN " + label + ": " +
                                    LineTextBetween(Line.LinePos, Line.LineLen));
    if (!IsJumpTarget("THEN", label)) return;
    LimitReadingTo(TrimmedEnd(leftStart, then));
    ParseRelation(label, leftStart, errorsBefore);
    LimitReadingTo(statementEnd);
    Line.LinePos = statementEnd;
}

void CompileIf() { CompileIfCondition(Line.LineNumber + 1); }

void DispatchCondition(const std::string& code, const std::string& leftText, uint8_t leftBit,
                       const std::string& rightText, uint8_t rightBit, const std::string& label) {
    CompareOperands ops{leftText, leftBit, rightText, rightBit, label};
    // A negated constant name keeps its sign against a FLOAT: the resolver
    // gives a name no sign, while a negative number carries its own.
    const std::string& left = Cond.CondTypeLetter[0];
    const std::string& right = Cond.CondTypeLetter[1];
    if (Cond.CondSign == '-') {
        if (left == "C" && right == "F" && ops.left.rfind('-', 0) != 0) ops.left = "-" + ops.left;
        if (right == "C" && left == "F" && ops.right.rfind('-', 0) != 0) ops.right = "-" + ops.right;
    }
    Cond.CondOperandIndex = 1;
    Cond.CondOperandText[0] = Cond.CondOperandText[1] = " ";
    CondJump(code, ops);
}

std::string NewCompareLabel(bool shortForm) {
    ++Asm.CompareLabelCounter;
    return (shortForm ? "QMCPLB" : "QMCPLBL") + std::to_string(Asm.CompareLabelCounter);
}

void NeedFloatEqualComp() { LibraryNeeded[QM_FLOAT_EQUAL_COMP] = 1; }
void NeedFloatGreatEComp() { LibraryNeeded[QM_FLOAT_GREAT_E_COMP] = 1; }
void NeedFloatGreatComp() { LibraryNeeded[QM_FLOAT_GREAT_COMP] = 1; }
