/*
 * Sets up the compiler's global state for tests that call its emitters directly, and turns what
 * they wrote into source an assembler accepts. PrepareCodegen comes first, since it resets
 * everything; declarations and emitters then fill Symbols, Driver.CodeList and Driver.ErrorList.
 * TakeCode and TakeErrors drain the two lists, Runnable replaces placeholders and adds runtime
 * routines, and ProgramSource wraps the lines with the symbols declared at that moment.
 */
#include "support/codegen_fixture.h"

#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/symbols.h"
#include "library/routine_catalogue.h"
#include "statements/declarations.h"
#include "support/test_support.h"

#include <cctype>

namespace {

// The addresses all lie within 0xF80-0xFFF, the access SFR range that PrepareCodegen sets.
const char* const kRegisters[] = {
    "PORTA=0xF80",    "PORTB=0xF81",    "PORTC=0xF82",    "PORTD=0xF83",    "PORTE=0xF84",
    "LATA=0xF89",     "LATB=0xF8A",     "LATC=0xF8B",     "TRISA=0xF92",    "TRISB=0xF93",
    "ADCON0=0xFC2",   "STATUS=0xFD8",   "FSR2L=0xFD9",    "FSR2H=0xFDA",    "PLUSW2=0xFDB",
    "PREINC2=0xFDC",  "POSTDEC2=0xFDD", "POSTINC2=0xFDE", "INDF2=0xFDF",    "BSR=0xFE0",
    "FSR1L=0xFE1",    "FSR1H=0xFE2",    "PLUSW1=0xFE3",   "PREINC1=0xFE4",  "POSTDEC1=0xFE5",
    "POSTINC1=0xFE6", "INDF1=0xFE7",    "WREG=0xFE8",     "FSR0L=0xFE9",    "FSR0H=0xFEA",
    "PLUSW0=0xFEB",   "PREINC0=0xFEC",  "POSTDEC0=0xFED", "POSTINC0=0xFEE", "INDF0=0xFEF",
    "PRODL=0xFF3",    "PRODH=0xFF4",    "TABLAT=0xFF5",   "TBLPTRL=0xFF6",  "TBLPTRH=0xFF7",
    "TBLPTRU=0xFF8",  "PCL=0xFF9",      "TOSL=0xFFD",     "TOSH=0xFFE",     "TOSU=0xFFF",
};

}  // namespace

void PrepareCodegen(int pass) {
    // The reset has to come before the settings below, which describe the device afresh for each
    // test.
    ResetCompilerState();
    Device.AccessRamStart = 0x000;
    Device.AccessRamEnd = 0x07F;
    Device.AccessSfrStart = 0xF80;
    Device.AccessSfrEnd = 0xFFF;
    // 1536 is 0x600, so the last RAM address is 0x5FF.
    Device.MaxRam = 1536;
    Device.OrgRam = 0;
    Device.HardwareRegisters.assign(std::begin(kRegisters), std::end(kRegisters));
    AddHardwareRegisters();
    DeclareSystemVariables();
    Driver.PassNumber = pass;
}

void DeclareAt(uint8_t type, const std::string& name, uint32_t address) {
    // DeclareVariable takes no address, so it is passed through the shared allocation counter,
    // which is not put back afterwards.
    Symbols.NextRamAddress = address;
    DeclareVariable(type, name);
}

TextList TakeCode() {
    TextList code;
    code.swap(Driver.CodeList);
    return code;
}

void InitialiseVariable(const std::string& name, uint64_t value, int size) {
    for (int k = 0; k < size; ++k) {
        EmitLine("    movlw " + std::to_string((value >> (8 * k)) & 0xFF));
        // The k-th byte goes to the name followed by k letters H, low byte first: 0x1234 in two
        // bytes puts 52 in the name and 18 in its H byte. WREG is overwritten, while movff carries
        // full addresses and so needs no bank selected.
        EmitLine("    movff WREG," + name + std::string(k, 'H'));
    }
}

namespace {

// "NOP;[BZ#] L" as "    bz L", "NOP;#REQ#_CALL R" as "    call R"; any
// other line as it is.
std::string AsInstruction(const std::string& line) {
    // Both prefixes are 15 characters long, which is why one substr(15) yields the target for
    // either.
    for (const auto& [request, mnemonic] : {std::pair{"NOP;#REQ#_CALL ", "call"}, std::pair{"NOP;#REQ#_GOTO ", "goto"}})
        if (line.rfind(request, 0) == 0) return std::string("    ") + mnemonic + " " + line.substr(15);
    // In "NOP;[BZ#] L", close is 7: the two characters from 5 give BZ, and the label starts at
    // close + 3, which is 10.
    const size_t close = line.find("#] ");
    if (line.rfind("NOP;[", 0) != 0 || close == std::string::npos) return line;
    std::string mnemonic = line.substr(5, close - 5);
    for (char& c : mnemonic) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "    " + mnemonic + " " + line.substr(close + 3);
}

}  // namespace

TextList Runnable(const TextList& code) {
    TextList lines;
    for (const std::string& line : code) lines.push_back(AsInstruction(line));
    // Runs after the translation, so the routines follow the code under test and their lines do
    // not pass through AsInstruction.
    WriteRoutineSection(lines);
    return lines;
}

std::string ProgramSource(const TextList& code) {
    std::string text = " processor PIC18F4520\n radix DEC\n #include <p18f4520.inc>\n";
    for (int32_t i = 0; i < Symbols.SymbolCount; ++i) {
        const SymbolRecord& s = Symbols.Sym[i];
        // Hardware registers are symbols too, but their definitions come from the include file, so
        // they get no equ line here.
        if (s.SymKind == KindVariable || s.SymKind == KindSystemVariable)
            text += s.SymName + " equ " + std::to_string(s.SymAddress) + "\n";
    }
    text += " org 0\n";
    for (const std::string& line : code) text += line + "\n";
    return text + " END\n";
}

TextList TakeErrors() {
    TextList messages;
    for (const std::string& line : Driver.ErrorList) {
        // "Error at Line [n]\t*** <message>! ***"
        const size_t start = line.find("*** ");
        // Searching from the end keeps a "! ***" inside the message. A line without both marks, or
        // with them overlapping, is returned whole, as the length below would otherwise wrap
        // around.
        const size_t end = line.rfind("! ***");
        messages.push_back(start == std::string::npos || end == std::string::npos || end < start + 4
                               ? line
                               : line.substr(start + 4, end - start - 4));
    }
    // The list and its count are cleared together so that they still agree for the next statement
    // tested.
    Driver.ErrorList.clear();
    Driver.ErrorCount = 0;
    return messages;
}
