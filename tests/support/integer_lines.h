// The line tests of the integer generators: a fresh code-generation state
// with the variables below, and tables of cases, each with the lines its
// generator must write and no error.
#pragma once
#include "driver/symbols.h"
#include "expressions/generators.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <vector>

// X, Y bytes and P.b bits in the access bank; V a word and Q, E dwords in
// the access bank; S a word in bank 1 whose high byte lies in bank 2; U a
// word in bank 1; Z a dword in bank 1 whose HHH byte lies in bank 2.
inline void PrepareVariables() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 0x20);
    DeclareAt(TypeByte, "Y", 0x21);
    DeclareAt(TypeByte, "P", 0x22);
    DeclareAt(TypeWord, "V", 0x24);
    DeclareAt(TypeDword, "Q", 0x28);
    DeclareAt(TypeDword, "E", 0x2C);
    DeclareAt(TypeWord, "S", 0x1FF);
    DeclareAt(TypeWord, "U", 0x120);
    DeclareAt(TypeDword, "Z", 0x1FD);
}

struct LinesCase {
    const char* code;
    OperationOperand left, right, dest;
    TextList lines;
};

inline void ExpectLines(Generator generator, const char* family, const std::vector<LinesCase>& cases) {
    for (const LinesCase& c : cases) {
        PrepareVariables();
        generator({c.code, c.left, c.right, c.dest});
        EXPECT_EQ(TakeCode(), c.lines) << family << "_" << c.code << " " << c.left.text << ", " << c.right.text
                                       << " into " << c.dest.text;
        EXPECT_EQ(TakeErrors(), TextList{}) << family << "_" << c.code;
    }
}
