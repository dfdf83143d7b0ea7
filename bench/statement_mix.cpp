// The statement mix of the benchmark programs: each row a kind of
// statement, its weight and the lines of one statement of the kind. A kind
// that kvc cannot compile yet has no row (float comparisons, today); when
// it is built, it comes in as one more row. `kvc_bench_program check` compiles
// every row on its own, prints its bytes of code per line, and fails loudly
// on any row that does not compile, so that no row silently drops out of
// the measured programs.
//
// The weights keep the 60,000-line program inside the 128 KB of the device
// (about two bytes of code per line): comments and labels, which cost no
// code, make up some 60 % of the lines. A new row with more code per line
// needs more of them, or bench/run.sh stops at the program memory check.
#include "program_generator.h"

namespace {

std::string Number(uint32_t n) { return std::to_string(n); }

}  // namespace

const std::vector<StatementKind> kStatementMix = {
    {"byte constant", 5, [](ImcWriter& w) { w.Line(w.Byte() + " = " + Number(w.Pick(256))); }},
    {"byte cleared", 6, [](ImcWriter& w) { w.Line(w.Byte() + " = 0"); }},
    {"word constant", 2, [](ImcWriter& w) { w.Line(w.Word() + " = " + Number(w.Pick(65536))); }},
    {"dword constant", 1, [](ImcWriter& w) { w.Line(w.Dword() + " = $" + Number(10000000 + w.Pick(80000000))); }},
    {"float constant", 1, [](ImcWriter& w) { w.Line(w.Float() + " = " + Number(w.Pick(1000)) + ".25"); }},
    {"byte copy", 6, [](ImcWriter& w) { w.Line(w.Byte() + " = " + w.Byte()); }},
    {"word from byte", 1, [](ImcWriter& w) { w.Line(w.Word() + " = " + w.Byte()); }},
    {"word copy", 1, [](ImcWriter& w) { w.Line(w.Word() + " = " + w.Word()); }},
    {"dword from word", 1, [](ImcWriter& w) { w.Line(w.Dword() + " = " + w.Word()); }},
    {"float from byte", 1, [](ImcWriter& w) { w.Line(w.Float() + " = " + w.Byte()); }},
    {"bit constant", 10, [](ImcWriter& w) { w.Line(w.Byte() + "." + Number(w.Pick(8)) + " = " + Number(w.Pick(2))); }},
    {"bit copy", 1, [](ImcWriter& w) { w.Line(w.Byte() + "." + Number(w.Pick(8)) + " = " + w.Byte() + "." + Number(w.Pick(8))); }},
    {"address", 1, [](ImcWriter& w) { w.Line(w.Word() + " = VARPTR(" + w.Byte() + ")"); }},
    {"byte addition", 2, [](ImcWriter& w) { w.Line(w.Byte() + " = " + w.Byte() + " + " + w.Byte()); }},
    {"byte plus constant", 2, [](ImcWriter& w) { w.Line(w.Byte() + " = " + w.Byte() + " + " + Number(1 + w.Pick(9))); }},
    {"word subtraction", 1, [](ImcWriter& w) { w.Line(w.Word() + " = " + w.Word() + " - " + w.Byte()); }},
    {"dword addition", 1, [](ImcWriter& w) { w.Line(w.Dword() + " = " + w.Dword() + " + " + w.Word()); }},
    {"word product", 1, [](ImcWriter& w) { w.Line(w.Word() + " = " + w.Word() + " * " + w.Byte()); }},
    {"byte quotient", 1, [](ImcWriter& w) { w.Line(w.Byte() + " = " + w.Byte() + " / " + Number(2 + w.Pick(20))); }},
    {"shift", 1, [](ImcWriter& w) {
         w.Line(w.Word() + " = " + w.Word() + (w.Pick(2) ? " << " : " >> ") + Number(1 + w.Pick(7)));
     }},
    {"bitwise", 1, [](ImcWriter& w) {
         static const char* const kOperators[] = {" & ", " | ", " ^ "};
         w.Line(w.Byte() + " = " + w.Byte() + kOperators[w.Pick(3)] + Number(w.Pick(256)));
     }},
    {"delay ms", 1, [](ImcWriter& w) { w.Line("DELAYMS " + Number(1 + w.Pick(500))); }},
    {"delay us", 1, [](ImcWriter& w) { w.Line("DELAYUS " + Number(5 + w.Pick(200))); }},
    {"gosub", 6, [](ImcWriter& w) { w.Line("GOSUB " + w.Subroutine()); }},
    {"goto forward", 3, [](ImcWriter& w) {
         const std::string label = w.NewLabel();
         w.Line("GOTO " + label);
         w.Line("TOGGLE " + w.Byte() + "." + Number(w.Pick(8)));
         w.Line(label + ":");
     }},
    {"if forward", 3, [](ImcWriter& w) {
         static const char* const kComparisons[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
         const std::string label = w.NewLabel();
         w.Line("IF " + w.Byte() + kComparisons[w.Pick(6)] + w.Byte() + " THEN " + label);
         w.Line(w.Byte() + " = " + Number(w.Pick(256)));
         w.Line(label + ":");
     }},
    {"if loop", 1, [](ImcWriter& w) {
         const std::string label = w.NewLabel(), counter = w.Word();
         w.Line(label + ":");
         w.Line(counter + " = " + counter + " + 1");
         w.Line("IF " + counter + " < " + Number(100 + w.Pick(1000)) + " THEN " + label);
     }},
    {"counted loop", 3, [](ImcWriter& w) {
         const std::string label = w.NewLabel();
         w.Line(label + ":");
         w.Line("ASM#DECFSZ " + w.Byte() + ",F");
         w.Line("GOTO " + label);
     }},
    {"inline instruction", 6, [](ImcWriter& w) {
         static const char* const kForms[] = {"ASM#INCF ", "ASM#DECF ", "ASM#CLRF ", "ASM#COMF ", "ASM#SWAPF "};
         w.Line(kForms[w.Pick(5)] + w.Byte() + (w.Pick(2) ? ",F" : ",W"));
     }},
    {"inline assembly", 2, [](ImcWriter& w) {
         w.Line("ASM");
         w.Line("  movlw " + Number(w.Pick(256)));
         w.Line("  nop");
         w.Line("ENDASM");
     }},
    {"toggle", 2, [](ImcWriter& w) { w.Line("TOGGLE PORT" + std::string(1, "ABCDE"[w.Pick(5)]) + "." + Number(w.Pick(8))); }},
    {"eeprom data", 1, [](ImcWriter& w) { w.Line("EDATA " + Number(w.Pick(256))); }},
    {"label", 16, [](ImcWriter& w) { w.Line(w.NewLabel() + ":"); }},
    {"comment", 120, [](ImcWriter& w) { w.Line("' the next lines do step " + Number(w.Pick(1000))); }},
};
