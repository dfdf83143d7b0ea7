// The register-operand rule over the integer and string routines: with
// show_lib_var 0 each text is its named text with every register operand
// written as the register's address, and nothing else changed.
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "library/bit_index_routines.h"
#include "library/multiplication_routines.h"
#include "library/pgm_string_routines.h"
#include "library/shift_routines.h"
#include "library/signed_division_routines.h"
#include "library/unsigned_division_routines.h"
#include "support/listed_addresses.h"
#include "support/routine_program.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace routine_operands_test {

namespace {

// The NVM registers that the test adds (the 18F4520 has neither).
const std::vector<RegisterAddress> kExtraRegisters = {{"NVMCON1", 0x3F0}, {"NVMCON0", 0x7E}};

// A register's address as listed (the work variables from 0, the start of
// the 18F4520's RAM) or as the test adds it.
std::optional<uint32_t> OperandAddress(const std::string& operand) {
    for (const RegisterAddress& r : kExtraRegisters)
        if (r.name == operand) return r.address;
    return ListedAddress(operand, 0);
}

// An instruction line with each operand that names a register replaced by
// its address; labels, numbers, bit names and expressions stay.
std::string WithAddresses(const std::string& line) {
    if (line.rfind("    ", 0) != 0) return line;
    const size_t blank = line.find(' ', 4);
    if (blank == std::string::npos) return line;
    std::string result = line.substr(0, blank + 1), operand;
    auto flush = [&] {
        const std::optional<uint32_t> address = OperandAddress(operand);
        result += address ? std::to_string(*address) : operand;
        operand.clear();
    };
    for (char c : line.substr(blank + 1)) {
        if (c != ',') {
            operand += c;
            continue;
        }
        flush();
        result += ',';
    }
    flush();
    return result;
}

void (*const kBodies[])(TextList&) = {
    WriteIndToBit,   WriteCToInd,       WriteGetABit,      WriteDivU32x32,     WriteDivS8x8,
    WriteDivS16x16,  WriteSdvd32x32,    WriteDvd16x16,     WriteSignMult16x16, WriteMult32x32,
    WriteMult16x16,  WriteShiftLeft32,  WriteShiftRight32, WriteShiftLeft,     WriteShiftRight,
    WriteLoadMemStr, WritePgmRamCmp,    WritePgmPgmCmp,
};

TextList Written(void (*body)(TextList&), int showLibVar) {
    Config.ShowLibVar = showLibVar;
    TextList out;
    body(out);
    return out;
}

}  // namespace

TEST(RoutineOperands, AddressesReplaceRegisterNamesOnly) {
    TempDir dir;
    for (uint32_t kind : {0u, 1u, 2u, 3u}) {
        LibrarySettings settings;
        settings.watchdog = true;
        settings.workaroundIndToBit = kind % 2;
        settings.extraRegisters = kExtraRegisters;
        settings.adjust = [kind] { Device.NvmKind = kind; };
        PrepareLibraryState(dir, settings);
        for (auto body : kBodies) {
            const TextList named = Written(body, 1);
            TextList expected;
            for (const std::string& line : named) expected.push_back(WithAddresses(line));
            const TextList addressed = Written(body, 0);
            EXPECT_EQ(addressed, expected) << "kind " << kind << ", " << named.front();
            EXPECT_NE(addressed, named) << named.front();
        }
        EXPECT_EQ(Driver.ErrorCount, 0u);
    }
}

// Every device the build knows names every register these routines use:
// written with addresses, no name is missing.
TEST(RoutineOperands, EveryDeviceHasTheRegisters) {
    TempDir dir;
    int devices = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KVC_BINARY_DIR) + "/devices")) {
        if (entry.path().extension() != ".BAS") continue;
        LibrarySettings settings;
        settings.device = entry.path().stem().string();
        settings.showLibVar = 0;
        PrepareLibraryState(dir, settings);
        for (auto body : kBodies) Written(body, 0);
        EXPECT_EQ(Driver.ErrorList, TextList{}) << settings.device;
        ++devices;
    }
    EXPECT_GT(devices, 250);
}

}  // namespace routine_operands_test
