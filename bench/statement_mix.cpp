// The statement mix of the benchmark programs: each row a kind of
// statement, its weight and the lines of one statement of the kind. A kind
// that kvc cannot compile yet has no row; when it is built, it comes in as
// one more row (arithmetic, IF conditions, delays, strings). `kvc_bench_program
// check` compiles every row on its own and fails loudly on any that does
// not compile, so a row never silently drops out of the measured programs.
//
// The weights keep a 60,000-line program inside the 128 KB of the device:
// about two bytes of code per line, as real programs with their comments,
// labels and declarations have.
#include "program_generator.h"

namespace {

std::string Number(uint32_t n) { return std::to_string(n); }

}  // namespace

const std::vector<StatementKind> kStatementMix = {
    {"byte constant", 6, [](ImcWriter& w) { w.Line(w.Byte() + " = " + Number(w.Pick(256))); }},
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
    {"gosub", 6, [](ImcWriter& w) { w.Line("GOSUB " + w.Subroutine()); }},
    {"goto forward", 3, [](ImcWriter& w) {
         const std::string label = w.NewLabel();
         w.Line("GOTO " + label);
         w.Line("TOGGLE " + w.Byte() + "." + Number(w.Pick(8)));
         w.Line(label + ":");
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
    {"toggle", 3, [](ImcWriter& w) { w.Line("TOGGLE PORT" + std::string(1, "ABCDE"[w.Pick(5)]) + "." + Number(w.Pick(8))); }},
    {"eeprom data", 1, [](ImcWriter& w) { w.Line("EDATA " + Number(w.Pick(256))); }},
    {"label", 8, [](ImcWriter& w) { w.Line(w.NewLabel() + ":"); }},
    {"comment", 52, [](ImcWriter& w) { w.Line("' the next lines do step " + Number(w.Pick(1000))); }},
};
