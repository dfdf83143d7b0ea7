// The rules that every runtime-routine line follows, shared by the writers
// of the routine bodies and by the library file's own register lines.
//
// A body writes its lines as exact text in which each register operand
// stands in braces: "    movwf {QM_SV0},0". RoutineLine turns the braces
// into the operand that the settings ask for.
#pragma once
#include "platform/text_list.h"

#include <initializer_list>
#include <string>

// The register-operand rule: the name itself when show_lib_var is on, else
// its address in decimal. An unknown name is reported (through AddressOf)
// and written as "0", and the writing goes on.
std::string LibReg(const std::string& name);

// A line with every "{NAME}" replaced by LibReg(NAME). Text outside braces
// is copied unchanged; an unclosed brace is copied as it stands.
std::string RoutineLine(const std::string& text);
void WriteRoutineLines(TextList& out, std::initializer_list<const char*> lines);

// The watchdog rule. A one-cycle pad of the microsecond delay is "nop", or
// "clrwdt" with the watchdog on; a two-cycle pad is "bra $ + 2", or "clrwdt"
// then "nop". The 32-bit shifts begin with "clrwdt" with the watchdog on and
// with nothing otherwise.
void WriteWatchdogPad1(TextList& out);
void WriteWatchdogPad2(TextList& out);
void WriteShiftWatchdogLine(TextList& out);

// The movff rule. A group of register moves uses movffl only on the
// extended core and only when one tested pair has an address above 4095;
// the second pair is tested only when the first does not need movffl. Off
// the extended core no name is looked up.
struct RegisterPair {
    const char* first;
    const char* second;
};
bool MovfflNeeded(RegisterPair tested);
bool MovfflNeeded(RegisterPair tested, RegisterPair alsoTested);
// "    movff SRC,DST" or "    movffl SRC,DST", both operands by LibReg.
std::string MovffLine(bool useMovffl, const std::string& source, const std::string& destination);
