// The program-memory string routines: their text for every kind of memory
// control and move form, and in gpsim their copies and comparisons of
// strings read near and far in program memory, against byte strings
// compared here.
#include "driver/device.h"
#include "driver/settings.h"
#include "library/pgm_string_routines.h"
#include "support/library_fixture.h"
#include "support/routine_program.h"

#include <functional>
#include <gtest/gtest.h>

namespace pgm_string_routines_test {

namespace {

TextList Cat(std::initializer_list<TextList> parts) {
    TextList all;
    for (const TextList& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

void DeviceWithEeprom(uint32_t nvmKind) {
    ResetCompilerState();
    Device.EepromSize = 256;
    Device.NvmKind = nvmKind;
}

TextList SetupLines() {
    TextList out;
    WriteTableReadSetup(out);
    return out;
}

const TextList kKind0Setup = {"    clrf EECON1,0", "    bsf EECON1,EEPGD,0"};

}  // namespace

TEST(PgmStringRoutines, TableReadSetupByKind) {
    struct Case {
        uint32_t eeprom, kind;
        TextList lines;
    } cases[] = {
        {256, 0, kKind0Setup},
        {256, 1,
         {"    movf BSR,0,0", "    banksel NVMCON1", "    clrf NVMCON1,1", "    bsf NVMCON1,7,1", "    movwf BSR,0"}},
        {256, 2, {"    bcf NVMCON0,NVMEN,0", "    bcf TBLPTRU,5,0"}},
        {256, 3, {"    bcf TBLPTRU,5,0"}},
        {256, 4, {}},
        {0, 0, {}},
        {0, 1, {}},
        {0, 3, {}},
    };
    for (const Case& c : cases) {
        ResetCompilerState();
        Device.EepromSize = c.eeprom;
        Device.NvmKind = c.kind;
        EXPECT_EQ(SetupLines(), c.lines) << "EEPROM " << c.eeprom << " kind " << c.kind;
    }
}

// Register operands as addresses; the bit names stay names.
TEST(PgmStringRoutines, TableReadSetupWithAddresses) {
    DeviceWithEeprom(0);
    Config.ShowLibVar = 0;
    AddRegisters({{"EECON1", 0xFA6}, {"BSR", 0xFE0}, {"NVMCON1", 0x3F0}, {"NVMCON0", 0xF7E}, {"TBLPTRU", 0xFF8}});
    EXPECT_EQ(SetupLines(), (TextList{"    clrf 4006,0", "    bsf 4006,EEPGD,0"}));
    Device.NvmKind = 1;
    EXPECT_EQ(SetupLines(), (TextList{"    movf 4064,0,0", "    banksel 1008", "    clrf 1008,1", "    bsf 1008,7,1",
                                      "    movwf 4064,0"}));
    Device.NvmKind = 2;
    EXPECT_EQ(SetupLines(), (TextList{"    bcf 3966,NVMEN,0", "    bcf 4088,5,0"}));
}

TEST(PgmStringRoutines, CopyAndRamComparisonText) {
    DeviceWithEeprom(0);
    TextList copy, compare;
    WriteLoadMemStr(copy);
    WritePgmRamCmp(compare);
    EXPECT_EQ(copy, Cat({{"QM_LOAD_MEMSTR", "    clrf TBLPTRU,0", "QM_LOAD_MEMSTRL"},
                         kKind0Setup,
                         {"    tblrd*+", "    movf TABLAT,0", "    bz $ + 6", "    movwf POSTINC0,0", "    bra $ - 8",
                          "    return 0"}}));
    EXPECT_EQ(compare, Cat({{"QM_PGMRAM_CMP", "    clrf TBLPTRU,0", "QM_PGMRAM_CMPL"},
                            kKind0Setup,
                            {"    movf POSTINC0,0", "    tblrd*+", "    subwf TABLAT,0", "    bnz $ + 6",
                             "    tstfsz TABLAT,0", "    bra $ - 10", "    return 0"}}));

    // Without EEPROM the loop follows the second entry at once.
    Device.EepromSize = 0;
    copy.clear();
    WriteLoadMemStr(copy);
    ASSERT_GT(copy.size(), 3u);
    EXPECT_EQ(copy[3], "    tblrd*+");
}

// The two pointers take turns in the table pointer: each byte of the
// waiting pointer (FSR1L:PRODH:PRODL) is swapped with its table pointer
// byte through W, the move in the form its own pair needs. The 16-bit entry
// clears both upper bytes; where the set-up clears bit 21 of TBLPTRU, the
// waiting pointer's bit 21 is cleared too.
TEST(PgmStringRoutines, ProgramComparisonTextAndMoveForms) {
    auto expected = [](const TextList& setup, const std::string& longPair) {
        auto swap = [&longPair] {
            TextList lines;
            for (const auto& [waiting, table] : {std::pair<std::string, std::string>{"PRODL", "TBLPTRL"},
                                                 {"PRODH", "TBLPTRH"},
                                                 {"FSR1L", "TBLPTRU"}}) {
                const bool isLong = waiting == longPair || table == longPair;
                lines.push_back("    movf " + table + ",0,0");
                lines.push_back((isLong ? "    movffl " : "    movff ") + waiting + "," + table);
                lines.push_back("    movwf " + waiting + ",0");
            }
            return lines;
        };
        return Cat({{"QM_PGMPGM_CMP", "    clrf TBLPTRU,0", "    clrf FSR1L,0", "QM_PGMPGM_CMPL"},
                    setup,
                    {"QM_PGMPGM_CMPlp1", "    tblrd*+", "    movf TABLAT,0,0", "    movwf FSR0L,0"},
                    swap(),
                    {"    tblrd*+"},
                    swap(),
                    {"    movf TABLAT,0,0", "    subwf FSR0L,1,0", "    bnz QM_PGMPGM_CMPext", "    andlw 255",
                     "    bnz QM_PGMPGM_CMPlp1", "QM_PGMPGM_CMPext", "    return 0"}});
    };
    struct Case {
        uint8_t xvCore;
        const char* above4095;  // the one register placed above 4095
    } cases[] = {{0, "TBLPTRL"}, {1, ""}, {1, "TBLPTRL"}, {1, "PRODH"}, {1, "FSR1L"}, {1, "TBLPTRU"}};
    for (const Case& c : cases) {
        DeviceWithEeprom(0);
        Device.Is18XvCore = c.xvCore;
        std::vector<RegisterAddress> registers;
        uint32_t address = 0xF80;
        for (const char* name : {"TBLPTRL", "TBLPTRH", "TBLPTRU", "PRODL", "PRODH", "FSR1L"})
            registers.push_back({name, std::string(name) == c.above4095 ? 0x3F00 + address % 256 : address++});
        AddRegisters(registers);
        TextList out;
        WritePgmPgmCmp(out);
        EXPECT_EQ(out, expected(kKind0Setup, c.xvCore ? c.above4095 : "")) << "above 4095: " << c.above4095;
    }
    for (const uint32_t kind : {2u, 3u}) {
        DeviceWithEeprom(kind);
        TextList out;
        WritePgmPgmCmp(out);
        EXPECT_EQ(out, expected(Cat({SetupLines(), {"    bcf FSR1L,5,0"}}), "")) << "kind " << kind;
    }
}

namespace {

struct ProgramString {
    const char* label;
    std::string text;
};

// Strings in program memory, near (in the first 64 KB) and one far, in the
// ID locations at 0x200000, which gpsim reads through TBLPTRU = 0x20.
const std::vector<ProgramString> kNear = {
    {"KVC_EMPTY", ""},
    {"KVC_EMPTY2", ""},
    {"KVC_A", "A"},
    {"KVC_HELLO", "Hello, world"},
    {"KVC_HELLO2", "Hello, world"},
    {"KVC_HELLO_X", "Hello, world!"},
    {"KVC_HELP", "Help"},
    {"KVC_HIGH", "\xC8\x01"},
    {"KVC_HIGH2", "\xC8\x02"},
    {"KVC_ONE_A", "\x01" "A"},
    {"KVC_ONE_B", "\x01" "B"},
    {"KVC_LONG", "The quick brown fox jumps over the lazy dog, 0123456789 times."},
    {"KVC_NEAR_FAR", "FAR!"},
};
const ProgramString kFar = {"KVC_FAR", "FAR!"};
constexpr uint32_t kFarAddress = 0x200000;
constexpr uint32_t kRamString = 0x80;  // the RAM operand of the comparisons, in bank 0

std::string Bytes(const std::string& text) {
    std::string line = "    db ";
    for (char c : text) line += std::to_string(static_cast<uint8_t>(c)) + ",";
    return line + "0";
}

const std::string& TextOf(const std::string& label) {
    for (const ProgramString& s : kNear)
        if (label == s.label) return s.text;
    if (label == kFar.label) return kFar.text;
    throw std::runtime_error("no program string " + label);
}

void PlaceStrings(Caller& caller) {
    for (const ProgramString& s : kNear) {
        caller.Data(s.label);
        caller.Data(Bytes(s.text));
    }
    caller.Data("    org " + std::to_string(kFarAddress));
    caller.Data(kFar.label);
    caller.Data(Bytes(kFar.text));
}

// What a byte-wise comparison of two zero-terminated strings finds: the
// first difference, or the common terminator.
struct Comparison {
    bool equal;
    uint8_t difference;  // first minus second at the difference
    bool carry;          // no borrow: the first byte is not below the second
    size_t compared;     // bytes read from each string
};

Comparison Compare(const std::string& first, const std::string& second) {
    for (size_t i = 0;; ++i) {
        const uint8_t a = i < first.size() ? static_cast<uint8_t>(first[i]) : 0;
        const uint8_t b = i < second.size() ? static_cast<uint8_t>(second[i]) : 0;
        if (a != b) return {false, static_cast<uint8_t>(a - b), a > b, i + 1};
        if (a == 0) return {true, 0, true, i + 1};
    }
}

constexpr uint8_t kCarry = 1, kZero = 4;

// The device's memory control: what the set-up lines leave behind.
struct MemoryControl {
    bool clearsBit21 = false;  // kinds 2 and 3 clear bit 5 of TBLPTRU
    // Prepares the control registers before a call, keeps them after it,
    // and checks what was kept.
    std::function<void(Caller&)> prepare = [](Caller&) {};
    std::function<void(Caller&)> keep = [](Caller&) {};
    std::function<void(Results&)> check = [](Results&) {};
};

// The calls of one program with the checks of what each leaves, in order.
class StringCalls {
public:
    StringCalls(Caller& caller, const MemoryControl& control) : c_(caller), control_(control) {}

    // Copies `label` into a fresh guarded area, then `then` (a second copy
    // that joins the first) and the terminator the generated code writes.
    // With `fullAddress` the call is QM_LOAD_MEMSTRL with TBLPTRU =
    // `upper`; else QM_LOAD_MEMSTR, after TBLPTRU is spoilt to show that it
    // is cleared.
    void Copy(const std::string& label, bool fullAddress, uint32_t upper = 0, const std::string& then = "") {
        const std::string joined = then.empty() ? TextOf(label) : TextOf(label) + TextOf(then) + std::string(1, '\0');
        const int size = static_cast<int>(joined.size()) + 2;
        const uint32_t area = c_.ReserveArea(size, 0xEE);
        control_.prepare(c_);
        c_.Line("    lfsr 0," + std::to_string(area));
        const uint32_t readUpper = Read(label, fullAddress, upper);
        c_.Call(fullAddress ? "QM_LOAD_MEMSTRL" : "QM_LOAD_MEMSTR");
        KeepAfterCall();
        if (!then.empty()) {
            Read(then, false, 0);
            c_.Call("QM_LOAD_MEMSTR");
            c_.Line("    clrf INDF0,0");
        }
        KeepEach({"FSR0L", "FSR0H", "TBLPTRL", "TBLPTRH", "TBLPTRU"});
        checks_.push_back([=, this](Results& r, const Simulation& sim) {
            SCOPED_TRACE("copy of " + label + (then.empty() ? "" : " and " + then));
            // The area is read first: it was reserved before the other results.
            std::string got;
            for (int i = 0; i < size; ++i) got += static_cast<char>(r.Byte());
            EXPECT_EQ(got, joined + "\xEE\xEE") << "bytes copied, and nothing past them";
            CheckAfterCall(r, true, false);
            const uint32_t end = area + static_cast<uint32_t>(joined.size()) - (then.empty() ? 0 : 1);
            EXPECT_EQ(r.Next(2), end) << "FSR0";
            const std::string& last = then.empty() ? label : then;
            const uint32_t lastUpper = then.empty() ? readUpper : 0;
            EXPECT_EQ(r.Next(3), ReadAddress(sim, last, lastUpper) + TextOf(last).size() + 1) << "table pointer";
        });
    }

    // The RAM string `ram` at kRamString against the program string
    // `label`, read as by Copy.
    void CompareWithRam(const std::string& label, const std::string& ram, bool fullAddress = false,
                        uint32_t upper = 0) {
        control_.prepare(c_);
        c_.Line("    lfsr 1," + std::to_string(kRamString));
        for (size_t i = 0; i <= ram.size(); ++i) {
            c_.LoadW(i < ram.size() ? static_cast<uint8_t>(ram[i]) : 0);
            c_.Line("    movwf POSTINC1,0");
        }
        c_.Line("    lfsr 0," + std::to_string(kRamString));
        const uint32_t readUpper = Read(label, fullAddress, upper);
        c_.Call(fullAddress ? "QM_PGMRAM_CMPL" : "QM_PGMRAM_CMP");
        KeepAfterCall();
        KeepEach({"FSR0L", "TBLPTRL", "TBLPTRH", "TBLPTRU"});
        checks_.push_back([=, this](Results& r, const Simulation& sim) {
            SCOPED_TRACE(label + " against RAM \"" + ram + "\"");
            const Comparison expected = Compare(TextOf(label), ram);
            CheckAfterCall(r, expected.equal, expected.carry, expected.difference);
            EXPECT_EQ(r.Byte(), kRamString + expected.compared) << "FSR0L";
            EXPECT_EQ(r.Next(3), ReadAddress(sim, label, readUpper) + expected.compared) << "table pointer";
        });
    }

    // Two program strings: the first in the table pointer, the second's
    // address in PRODH:PRODL. With `fullAddress` the call is QM_PGMPGM_CMPL,
    // the upper bytes `upper` and `secondUpper` in TBLPTRU and FSR1L; else
    // QM_PGMPGM_CMP, after both are spoilt to show that it clears them.
    void ComparePrograms(const std::string& first, const std::string& second, bool fullAddress = false,
                         uint32_t upper = 0, uint32_t secondUpper = 0) {
        control_.prepare(c_);
        c_.Line("    lfsr 0,0x3A5");  // FSR0H must survive
        Read(first, fullAddress, upper);
        c_.Line("    movlw low " + second);
        c_.Line("    movwf PRODL,0");
        c_.Line("    movlw high " + second);
        c_.Line("    movwf PRODH,0");
        c_.Load("FSR1L", fullAddress ? secondUpper : 0x20);
        CheckPage(second, fullAddress, secondUpper);
        c_.Call(fullAddress ? "QM_PGMPGM_CMPL" : "QM_PGMPGM_CMP");
        c_.KeepStatus();
        control_.keep(c_);
        KeepEach({"FSR0L", "FSR0H"});
        checks_.push_back([=, this](Results& r, const Simulation&) {
            SCOPED_TRACE(first + " against " + second + (fullAddress ? ", full address" : ""));
            const Comparison expected = Compare(TextOf(first), TextOf(second));
            const uint8_t status = r.Byte();
            EXPECT_EQ((status & kZero) != 0, expected.equal) << "Z";
            EXPECT_EQ((status & kCarry) != 0, expected.carry) << "carry";
            control_.check(r);
            EXPECT_EQ(r.Byte(), expected.difference) << "FSR0L";
            EXPECT_EQ(r.Byte(), 0x03) << "FSR0H";
        });
    }

    void Check(Results& r, const Simulation& sim) {
        for (auto& check : checks_) check(r, sim);
        EXPECT_TRUE(r.AtEnd());
    }

private:
    void KeepEach(std::initializer_list<const char*> registers) {
        for (const char* name : registers) c_.Keep(name);
    }
    // Loads the table pointer for a read of `label` and returns the 64 KB
    // page the routine reads from.
    uint32_t Read(const std::string& label, bool fullAddress, uint32_t upper) {
        LoadTablePointer(label, fullAddress ? upper : 0x20);
        return CheckPage(label, fullAddress, upper);
    }
    // The 64 KB page a string is read from: its upper address byte, less
    // bit 5 where the set-up clears it; 0 through an entry that clears it.
    uint32_t CheckPage(const std::string& label, bool fullAddress, uint32_t upper) const {
        const uint32_t readUpper = !fullAddress ? 0 : control_.clearsBit21 ? upper & ~0x20u : upper;
        // The strings at 0x20xxxx are the far ones; the test reads nothing else there.
        if ((readUpper == kFarAddress >> 16) != (label == kFar.label))
            throw std::logic_error("a read of " + label + " in page " + std::to_string(readUpper));
        return readUpper;
    }
    static uint32_t ReadAddress(const Simulation& sim, const std::string& label, uint32_t upper) {
        return (upper << 16) | (sim.Address(label) & 0xFFFF);
    }
    void LoadTablePointer(const std::string& label, uint32_t upper) {
        c_.Line("    movlw low " + label);
        c_.Line("    movwf TBLPTRL,0");
        c_.Line("    movlw high " + label);
        c_.Line("    movwf TBLPTRH,0");
        c_.Load("TBLPTRU", upper);
    }
    void KeepAfterCall() {
        c_.KeepStatus();
        c_.KeepW();
        control_.keep(c_);
    }
    void CheckAfterCall(Results& r, bool equal, bool carry, uint8_t w = 0) {
        const uint8_t status = r.Byte();
        EXPECT_EQ((status & kZero) != 0, equal) << "Z";
        if (!equal) {
            EXPECT_EQ((status & kCarry) != 0, carry) << "carry";
        }
        EXPECT_EQ(r.Byte(), w) << "W";
        control_.check(r);
    }

    Caller& c_;
    const MemoryControl& control_;
    std::vector<std::function<void(Results&, const Simulation&)>> checks_;
};

void RunStringCalls(const LibrarySettings& settings, const MemoryControl& control,
                    const std::function<void(StringCalls&)>& calls, Caller caller = Caller()) {
    StringCalls strings(caller, control);
    calls(strings);
    PlaceStrings(caller);
    RoutineProgram program({QM_LOAD_MEMSTR, QM_PGMRAM_CMP, QM_PGMPGM_CMP}, caller, settings);
    Results r = program.Run();
    strings.Check(r, program.Sim());
}

// The few calls that each kind of memory control runs. A read in page 0x20
// finds the far string, or, where the set-up clears bit 21 of the table
// pointer, the near string at the same low address.
void CallsForEveryKind(StringCalls& s, const MemoryControl& control) {
    s.Copy("KVC_HELLO", false);
    if (control.clearsBit21) s.Copy("KVC_HELLO", true, 0x20);
    else s.Copy("KVC_FAR", true, 0x20);
    s.CompareWithRam("KVC_HELLO", "Hello, world");
    s.CompareWithRam("KVC_HELLO", "Hello, there");
    if (control.clearsBit21) s.CompareWithRam("KVC_HELP", "Help", true, 0x20);
    s.ComparePrograms("KVC_HELLO", "KVC_HELLO2");
    s.ComparePrograms("KVC_HELP", "KVC_HELLO");
    if (control.clearsBit21) s.ComparePrograms("KVC_HELLO", "KVC_HELLO2", true, 0x20, 0x20);
    else s.ComparePrograms("KVC_FAR", "KVC_NEAR_FAR", true, 0x20, 0);
}

}  // namespace

// On the 18F4520 (EECON1, the default kind): copies of every string, empty
// and long ones, across a bank boundary, joined as a concatenation, near and
// far; comparisons equal, less, greater, prefix either way, with bytes above
// 127; both strings in program memory, the same one twice included. Every
// call leaves EEPGD set in EECON1.
TEST(PgmStringRoutines, CopiesAndComparisonsInGpsim) {
    MemoryControl control;
    control.prepare = [](Caller& c) { c.Load("EECON1", 0x40); };
    control.keep = [](Caller& c) { c.Keep("EECON1"); };
    control.check = [](Results& r) { EXPECT_EQ(r.Byte(), 0x80) << "EECON1"; };
    Caller caller;
    RunStringCalls(
        {}, control,
        [&caller](StringCalls& s) {
            for (const ProgramString& string : kNear) s.Copy(string.label, false);
            s.Copy("KVC_HELLO", true);
            s.Copy("KVC_FAR", true, 0x20);
            s.Copy("KVC_FAR", true, 0x20, "KVC_A");
            s.Copy("KVC_HELLO", false, 0, "KVC_A");
            s.Copy("KVC_EMPTY", false, 0, "KVC_HELP");
            // A copy across the boundary of banks 1 and 2.
            caller.ReserveArea(0x1F8 - Caller::kResultArea - caller.ResultBytes(), 0);
            s.Copy("KVC_HELLO_X", false);

            const std::vector<std::pair<const char*, std::string>> ramCases = {
                {"KVC_EMPTY", ""},           {"KVC_A", "A"},          {"KVC_HELLO", "Hello, world"},
                {"KVC_HELLO", "Hello, world!"}, {"KVC_HELLO_X", "Hello, world"}, {"KVC_HELP", "Hello, world"},
                {"KVC_HELLO", "Help"},       {"KVC_A", ""},           {"KVC_EMPTY", "A"},
                {"KVC_HIGH", "\xC8\x02"},    {"KVC_HIGH", "\x10"},    {"KVC_A", "\xC8"},
                {"KVC_LONG", TextOf("KVC_LONG")},
            };
            for (const auto& [label, ram] : ramCases) s.CompareWithRam(label, ram);
            s.CompareWithRam("KVC_FAR", "FAR!", true, 0x20);
            s.CompareWithRam("KVC_FAR", "FAX", true, 0x20);
            s.CompareWithRam("KVC_A", "A", true);

            const std::vector<std::pair<const char*, const char*>> programCases = {
                {"KVC_HELLO", "KVC_HELLO"},  {"KVC_HELLO", "KVC_HELLO2"}, {"KVC_HELLO", "KVC_HELLO_X"},
                {"KVC_HELLO_X", "KVC_HELLO"}, {"KVC_HELP", "KVC_HELLO"},  {"KVC_HELLO", "KVC_HELP"},
                {"KVC_EMPTY", "KVC_EMPTY2"}, {"KVC_EMPTY", "KVC_A"},      {"KVC_A", "KVC_EMPTY"},
                {"KVC_HIGH", "KVC_HIGH2"},   {"KVC_HIGH2", "KVC_HIGH"},   {"KVC_HIGH", "KVC_A"},
                {"KVC_ONE_A", "KVC_ONE_B"},
            };
            for (const auto& [first, second] : programCases) s.ComparePrograms(first, second);
            // Strings in different 64 KB pages, either first.
            s.ComparePrograms("KVC_FAR", "KVC_NEAR_FAR", true, 0x20, 0);
            s.ComparePrograms("KVC_NEAR_FAR", "KVC_FAR", true, 0, 0x20);
            s.ComparePrograms("KVC_HELP", "KVC_FAR", true, 0, 0x20);
            s.ComparePrograms("KVC_FAR", "KVC_FAR", true, 0x20, 0x20);
            s.ComparePrograms("KVC_A", "KVC_A", true, 0, 0);
        },
        caller);
}

// Every kind of memory control, with register operands as addresses: a
// device without EEPROM has no set-up and leaves EECON1 alone; NVMCON1 (kind
// 1, outside the access bank) gets bit 7 alone with BSR restored; NVMCON0
// (kind 2) loses its NVMEN bit; kinds 2 and 3 clear bit 21 of the table
// pointer. The 18F4520 lacks the NVMCON registers, so the test gives it
// some in free RAM.
TEST(PgmStringRoutines, EveryKindOfMemoryControlInGpsim) {
    struct Kind {
        const char* name;
        uint32_t eeprom, kind;
        MemoryControl control;
    };
    MemoryControl none, kind1, kind2, kind3;
    none.prepare = [](Caller& c) { c.Load("EECON1", 0); };
    none.keep = [](Caller& c) { c.Keep("EECON1"); };
    none.check = [](Results& r) { EXPECT_EQ(r.Byte(), 0) << "EECON1 without EEPGD"; };
    kind1.prepare = [](Caller& c) {
        c.Line("    movlb 3");
        c.LoadW(0x5A);
        c.Line("    movwf NVMCON1,1");
        c.Line("    movlb 2");
    };
    kind1.keep = [](Caller& c) {
        c.Keep("BSR");
        c.Keep("NVMCON1");
    };
    kind1.check = [](Results& r) {
        EXPECT_EQ(r.Byte(), 2) << "BSR";
        EXPECT_EQ(r.Byte(), 0x80) << "NVMCON1";
    };
    kind2.clearsBit21 = kind3.clearsBit21 = true;
    kind2.prepare = [](Caller& c) { c.Load("NVMCON0", 0xFF); };
    kind2.keep = [](Caller& c) { c.Keep("NVMCON0"); };
    kind2.check = [](Results& r) { EXPECT_EQ(r.Byte(), 0x7F) << "NVMCON0"; };
    const Kind kinds[] = {
        {"no EEPROM", 0, 0, none},
        {"NVMCON1", 256, 1, kind1},
        {"NVMCON0", 256, 2, kind2},
        {"TBLPTRU only", 256, 3, kind3},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        LibrarySettings settings;
        settings.showLibVar = 0;
        settings.extraRegisters = {{"NVMCON1", 0x3F0}, {"NVMCON0", 0x7E}};
        settings.adjust = [&k] {
            Device.EepromSize = k.eeprom;
            Device.NvmKind = k.kind;
        };
        RunStringCalls(settings, k.control, [&k](StringCalls& s) { CallsForEveryKind(s, k.control); });
    }
}

}  // namespace pgm_string_routines_test
