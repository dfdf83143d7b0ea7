/*
 * Sets up the symbols the pointer-opcode tests compile against and compares the emitted lines and
 * errors with each case's table entry. A case's prepare step runs before its compile step, and
 * both outputs are taken before the next case begins.
 */
#include "support/opcode_lines.h"

#include "driver/device.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/library_fixture.h"

#include <gtest/gtest.h>

void PreparePointerOpcodes() {
    PrepareCodegen(4);
    AddRegisters({{"FSR0LH", 0xFEA}, {"FSR1LH", 0xFE2}, {"PRODLH", 0xFF4}, {"TBLPTRLH", 0xFF7}});
    DeclareAt(TypeWord, "V", 0x20);
    DeclareAt(TypeByte, "B", 0x24);
    DeclareAt(TypeDword, "D", 0x28);
    DeclareAt(TypeByte, "S", 0x30);
    DeclareAt(TypeDword, "DB", 0x120);
    DeclareAt(TypeByte, "R", 0x130);
    DeclareAt(TypeWord, "BW", 0x1FF);
}

void PreparePointerOpcodesAbove4095() {
    PreparePointerOpcodes();
    Device.Is18XvCore = 1;
    for (int32_t i = 0; i < Symbols.SymbolCount; ++i) {
        SymbolRecord& s = Symbols.Sym[i];
        // Keeps the low byte and moves the register up: POSTINC0 at 0xFEE becomes 0x3FEE.
        if (s.SymName == "POSTINC0" || s.SymName == "POSTINC1" || s.SymName == "TABLAT")
            s.SymAddress = 0x3F00 | (s.SymAddress & 0xFF);
    }
}

void ExpectOpcodeLines(const std::vector<OpcodeLinesCase>& cases) {
    for (const OpcodeLinesCase& c : cases) {
        c.prepare();
        c.compile();
        EXPECT_EQ(TakeCode(), c.lines) << c.what;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.what;
    }
}

TextList CatLines(std::initializer_list<TextList> parts) {
    TextList all;
    for (const TextList& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TextList CountedLoop16Lines(const TextList& step, const std::string& exit, const std::string& back) {
    // The zero test comes first, so a count of 0 leaves without running the step. movlw leaves the
    // carry alone, so subwfb takes the borrow from decf: 0x0100 becomes 0x00FF.
    return CatLines({{"    movf PRODL,0,0", "    iorwf PRODH,0,0", "    btfsc STATUS,2,0", "NOP;[BRA#] " + exit}, step,
                     {"    decf PRODL,1,0", "    movlw 0", "    subwfb PRODH,1,0", "NOP;[BRA#] " + back}});
}
