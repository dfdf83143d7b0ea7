/*
 * Splits the input into options, listing and source, puts the last two where the listing stage
 * looks for them, and runs the stage's steps in order. State is reset before the device and
 * settings are filled in, so one input leaves nothing for the next.
 */
#include "support/fuzz_listing.h"

#include "asmout/listing_stage.h"
#include "asmout/optimiser.h"
#include "driver/assembler.h"
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "platform/paths.h"
#include "support/test_support.h"

#include <string_view>

namespace {

enum OptionBit : uint8_t { kLmkCase = 1, kNoLibVarNames = 2, kTidyList = 4 };

// Registers in the access bank and out of it, for the bit jumps' operands;
// the ranges are the 18F4520's.
void SetUpDevice() {
    Device.AccessRamStart = 0x000;
    Device.AccessRamEnd = 0x07F;
    Device.AccessSfrStart = 0xF80;
    Device.AccessSfrEnd = 0xFFF;
    Device.HardwareRegisters = {"STATUS=0xFD8", "WREG=0xFE8", "PORTB=0xF81", "INTCON=0xFF2", "BANKED=0xF60"};
    AddHardwareRegisters();
}

}  // namespace

uint32_t RunListingStageOn(const uint8_t* data, size_t size, const std::string& workDir) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const uint8_t options = input.empty() ? 0 : static_cast<uint8_t>(input[0]);
    const std::string_view rest = input.empty() ? input : input.substr(1);
    // Only the first zero byte separates; later ones belong to the source. The bytes 04 41 42 00
    // 43 give options 4, listing "AB" and source "C". Without a zero byte the listing takes
    // everything and the source is empty.
    const size_t zero = rest.find('\0');
    const std::string_view listing = rest.substr(0, zero);
    const std::string_view source = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);

    ResetCompilerState();
    SetUpDevice();
    Config.LmkCase = options & kLmkCase ? 1 : 0;
    // This bit works in reverse: set, it turns the names off, so an options byte of 0 keeps them.
    Config.ShowLibVar = options & kNoLibVarNames ? 0 : 1;
    Config.TidyList = options & kTidyList ? 1 : 0;
    Files.ASM_FILENAME = workDir + "/ASL.QMA";
    Files.BASIC_FILENAME = workDir + "/fuzz.imc";
    Files.MPASM_exe = workDir + "/no-assembler-while-fuzzing";

    const std::string listingFile = ChangeFileExt(Files.ASM_FILENAME, ".LST");
    WriteFile(listingFile, std::string(listing));
    WriteFile(Files.ASM_FILENAME, std::string(source));
    CountProgramBytes();
    FinaliseFromListing();
    // The second assembly's listing does not come: the stage's tidying
    // reads the first one instead.
    if (Config.TidyList) {
        // Written again so that the tidying starts from the input's listing, whatever the steps
        // above left in the file.
        WriteFile(listingFile, std::string(listing));
        TidyListing();
    }
    return Driver.ErrorCount;
}

// A zero byte inside the listing would end it early when the input is split again.
std::string ListingStageInput(const std::string& listing, const std::string& source, uint8_t options) {
    return std::string(1, static_cast<char>(options)) + listing + std::string(1, '\0') + source;
}
