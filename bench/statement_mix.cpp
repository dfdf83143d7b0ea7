// The statement mixes of the benchmark programs: each row a kind of
// statement, its weight and the lines of one statement of the kind. Every
// kind of statement and opcode family that kvc compiles has a row; a new
// one comes in as one more row. `kvc_bench_program check` compiles
// every row on its own, prints its bytes of code per line, and fails loudly
// on any row that does not compile, so that no row silently drops out of
// the measured programs.
//
// The weights keep the 60,000-line program inside the 128 KB of the device
// (about two bytes of code per line): comments and labels, which cost no
// code, make up some 75 % of the lines, as float and signed arithmetic take
// 20 to 50 bytes a statement. A new row with more code per line needs more
// of them, or bench/run.sh stops at the program memory check.
#include "program_generator.h"

#include <stdexcept>

namespace {

// The digits are always decimal, which matters where a row puts them after another sign. The dword
// constant row writes "$" before a number of eight digits, so that 10000000 is read there as the
// hexadecimal $10000000.
std::string Number(uint32_t n) { return std::to_string(n); }

}  // namespace

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// StatementKind; whatever a row needs must come from the writer. A weight counts statements, not
// lines, and is relative to the sum of the table, 547 here: comments are 430 of 547 statements,
// about 79 %, but a smaller share of the lines, since other rows write up to six lines each.
// Changing one weight shifts the share of every row.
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
         // The count runs from 1 to 7, so a shift by nothing is never written.
         w.Line(w.Word() + " = " + w.Word() + (w.Pick(2) ? " << " : " >> ") + Number(1 + w.Pick(7)));
     }},
    {"bitwise", 1, [](ImcWriter& w) {
         // The bound of the draw below must equal the number of operators here: a larger one would
         // read past the array, a smaller one would leave the last operator out.
         static const char* const kOperators[] = {" & ", " | ", " ^ "};
         w.Line(w.Byte() + " = " + w.Byte() + kOperators[w.Pick(3)] + Number(w.Pick(256)));
     }},
    // Floats: arithmetic, operators into a float, conversions both ways,
    // comparisons.
    {"float sum", 1, [](ImcWriter& w) {
         w.Line(w.Float() + " = " + w.Float() + (w.Pick(2) ? " + " : " - ") + w.Float());
     }},
    {"float with constant", 1, [](ImcWriter& w) {
         static const char* const kOperators[] = {" + ", " - ", " * ", " / "};
         // The constant runs from 1.5 to 99.5, so the division never gets a constant zero as its
         // divisor.
         w.Line(w.Float() + " = " + w.Float() + kOperators[w.Pick(4)] + Number(1 + w.Pick(99)) + ".5");
     }},
    {"float product", 1, [](ImcWriter& w) { w.Line(w.Float() + " = " + w.Float() + " * " + w.Float()); }},
    {"float quotient", 1, [](ImcWriter& w) { w.Line(w.Float() + " = " + w.Float() + " / " + w.Float()); }},
    {"float from dword", 1, [](ImcWriter& w) { w.Line(w.Float() + " = " + w.Dword()); }},
    {"integer from float", 1, [](ImcWriter& w) {
         // Drawn once and kept, because the nested choice below tests it twice; a fresh draw in
         // each test would skew the three widths.
         const uint32_t width = w.Pick(3);
         w.Line((width == 0 ? w.Byte() : width == 1 ? w.Word() : w.Dword()) + " = " + w.Float());
     }},
    {"float operator", 1, [](ImcWriter& w) {
         // The two shifts must stay last: the right operand below is chosen by the index, 4 and 5
         // being the shifts.
         static const char* const kOperators[] = {" // ", " & ", " | ", " ^ ", " << ", " >> "};
         const uint32_t op = w.Pick(6);
         // Shifts take a constant count from 1 to 7, the other operators a byte or a word
         // variable. With op 5 and a draw of 2 the statement ends in " >> 3".
         const std::string right = op >= 4 ? Number(1 + w.Pick(7)) : w.Pick(2) ? w.Byte() : w.Word();
         w.Line(w.Float() + " = " + w.Word() + kOperators[op] + right);
     }},
    {"negation", 1, [](ImcWriter& w) {
         // The default takes the last number of the draw, here 3, so a new case needs a higher
         // bound as well, or it is never chosen. The other switches of the table work the same
         // way.
         switch (w.Pick(4)) {
         case 0: w.Line(w.Float() + " = -" + w.Float()); break;
         case 1: w.Line(w.Word() + " = -" + w.Word()); break;
         case 2: w.Line(w.Dword() + " = -" + w.Dword()); break;
         default: w.Line(w.Byte() + " = ~" + w.Byte()); break;
         }
     }},
    {"if float", 1, [](ImcWriter& w) {
         static const char* const kComparisons[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
         // The name is kept because the jump and the label line must agree; a second call would
         // give a fresh label and leave the jump without its target.
         const std::string label = w.NewLabel();
         const std::string right = w.Pick(2) ? w.Float() : Number(w.Pick(1000)) + ".5";
         // The jump goes forward over the single assignment that follows, so both outcomes of the
         // comparison meet again at the label.
         w.Line("IF " + w.Float() + kComparisons[w.Pick(6)] + right + " THEN " + label);
         w.Line(w.Float() + " = " + w.Float());
         w.Line(label + ":");
     }},
    // Signed arithmetic, comparisons and conversions, as the front end
    // writes them for signed variables.
    {"signed sum", 1, [](ImcWriter& w) {
         // The digits in each opcode give the widths of its operands in order, CV standing where
         // the constant goes: 16CV_16 takes a word, a constant and a word. The variables drawn
         // must match them.
         switch (w.Pick(4)) {
         case 0: w.Line("ADD#SIGNED_1616_16 " + w.Word() + ", " + w.Word() + ", " + w.Word()); break;
         case 1: w.Line("SUB#SIGNED_0808_08 " + w.Byte() + ", " + w.Byte() + ", " + w.Byte()); break;
         case 2: w.Line("ADD#SIGNED_16CV_16 " + w.Word() + ", " + Number(w.Pick(200)) + ", " + w.Word()); break;
         default: w.Line("SUB#SIGNED_3232_32 " + w.Dword() + ", " + w.Dword() + ", " + w.Dword()); break;
         }
     }},
    {"signed product", 1, [](ImcWriter& w) {
         if (w.Pick(2)) w.Line("MULT#SIGNED_1616_16 " + w.Word() + ", " + w.Word() + ", " + w.Word());
         else w.Line("MULT#SIGNED_08CV_16 " + w.Byte() + ", " + Number(3 + w.Pick(100)) + ", " + w.Word());
     }},
    {"signed quotient", 1, [](ImcWriter& w) {
         switch (w.Pick(3)) {
         // Starting at 3 keeps the constant divisor away from 0, and from 1 and 2 as well.
         case 0: w.Line("DIV#SIGNED_16CV_16 " + w.Word() + ", " + Number(3 + w.Pick(100)) + ", " + w.Word()); break;
         case 1: w.Line("MOD#SIGNED_0808_08 " + w.Byte() + ", " + w.Byte() + ", " + w.Byte()); break;
         default: w.Line("DIV#SIGNED_3232_32 " + w.Dword() + ", " + w.Dword() + ", " + w.Dword()); break;
         }
     }},
    {"signed comparison", 1, [](ImcWriter& w) {
         static const char* const kRelations[] = {"LESS", "LESSE", "GTR", "GTRE"};
         // Only the front of the opcode is built here; the cases below add the operand widths and
         // the space, so that LESS becomes "LESS#SIGNED_1616 ".
         const std::string label = w.NewLabel(), relation = std::string(kRelations[w.Pick(4)]) + "#SIGNED_";
         switch (w.Pick(3)) {
         case 0: w.Line(relation + "1616 " + w.Word() + ", " + w.Word() + ", " + label); break;
         // The constant stops at 127, the largest value of a signed byte.
         case 1: w.Line(relation + "08CV " + w.Byte() + ", " + Number(w.Pick(128)) + ", " + label); break;
         default: w.Line(relation + "3232 " + w.Dword() + ", " + w.Dword() + ", " + label); break;
         }
         w.Line(w.Byte() + " = " + Number(w.Pick(256)));
         w.Line(label + ":");
     }},
    {"signed conversion", 1, [](ImcWriter& w) {
         // The source comes first and the target second, so the float changes sides between the
         // two directions; the digits give the width of the integer.
         switch (w.Pick(4)) {
         case 0: w.Line("SIGNEDTOREAL_16 " + w.Word() + ", " + w.Float()); break;
         case 1: w.Line("SIGNEDTOREAL_08 " + w.Byte() + ", " + w.Float()); break;
         case 2: w.Line("REALTOSIGNED_16 " + w.Float() + ", " + w.Word()); break;
         default: w.Line("REALTOSIGNED_32 " + w.Float() + ", " + w.Dword()); break;
         }
     }},
    // Arrays and memory through the pointers.
    {"array write", 1, [](ImcWriter& w) {
         // Kept in a variable because the lines below build up one address in it and then load it;
         // each call of Word may name another variable.
         const std::string pointer = w.Word();
         w.Line(pointer + " = VARPTR(" + w.RamString() + ")");
         w.Line(pointer + " = " + pointer + " + " + w.Byte());
         // The write goes through FSR0 and the read in the next row through FSR1. The move that
         // follows names no address, so the pointer has to be loaded before it.
         w.Line("LOAD#ADDR FSR0L, " + pointer);
         w.Line("MOVE#RI_0808 " + w.Byte());
     }},
    {"array read", 1, [](ImcWriter& w) {
         const std::string pointer = w.Word();
         w.Line(pointer + " = VARPTR(" + w.RamString() + ")");
         // The offset is a constant from 0 to 31, where the array write adds a byte variable, so
         // the two rows cover both ways of indexing.
         w.Line(pointer + " = " + pointer + " + " + Number(w.Pick(32)));
         w.Line("LOAD#ADDR FSR1L, " + pointer);
         if (w.Pick(2)) w.Line("MOVE#IR_0808 " + w.Byte());
         else w.Line("MOVE#IR_1616 " + w.Word());
     }},
    {"block clear", 1, [](ImcWriter& w) {
         // The clear names only a byte count, so it depends on the address loaded here.
         w.Line("LOAD#EA 0, " + w.RamString());
         w.Line("CLEAR#VAR_C08 32");
     }},
    {"block copy", 1, [](ImcWriter& w) {
         w.Line("LOAD#EA 1, " + w.RamString());
         w.Line("LOAD#EA 0, " + w.RamString());
         // The count runs from 1 to 32, never 0; both addresses come from the two loads above.
         w.Line("MOVE#II_C08 " + Number(1 + w.Pick(32)));
     }},
    {"record fill", 1, [](ImcWriter& w) {
         // One load serves the three moves below, none of which names an address, so nothing that
         // changes the pointer may come between them.
         w.Line("LOAD#EA 0, " + w.RamString());
         w.Line("MOVE#CI_1616 " + Number(w.Pick(65536)));
         w.Line("MOVE#RI_3232 " + w.Dword());
         w.Line("MOVE#RI_0816 " + w.Byte());
     }},
    {"sign extension", 1, [](ImcWriter& w) {
         // The first two digits are the width of the source and the last two that of the target:
         // 0832 takes a byte into a dword.
         switch (w.Pick(3)) {
         case 0: w.Line("SIGN#EXTEND_0816 " + w.Byte() + ", " + w.Word()); break;
         case 1: w.Line("SIGN#EXTEND_0832 " + w.Byte() + ", " + w.Dword()); break;
         default: w.Line("SIGN#EXTEND_1632 " + w.Word() + ", " + w.Dword()); break;
         }
     }},
    {"bit through pointer", 1, [](ImcWriter& w) {
         const std::string pointer = w.Word();
         // Pointing at a declared byte variable gives the bit statements below a real address to
         // work on.
         w.Line(pointer + " = VARPTR(" + w.Byte() + ")");
         switch (w.Pick(4)) {
         case 0: w.Line("SET#BIT " + pointer + ", " + w.Byte() + ", " + w.Byte()); break;
         case 1:
             // The constant forms take the bit as a mask, not as a number: a draw of 3 gives 1 <<
             // 3 = 8. The forms without a constant take byte variables instead.
             w.Line("SET#BITCONST_C08 " + pointer + ", " + Number(1u << w.Pick(8)) + ", " + Number(w.Pick(2)));
             break;
         case 2: w.Line("GET#BIT " + pointer + ", " + w.Byte() + ", " + w.Byte()); break;
         default: w.Line("GET#BITCONST " + pointer + ", " + Number(1u << w.Pick(8)) + ", " + w.Byte()); break;
         }
     }},
    // Strings in RAM and in program memory, and tables read from program
    // memory.
    {"string assignment", 1, [](ImcWriter& w) {
         w.Line("LOAD#EA 0, " + w.RamString());
         w.Line("CODELOAD#EA " + w.ProgramString());
         // The assignment has no operands, so both addresses must be loaded before it.
         w.Line("ASSIGN#CS");
     }},
    {"string concatenation", 1, [](ImcWriter& w) {
         // Both branches need these two buffers; only the first also loads a string from program
         // memory, while the second names its single byte in the statement itself.
         w.Line("LOAD#EA 0, " + w.RamString());
         w.Line("LOAD#EA 1, " + w.RamString());
         if (w.Pick(2)) {
             w.Line("CODELOAD#EA " + w.ProgramString());
             w.Line("CONCAT#SC");
         } else {
             w.Line("CONCATCHAR#SR " + w.Byte());
         }
     }},
    {"string comparison", 1, [](ImcWriter& w) {
         const std::string label = w.NewLabel();
         w.Line("LOAD#EA 0, " + w.RamString());
         w.Line("CODELOAD#EA " + w.ProgramString());
         w.Line("COMPARE#SSC");
         // The comparison above names no label, so this line acts on its result and must follow it
         // directly.
         w.Line((w.Pick(2) ? "EQUAL#STR " : "NOTEQUAL#STR ") + label);
         w.Line(w.Byte() + " = " + Number(w.Pick(256)));
         w.Line(label + ":");
     }},
    {"table read", 1, [](ImcWriter& w) {
         w.Line("CODE#PTR");
         // The move below names only its target, so the table's address must be loaded first.
         w.Line("CODELOAD#EA " + w.ProgramString());
         if (w.Pick(2)) w.Line("CODEMOVE#IR_0808 " + w.Byte());
         else w.Line("CODEMOVE#IR_1616 " + w.Word());
     }},
    {"delay ms", 1, [](ImcWriter& w) { w.Line("DELAYMS " + Number(1 + w.Pick(500))); }},
    {"delay us", 1, [](ImcWriter& w) { w.Line("DELAYUS " + Number(5 + w.Pick(200))); }},
    {"gosub", 6, [](ImcWriter& w) { w.Line("GOSUB " + w.Subroutine()); }},
    {"goto forward", 3, [](ImcWriter& w) {
         const std::string label = w.NewLabel();
         w.Line("GOTO " + label);
         // The GOTO always jumps over this line, which gives the jump some code to cross.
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
         // The counter is kept so that the line that raises it and the line that tests it use the
         // same word; with two different words the loop might not end.
         const std::string label = w.NewLabel(), counter = w.Word();
         // The label comes before the body, so this IF jumps backward, unlike those of the other
         // IF rows. The limit runs from 100 to 1099.
         w.Line(label + ":");
         w.Line(counter + " = " + counter + " + 1");
         w.Line("IF " + counter + " < " + Number(100 + w.Pick(1000)) + " THEN " + label);
     }},
    {"counted loop", 3, [](ImcWriter& w) {
         const std::string label = w.NewLabel();
         w.Line(label + ":");
         // DECFSZ skips the next instruction when the byte reaches zero, so the GOTO must follow
         // at once. A byte of 1 leaves after one pass; a byte of 0 wraps to 255 first and takes
         // 256 passes.
         w.Line("ASM#DECFSZ " + w.Byte() + ",F");
         w.Line("GOTO " + label);
     }},
    {"inline instruction", 6, [](ImcWriter& w) {
         static const char* const kForms[] = {"ASM#INCF ", "ASM#DECF ", "ASM#CLRF ", "ASM#COMF ", "ASM#SWAPF "};
         // Being a std::string, the form is compared by its text below, not by its pointer. The
         // trailing space is part of that text, so the comparison must include it.
         const std::string form = kForms[w.Pick(5)];
         const std::string byte = w.Byte();
         // Drawn for CLRF too, so that every form takes the same number of draws from the
         // generator.
         const bool intoF = w.Pick(2);
         // CLRF has no destination: a second operand there is the access bank's.
         w.Line(form + byte + (form == "ASM#CLRF " ? "" : intoF ? ",F" : ",W"));
     }},
    {"inline assembly", 2, [](ImcWriter& w) {
         w.Line("ASM");
         // The indent keeps the instruction out of the first column, where MPASM expects a label.
         w.Line("  movlw " + Number(w.Pick(256)));
         w.Line("  nop");
         w.Line("ENDASM");
     }},
    {"toggle", 2, [](ImcWriter& w) { w.Line("TOGGLE PORT" + std::string(1, "ABCDE"[w.Pick(5)]) + "." + Number(w.Pick(8))); }},
    {"eeprom data", 1, [](ImcWriter& w) { w.Line("EDATA " + Number(w.Pick(256))); }},
    {"label", 16, [](ImcWriter& w) { w.Line(w.NewLabel() + ":"); }},
    {"comment", 430, [](ImcWriter& w) { w.Line("' the next lines do step " + Number(w.Pick(1000))); }},
};

namespace {

// A row of the statement mix under a weight of the dense mix's own.
StatementKind Reweighed(const char* name, uint32_t weight) {
    // This reads kStatementMix while kDenseMix is being initialized, which works because both
    // stand in this file and the statement mix is defined first; moving either to another file
    // would lose that order. Only the weight changes, so a row edited above changes in both mixes.
    for (const StatementKind& kind : kStatementMix)
        if (std::string(kind.name) == name) return {kind.name, weight, kind.write};
    // The tables are built before main, where nothing can catch this, so a misspelt or renamed row
    // ends the program at its start instead of thinning the mix unnoticed.
    throw std::invalid_argument(std::string("no statement kind ") + name);
}

}  // namespace

// The code-dense mix: byte, word and dword arithmetic, IF and GOTO, with
// labels but no comments, about seven bytes of code per line, so that the
// assembler and the listing carry much more per statement line than with
// the statement mix. At that density 16,000 lines fill 90 % of the device.
const std::vector<StatementKind> kDenseMix = {
    Reweighed("byte constant", 3),
    Reweighed("byte copy", 3),
    Reweighed("byte addition", 3),
    Reweighed("byte plus constant", 2),
    Reweighed("word constant", 2),
    Reweighed("word copy", 1),
    Reweighed("word subtraction", 2),
    {"word sum", 2, [](ImcWriter& w) { w.Line(w.Word() + " = " + w.Word() + " + " + w.Word()); }},
    Reweighed("dword constant", 1),
    Reweighed("dword addition", 2),
    Reweighed("dword from word", 1),
    Reweighed("if forward", 3),
    {"if word", 1, [](ImcWriter& w) {
         // As in the byte IF, one label serves both the jump and its target, and the word
         // assignment between them is what the jump crosses.
         const std::string label = w.NewLabel();
         w.Line("IF " + w.Word() + " < " + w.Word() + " THEN " + label);
         w.Line(w.Word() + " = " + Number(w.Pick(65536)));
         w.Line(label + ":");
     }},
    Reweighed("goto forward", 1),
    Reweighed("label", 1),
};
