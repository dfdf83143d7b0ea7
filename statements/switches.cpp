#include "statements/switches.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "statements/constant_evaluation.h"
#include "statements/statement_state.h"

#include <cstdlib>
#include <string_view>

namespace {

const uint32_t kMaxClockHz = 256000000;

// 1 for ON, TRUE or 1; 0 for OFF, FALSE or 0; anything else is an error
// and gives 0.
int32_t ParseSwitch(const std::string& text) {
    if (text.empty()) {
        ReportErrorCode(15);
        return 0;
    }
    if (text == "ON" || text == "TRUE" || text == "1") return 1;
    if (text == "OFF" || text == "FALSE" || text == "0") return 0;
    ReportError(1, "Invalid switch");
    return 0;
}

int32_t ReadSwitch() {
    GetName();
    return ParseSwitch(Line.TokenText);
}

// A constant leaves LinePos one past the character after it. False when
// the constant could not be read (the error is reported).
bool ReadConstant(uint32_t& value) {
    const uint32_t errors = Driver.ErrorCount;
    value = EvaluateConstant();
    --Line.LinePos;
    return Driver.ErrorCount == errors;
}

// ACCESS_UPPER_64K is read and checked, and no part of the compiler uses it.
void AccessUpper64K() { ReadSwitch(); }

// LARGE or 1, SMALL or 0. Any other word is refused: taken as no change,
// a misspelt LARGE would leave far tables read through 16 bits.
void CodeModel() {
    GetName();
    const std::string& word = Line.TokenText;
    if (word == "LARGE" || word == "1") Config.LargeCodeModel = 1;
    else if (word == "SMALL" || word == "0") Config.LargeCodeModel = 0;
    else ReportError(1, "CODE_MODEL takes SMALL or LARGE (0 or 1)" + (word.empty() ? "" : ", not " + word));
}

void InlineDelayUs() {
    uint32_t value;
    if (ReadConstant(value)) Config.InlineDelayUs = static_cast<int32_t>(value > 255 ? 255 : value);
}

void Watchdog() { Program.WatchdogOn = static_cast<uint8_t>(ReadSwitch()); }

void Opt2() { GetName(); }

void ShowVars() { Config.ShowVar = ReadSwitch(); }

void Bootloader() { Program.BootloaderOn = static_cast<uint8_t>(ReadSwitch()); }

// The clock, a whole number of Hz from 1 to 256 MHz, refused at its line
// otherwise (4.5 would be a clock of 4 Hz). The program has one clock: a
// later XTAL_ACTUAL may repeat it, and one that differs is refused rather
// than left without effect. A value that could not be read leaves the
// clock alone.
void XtalActual() {
    PeekName();
    const std::string written = Line.TokenText;
    uint32_t value = 0;
    // A whole number written as a real (20000000.0, 2.0E7) is that number.
    const bool real = IsRealLiteralText(written);
    if (real) GetDottedName();
    if (!(real ? RealLiteralAsInteger(written, value) : ReadConstant(value))) return;
    const bool whole = !real || std::strtod(written.c_str(), nullptr) == value;
    if (!whole || value < 1 || value > kMaxClockHz) {
        ReportError(1, "Clock " + written + " Hz refused: XTAL_ACTUAL takes a whole number of Hz from 1 to " +
                           std::to_string(kMaxClockHz));
    } else if (Program.XtalActualSeen && value != Device.ClockHz) {
        ReportError(1, "XTAL_ACTUAL " + written + " differs from the clock set before, " +
                           std::to_string(Device.ClockHz) + " Hz: a program has one clock");
    } else {
        Device.ClockHz = value;
        Program.XtalActualSeen = 1;
    }
}

struct Switch {
    std::string_view name;
    void (*read)();
};

const Switch kSwitches[] = {
    {"ACCESS_UPPER_64K", AccessUpper64K}, {"CODE_MODEL", CodeModel}, {"INLINE_DELAYUS", InlineDelayUs},
    {"WATCHDOG", Watchdog},   {"_OPT2", Opt2},  {"_SHOW_VARS", ShowVars},
    {"BOOTLOADER", Bootloader}, {"XTAL_ACTUAL", XtalActual},
};

}  // namespace

// A name that is no switch of the compiler is passed over without an error.
void CompileDeclare(uint8_t isDeclare) {
    std::string name = Stmt.StatementKeyword;
    if (isDeclare) {
        GetName();
        name = Line.TokenText;
    }
    if (PeekChar() == '=') ++Line.LinePos;
    for (const Switch& entry : kSwitches) {
        if (entry.name == name) {
            const uint32_t errors = Driver.ErrorCount;
            PeekName();
            const std::string value = Line.TokenText;
            entry.read();
            // The value read, the statement ends: `WATCHDOG ON OFF` is no switch.
            if (Driver.ErrorCount == errors) ExpectStatementEnd(name + " " + value);
            return;
        }
    }
}
