// Compiles program lines the way the compile driver's passes do, on the
// code-generation fixture's 18F4520, for the tests of statement handlers.
#pragma once
#include "platform/text_list.h"

#include <cstdint>
#include <string>
#include <vector>

struct CompiledLines {
    TextList code;    // the lines of pass 4
    TextList errors;  // the bare messages ("Syntax Error")
};

// Passes 1, 3 and 4, each only when the passes before it reported no
// error, as the compile driver runs them.
CompiledLines CompileLines(const std::vector<std::string>& lines);

// Enters a symbol as the declarations would: `asmText` is its assembler
// text (for a bit, its register; for a constant, its value).
void DeclareSymbol(const std::string& name, uint8_t type, const std::string& asmText, int32_t attr = 0,
                   uint32_t address = 0);
