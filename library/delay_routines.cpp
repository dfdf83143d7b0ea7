#include "library/delay_routines.h"

#include "driver/device.h"
#include "library/routine_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ranges>
#include <string>

namespace {

// The microsecond bodies are busy loops with exact cycle budgets. Pads
// fill time, written as a code of symbols: B "bra $ + 2" (2 cycles), n
// "nop", N a watchdog one-cycle pad, W a watchdog two-cycle pad, and a
// digit d a W loop of d (3 × d cycles, W left at 0). Blanks separate.

enum class Entry : uint8_t {
    Bnc,       // "bnc" to the high-byte step
    BtfssBra,  // "btfss STATUS,0" and "bra" to it
};

enum class Tail : uint8_t { None, T1, T2, T3, T4, T5, T6, T7, T8, T9 };

// What the body costs. A DELAYUS statement that loads a count in W and
// calls QMDLYUS (3 cycles) takes count × perCount + offset cycles, and
// perHighStep more once every 256 counts; the offset is the middle of the
// few cycles it varies by with the count. Counts too small for a first
// pass take count0 cycles from QMDLYUS to the end of its return.
struct UsCost {
    double perCount;
    double offset;
    uint8_t count0;
    uint8_t perHighStep = 0;
};

// One clock band. The band runs from its lower bound to the next band's.
// Which fields a body reads depends on its form.
struct UsDelayBand {
    uint8_t mhz;  // lower bound in whole MHz (0: the band below 4 MHz)
    uint8_t form;
    UsCost cost;
    uint8_t k = 253;  // forms 2 to 7: "addlw k" takes 256 - k counts off at entry
    uint8_t w = 0;  // forms 2, 3: the count loop adds w (255 - w + 1 counts a pass)
    Entry entry = Entry::BtfssBra;
    Tail tail = Tail::None;
    uint8_t c = 0;        // forms 4, 7: a W loop of c after the entry's subtraction
    const char* p0 = "";  // form 3: before the entry test; form 4: before "movlw 255"
    const char* p1 = "";  // forms 3: count loop; 4, 6, 7: before the first pass
    const char* p2 = "";  // form 3: high-byte step
    // Forms 4 to 7: the pad before each step of a pass; form 4 also has one
    // before its loop-back (s[steps]).
    std::array<const char*, 17> s{};
    uint8_t steps = 4;              // form 4: counts in a pass
    bool relative = false;          // relative branch targets in place of local labels
    bool reentry = false;           // form 4: passes re-enter at QMDLYUSLP0 (band 22)
    const char* lastStepInner = "";  // form 4: between addwf and addwfc of the last step
};

constexpr Entry Bnc = Entry::Bnc;
constexpr Tail T1 = Tail::T1, T2 = Tail::T2, T3 = Tail::T3, T4 = Tail::T4, T5 = Tail::T5, T6 = Tail::T6,
               T7 = Tail::T7, T8 = Tail::T8, T9 = Tail::T9;

// In band order, each with its body's cost. Most bands make exactly one
// microsecond per count at their lower bound; bands 5, 6, 7, 9, 11, 13 to
// 15, 19, 21 to 23, 31 and 47 do so at another clock near it.
//
// Bands 17, 18 and 26 are our own. 17 MHz needs 17 cycles for four counts,
// one less than four addwfc steps take, so band 17 makes sixteen steps in
// 68 cycles: the loop-back and, halfway, a watchdog pad take the two
// cycles over four a step. Band 18 counts two a pass of nine cycles. Band
// 26 is band 25's body with one more cycle a pass.
constexpr std::array<UsDelayBand, 61> UsDelayBands{{
    {.mhz = 0, .form = 1, .cost = {0.9, -5.05, 14}},
    {.mhz = 4, .form = 2, .cost = {1, 1, 19}, .k = 232, .w = 252, .tail = T2, .relative = true},
    {.mhz = 5, .form = 2, .cost = {4.0 / 3, -7.0 / 3, 19}, .k = 237, .w = 253, .entry = Bnc, .tail = T1},
    {.mhz = 6, .form = 2, .cost = {2, -7.5, 20}, .k = 241, .w = 254, .entry = Bnc, .tail = T1},
    {.mhz = 7, .form = 2, .cost = {2, 0.5, 20}, .k = 245, .w = 254, .entry = Bnc, .tail = T1},
    {.mhz = 8, .form = 2, .cost = {2, 1, 19}, .k = 244, .w = 254, .tail = T3},
    {.mhz = 9, .form = 2, .cost = {2, 6.5, 19}, .k = 248, .w = 254, .entry = Bnc, .tail = T1},
    {.mhz = 10, .form = 3, .cost = {2.5, -0.25, 17}, .k = 246, .w = 254, .tail = T5, .p1 = "n", .p2 = "N"},
    {.mhz = 11, .form = 3, .cost = {3, -6, 21}, .k = 245, .w = 254, .tail = T6, .p1 = "B", .p2 = "N n"},
    {.mhz = 12, .form = 3, .cost = {3, 0, 21}, .k = 247, .w = 254, .tail = T6, .p1 = "B", .p2 = "N n"},
    {.mhz = 13, .form = 3, .cost = {3, 7, 46}, .k = 241, .w = 254, .tail = T7, .p1 = "B", .p2 = "W"},
    {.mhz = 14, .form = 3, .cost = {4, -34.5, 15, 1}, .k = 242, .w = 255, .tail = T8, .p2 = "N"},
    {.mhz = 15, .form = 3, .cost = {4, -28.5, 21, 7}, .k = 242, .w = 255, .tail = T9, .p2 = "N 2"},
    {.mhz = 16, .form = 2, .cost = {4, 0, 15}, .k = 251, .w = 255, .tail = T4},
    {.mhz = 17, .form = 4, .cost = {4.25, 0, 10}, .k = 252, .s = {"", "", "", "", "", "", "", "", "W"}, .steps = 16},
    {.mhz = 18, .form = 3, .cost = {4.5, -0.25, 17},
     .k = 250, .w = 254, .entry = Bnc, .p0 = "B", .p1 = "B B N", .p2 = "B B N"},
    {.mhz = 19, .form = 3, .cost = {5, 0, 12}, .k = 252, .w = 255, .p1 = "n", .p2 = "N"},
    {.mhz = 20, .form = 3, .cost = {5, 0, 12}, .k = 252, .w = 255, .p1 = "n", .p2 = "N", .relative = true},
    {.mhz = 21, .form = 3, .cost = {5.5, -31.25, 18}, .k = 245, .w = 254, .p1 = "B B B N", .p2 = "B B B N"},
    {.mhz = 22, .form = 4, .cost = {5.75, 2.375, 12}, .s = {"B", "n", "N"}, .reentry = true, .lastStepInner = "n"},
    {.mhz = 23, .form = 3, .cost = {6, -27, 12}, .k = 248, .w = 255, .entry = Bnc, .p1 = "B", .p2 = "W"},
    {.mhz = 24, .form = 3, .cost = {6, 0, 15, 1}, .k = 252, .w = 255, .p0 = "N", .p1 = "B", .p2 = "N B"},
    {.mhz = 25, .form = 5, .cost = {6.25, 1.625, 12}, .s = {"N", "N", "N"}},
    {.mhz = 26, .form = 5, .cost = {6.5, 0, 12}, .s = {"N", "N", "N", "N"}},
    {.mhz = 27, .form = 4, .cost = {6.75, 0.375, 12}, .s = {"B", "B", "B", "B", "N"}},
    {.mhz = 28, .form = 4, .cost = {7, 0.5, 13}, .p1 = "N", .s = {"B", "B", "B", "B", "W"}},
    {.mhz = 29, .form = 4, .cost = {7.25, 0.625, 14}, .p1 = "N", .s = {"B N", "B", "B", "B", "B"}},
    {.mhz = 30, .form = 4, .cost = {7.5, 0.25, 14}, .p1 = "N", .s = {"B N", "B N", "B", "B", "B"}},
    {.mhz = 31, .form = 4, .cost = {8.25, -1.375, 14}, .p1 = "N", .s = {"B N", "B N", "B N", "B N", "B N"}},
    {.mhz = 32, .form = 6, .cost = {8, 0, 13}, .p1 = "N", .s = {"N"}},
    {.mhz = 33, .form = 5, .cost = {8.25, -0.375, 14}, .s = {"N B", "N B", "N B", "B"}},
    {.mhz = 34, .form = 4, .cost = {8.5, -2.25, 14}, .s = {"B B", "B N", "B N", "B N", "B N"}},
    {.mhz = 35, .form = 4, .cost = {8.75, -0.625, 16}, .p1 = "W", .s = {"B B", "B B", "B N", "B N", "B N"}},
    {.mhz = 36, .form = 4, .cost = {9, 0, 17}, .p1 = "B N", .s = {"B B", "B B", "B B", "B N", "B N"}},
    {.mhz = 37, .form = 4, .cost = {9.25, 0.625, 18}, .p1 = "B W", .s = {"B W", "B B", "B B", "B B", "B N"}},
    {.mhz = 38, .form = 4, .cost = {9.5, 0.75, 19}, .p1 = "B B N", .s = {"B W", "B B", "B B", "B B", "B B"}},
    {.mhz = 39, .form = 4, .cost = {9.75, -0.125, 19}, .p1 = "B B", .s = {"B B N", "B B", "B B", "B B", "B B"}},
    {.mhz = 40, .form = 6, .cost = {10, -1, 16}, .p1 = "B", .s = {"N B"}, .relative = true},
    {.mhz = 41, .form = 4, .cost = {10.25, 0.125, 20}, .p1 = "B B N", .s = {"B B N", "B B N", "B B N", "B B", "B B"}},
    {.mhz = 42, .form = 4, .cost = {10.5, 0.75, 21}, .p1 = "B B B", .s = {"B B N", "B B N", "B B N", "B B N", "B B"}},
    {.mhz = 43, .form = 4, .cost = {10.75, -0.125, 21},
     .p1 = "B B B", .s = {"B B N", "B B N", "B B N", "B B N", "B B N"}},
    {.mhz = 44, .form = 4, .cost = {11, 1, 23}, .p1 = "B B B N", .s = {"B B W", "B B N", "B B N", "B B N", "B B N"}},
    {.mhz = 45, .form = 4, .cost = {11.25, 0.625, 23},
     .p1 = "B B B N", .s = {"B B W", "B B B", "B B N", "B B N", "B B N"}},
    {.mhz = 46, .form = 4, .cost = {11.5, 0.25, 23},
     .p1 = "B B B N", .s = {"B B W", "B B B", "B B B", "B B N", "B B N"}},
    {.mhz = 47, .form = 6, .cost = {12, -3, 18}, .p1 = "B", .s = {"N B B"}, .relative = true},
    {.mhz = 49, .form = 4, .cost = {12.25, 1.125, 26},
     .p1 = "B B B B N", .s = {"B B B N", "B B B", "B B B", "B B B", "B B B"}},
    {.mhz = 50, .form = 4, .cost = {12.5, 0.75, 26},
     .p1 = "B B B B N", .s = {"B B B N", "B B B N", "B B B", "B B B", "B B B"}},
    {.mhz = 51, .form = 4, .cost = {12.75, 0.375, 26},
     .p1 = "B B B B N", .s = {"B B B N", "B B B N", "B B B N", "B B B", "B B B"}},
    {.mhz = 52, .form = 4, .cost = {13, 1, 27},
     .p1 = "B B B B B", .s = {"B B B N", "B B B N", "B B B N", "B B B N", "B B B"}},
    {.mhz = 53, .form = 4, .cost = {13.25, 1.125, 28},
     .c = 3, .p0 = "B", .s = {"B B B N", "B B B N", "B B B N", "B B B N", "B B B N"}},
    {.mhz = 54, .form = 4, .cost = {13.5, 1.25, 29},
     .c = 3, .p0 = "B", .s = {"B B B B", "B B B N", "B B B N", "B B B N", "B B B N"}},
    {.mhz = 55, .form = 4, .cost = {13.75, 0.875, 29},
     .c = 3, .p0 = "B", .s = {"B B B B", "B B B B", "B B B N", "B B B N", "B B B N"}},
    {.mhz = 56, .form = 7, .cost = {14, 0, 25}, .p1 = "B B B N", .s = {"B B B W"}},
    {.mhz = 57, .form = 4, .cost = {14.25, 1.125, 30},
     .c = 4, .s = {"B B B B", "B B B B", "B B B B", "B B B B", "B B B N"}},
    {.mhz = 58, .form = 4, .cost = {14.5, 1.25, 31},
     .c = 4, .p0 = "N", .s = {"B B B W", "B B B B", "B B B B", "B B B B", "B B B B"}},
    {.mhz = 59, .form = 4, .cost = {14.75, 1.375, 32},
     .c = 4, .p0 = "N", .s = {"B B B B N", "B B B B", "B B B B", "B B B B", "B B B B"}},
    {.mhz = 60, .form = 7, .cost = {15, 4, 31}, .c = 4, .s = {"B B B B N"}},
    {.mhz = 61, .form = 4, .cost = {15.25, 0.625, 32},
     .c = 4, .p0 = "N", .s = {"B B B B N", "B B B B N", "B B B B N", "B B B B", "B B B B"}},
    {.mhz = 62, .form = 4, .cost = {15.5, 1.25, 33},
     .c = 4, .p0 = "B", .s = {"B B B B N", "B B B B N", "B B B B N", "B B B B N", "B B B B"}},
    {.mhz = 63, .form = 4, .cost = {15.75, 1.375, 34},
     .c = 5, .s = {"B B B B N", "B B B B N", "B B B B N", "B B B B N", "B B B B N"}},
    {.mhz = 64, .form = 8, .cost = {16, 0, 13}},
}};

void Line(TextList& out, const std::string& text) { out.push_back(RoutineLine(text)); }

std::string Number(uint32_t value) { return std::to_string(value); }

void WriteWLoop(TextList& out, int count) {
    out.push_back("    movlw " + Number(count));
    Line(out, "    decfsz {WREG},1,0");
    out.push_back("    bra $ - 2");
}

void WritePads(TextList& out, const char* code) {
    for (const char* symbol = code; symbol && *symbol; ++symbol) {
        switch (*symbol) {
        case 'B': out.push_back("    bra $ + 2"); break;
        case 'n': out.push_back("    nop"); break;
        case 'N': WriteWatchdogPad1(out); break;
        case 'W': WriteWatchdogPad2(out); break;
        default:
            if (std::isdigit(static_cast<unsigned char>(*symbol))) WriteWLoop(out, *symbol - '0');
        }
    }
}

// The bytes of a pad without the watchdog. Relative branches span no W
// pad, whose watchdog form is longer.
uint32_t PadBytes(const char* code) {
    uint32_t bytes = 0;
    for (const char* symbol = code; symbol && *symbol; ++symbol) {
        if (std::isdigit(static_cast<unsigned char>(*symbol))) bytes += 6;
        else if (*symbol != ' ') bytes += 2;
    }
    return bytes;
}

// A local label, left out where the band branches by relative targets.
void Label(TextList& out, const UsDelayBand& band, const char* label) {
    if (!band.relative) out.push_back(label);
}

std::string Back(uint32_t bytes) { return "$ - " + Number(bytes); }
std::string Ahead(uint32_t bytes) { return "$ + " + Number(bytes); }

// Takes 256 - k counts off the low byte in W (carry 1 when it did not
// borrow) and keeps it in QM_SV0.
void WriteEntrySubtraction(TextList& out, uint32_t k) {
    out.push_back("    addlw " + Number(k));
    Line(out, "    movwf {QM_SV0},0");
}

void WriteEntryTest(TextList& out, Entry entry, const std::string& target) {
    if (entry == Entry::Bnc) {
        out.push_back("    bnc " + target);
        return;
    }
    Line(out, "    btfss {STATUS},0,0");
    out.push_back("    bra " + target);
}

// The tails spend the time of the counts that a pass of two or four
// counts could not: they test the low bits left in QM_SV0.
void WriteTail(TextList& out, Tail tail) {
    switch (tail) {
    case Tail::None: return;
    case Tail::T1:
        Line(out, "    btfsc {QM_SV0},0,0");
        WritePads(out, "B");
        Line(out, "    btfss {QM_SV0},1,0");
        out.push_back("    bra dlus@d");
        WritePads(out, "B");
        out.push_back("dlus@d");
        return;
    case Tail::T2:
        Line(out, "    btfsc {QM_SV0},0,0");
        WritePads(out, "B");
        Line(out, "    btfss {QM_SV0},1,0");
        out.push_back("    bra $ + 6");
        WritePads(out, "n B");
        return;
    case Tail::T3:
        WritePads(out, "n");
        for (int twice = 0; twice < 2; ++twice) {
            Line(out, "    btfsc {QM_SV0},0,0");
            WritePads(out, "B");
        }
        return;
    case Tail::T4: WritePads(out, "n"); return;
    case Tail::T5:
        WritePads(out, "N");
        for (int twice = 0; twice < 2; ++twice) {
            Line(out, "    btfsc {QM_SV0},0");
            WritePads(out, "B");
        }
        return;
    case Tail::T6:
        WritePads(out, "B");
        Line(out, "    btfss {QM_SV0},0");
        out.push_back("    bra QMDLYUSRT");
        WritePads(out, "B B");
        out.push_back("QMDLYUSRT");
        return;
    case Tail::T7:
        WriteWLoop(out, 9);
        Line(out, "    btfss {QM_SV0},0,0");
        out.push_back("    bra QMDLYUSRT");
        WritePads(out, "B B");
        out.push_back("QMDLYUSRT");
        return;
    case Tail::T8:
        Line(out, "    btfss {QM_SV0},0");
        WritePads(out, "B");
        return;
    case Tail::T9:
        Line(out, "    btfss {QM_SV0},0,0");
        WritePads(out, "B");
        return;
    }
}

// Form 1, below 4 MHz: the first pass takes 30 counts, each later one 10
// in 9 cycles.
void WriteForm1(TextList& out, const UsDelayBand&) {
    WriteRoutineLines(out, {
                               "    movwf {QM_SV0},0",
                               "    movlw 226",
                               "    bra QMDLYUSH",
                               "QMDLYUSLP",
                               "    movlw 246",
                               "QMDLYUSH",
                           });
    WritePads(out, "N");
    WriteRoutineLines(out, {
                               "    addwf {QM_SV0},1,0",
                               "    movlw 255",
                               "    btfss {STATUS},0,0",
                               "    addwf {QM_SV0H},1,0",
                               "    btfsc {STATUS},0,0",
                               "    bra QMDLYUSLP",
                               "    return 0",
                           });
}

// Form 2: the high byte complemented and counted up to zero; the count
// loop adds w to the low byte, 4 cycles a pass.
void WriteForm2(TextList& out, const UsDelayBand& band) {
    WriteEntrySubtraction(out, band.k);
    Line(out, "    comf {QM_SV0H},1,0");
    out.push_back("    movlw " + Number(band.w));
    WriteEntryTest(out, band.entry, band.relative ? Ahead(8) : "QMDLYUSH");
    Label(out, band, "QMDLYUSLP");
    Line(out, "    addwf {QM_SV0},1,0");
    Line(out, "    btfsc {STATUS},0,0");
    out.push_back("    bra " + (band.relative ? Back(4) : "QMDLYUSLP"));
    Label(out, band, "QMDLYUSH");
    Line(out, "    addwf {QM_SV0},1,0");
    WritePads(out, "N");
    Line(out, "    incfsz {QM_SV0H},1,0");
    out.push_back("    bra " + (band.relative ? Back(12) : "QMDLYUSLP"));
    WriteTail(out, band.tail);
    out.push_back("    return 0");
}

// Form 3: as form 2, with pads in the count loop (P1) and the high-byte
// step (P2), and the addend loaded again at every high-byte step.
void WriteForm3(TextList& out, const UsDelayBand& band) {
    const uint32_t p1 = PadBytes(band.p1), p2 = PadBytes(band.p2);
    WriteEntrySubtraction(out, band.k);
    Line(out, "    comf {QM_SV0H},1,0");
    WritePads(out, band.p0);
    WriteEntryTest(out, band.entry, band.relative ? Ahead(12 + p1) : "QMDLYUSH");
    Label(out, band, "QMDLYUSLP0");
    out.push_back("    movlw " + Number(band.w));
    Label(out, band, "QMDLYUSLP");
    WritePads(out, band.p1);
    Line(out, "    addwf {QM_SV0},1,0");
    Line(out, "    btfsc {STATUS},0,0");
    out.push_back("    bra " + (band.relative ? Back(4 + p1) : "QMDLYUSLP"));
    Line(out, "    addwf {QM_SV0},1,0");
    Label(out, band, "QMDLYUSH");
    WritePads(out, band.p2);
    Line(out, "    incfsz {QM_SV0H},1,0");
    out.push_back("    bra " + (band.relative ? Back(12 + p1 + p2) : "QMDLYUSLP0"));
    WriteTail(out, band.tail);
    out.push_back("    return 0");
}

// One count off the 16-bit count, returning once it goes below zero.
void WriteAddwfcStep(TextList& out, const char* inner = "") {
    Line(out, "    addwf {QM_SV0},1,0");
    WritePads(out, inner);
    Line(out, "    addwfc {QM_SV0H},1,0");
    Line(out, "    btfss {STATUS},0,0");
    out.push_back("    return 0");
}

// Form 4: four (band 17: sixteen) addwf/addwfc steps a pass, the pads
// spreading the pass's cycles over its steps. The first pass enters at its
// first addwfc, which takes the borrow of the entry's subtraction.
void WriteForm4(TextList& out, const UsDelayBand& band) {
    const char* head = band.reentry ? "QMDLYUSLP0" : "QMDLYUSLP";
    const char* firstCarry = band.reentry ? "QMDLYUSLP" : "QMDLYUSH";
    WriteEntrySubtraction(out, band.k);
    if (band.c) WriteWLoop(out, band.c);
    WritePads(out, band.p0);
    out.push_back("    movlw 255");
    WritePads(out, band.p1);
    out.push_back(std::string("    bra ") + firstCarry);
    out.push_back(head);
    Line(out, "    addwf {QM_SV0},1,0");
    out.push_back(firstCarry);
    WritePads(out, band.s[0]);
    Line(out, "    addwfc {QM_SV0H},1,0");
    Line(out, "    btfss {STATUS},0,0");
    out.push_back("    return 0");
    for (int step = 1; step < band.steps; ++step) {
        WritePads(out, band.s[step]);
        WriteAddwfcStep(out, step == band.steps - 1 ? band.lastStepInner : "");
    }
    WritePads(out, band.s[band.steps]);
    out.push_back(std::string("    bra ") + head);
}

// The step of forms 5 and 6: 255 added to the low byte, and to the high
// byte only on a borrow; both paths take the same time.
void WriteSkippedHighStep(TextList& out) {
    WriteRoutineLines(out, {
                               "    btfss {STATUS},0,0",
                               "    addwf {QM_SV0H},1,0",
                               "    btfss {STATUS},0,0",
                               "    return 0",
                           });
}

// Form 5: four such steps a pass.
void WriteForm5(TextList& out, const UsDelayBand& band) {
    WriteEntrySubtraction(out, band.k);
    WriteRoutineLines(out, {"    movlw 255", "    bra QMDLYUSH", "QMDLYUSLP", "    addwf {QM_SV0},1,0", "QMDLYUSH"});
    WritePads(out, band.s[0]);
    WriteSkippedHighStep(out);
    for (int step = 1; step < 4; ++step) {
        WritePads(out, band.s[step]);
        Line(out, "    addwf {QM_SV0},1,0");
        WriteSkippedHighStep(out);
    }
    out.push_back("    bra QMDLYUSLP");
}

// Form 6: one such step a pass.
void WriteForm6(TextList& out, const UsDelayBand& band) {
    WriteEntrySubtraction(out, band.k);
    out.push_back("    movlw 255");
    WritePads(out, band.p1);
    out.push_back("    bra " + (band.relative ? Ahead(4) : "QMDLYUSH"));
    Label(out, band, "QMDLYUSLP");
    Line(out, "    addwf {QM_SV0},1,0");
    Label(out, band, "QMDLYUSH");
    WritePads(out, band.s[0]);
    WriteSkippedHighStep(out);
    out.push_back("    bra " + (band.relative ? Back(10 + PadBytes(band.s[0])) : "QMDLYUSLP"));
}

// Form 7: one addwf/addwfc step a pass; the first pass skips its addwf.
void WriteForm7(TextList& out, const UsDelayBand& band) {
    WriteEntrySubtraction(out, band.k);
    if (band.c) WriteWLoop(out, band.c);
    out.push_back("    movlw 255");
    WritePads(out, band.p1);
    out.push_back("    bra $ + 4");
    out.push_back("QMDLYUSH");
    WriteAddwfcStep(out, band.s[0]);
    out.push_back("    bra QMDLYUSH");
}

// Form 8, 64 MHz and above: 16 cycles a count, one microsecond at 64 MHz.
void WriteForm8(TextList& out, const UsDelayBand&) {
    WriteEntrySubtraction(out, 254);
    WritePads(out, "N B B");
    WriteRoutineLines(out, {
                               "    clrf {WREG},0",
                               "    subwfb {QM_SV0H},1",
                               "    btfss {STATUS},0,0",
                               "    return 0",
                               "    decf {QM_SV0},1",
                           });
    WritePads(out, "B B");
    out.push_back("    bra $ - 20");
}

using FormWriter = void (*)(TextList&, const UsDelayBand&);
constexpr FormWriter kFormWriters[] = {nullptr,    WriteForm1, WriteForm2, WriteForm3, WriteForm4,
                                       WriteForm5, WriteForm6, WriteForm7, WriteForm8};

const UsDelayBand& BandOf(uint32_t clockHz) {
    const uint32_t mhz = clockHz / 1000000;
    const UsDelayBand* found = &UsDelayBands[0];
    for (const UsDelayBand& band : UsDelayBands)
        if (band.mhz <= mhz) found = &band;
    return *found;
}

// The inner count: 16 bits, and never below 7, which the slowest clocks
// get.
constexpr uint32_t kSmallestMsInnerCount = 7, kLargestMsInnerCount = 65535;

// The millisecond loop's own cycles a pass: 7 to count down and test, 3
// to load the inner count, and the rcall and the bra.
constexpr double kMsPassOwnCycles = 14;

// One millisecond pass that hands `count` to QMDLYUS16. QMDLYUS16 costs a
// cycle less than QMDLYUS, and the pass has no statement's load and call.
double MsPassCycles(const UsCost& cost, uint32_t count) {
    const double atQmdlyus =
        std::max<double>(cost.count0, count * cost.perCount + (count >> 8) * cost.perHighStep + cost.offset - 3);
    return kMsPassOwnCycles + atQmdlyus - 1;
}

}  // namespace

// The body of many bands does not count one microsecond per count at every
// clock it serves (a band is a whole MHz wide, some count at the rate of a
// clock near their lower bound, one body serves every clock from 64 MHz
// up), so the count comes from what the body really costs at this clock:
// the pass closest to a millisecond, the shorter on a tie. Where even the
// smallest count makes a longer pass, the smallest it is.
uint32_t MsInnerCount(uint32_t clockHz) {
    const UsCost& cost = BandOf(clockHz).cost;
    const double millisecond = clockHz / 4000.0;
    // The pass grows with the count: find the first count whose pass is
    // longer than a millisecond, then take it or the one before.
    const auto counts = std::views::iota(kSmallestMsInnerCount, kLargestMsInnerCount);
    const auto longer = std::ranges::partition_point(
        counts, [&](uint32_t count) { return MsPassCycles(cost, count) <= millisecond; });
    uint32_t count = kSmallestMsInnerCount + static_cast<uint32_t>(longer - counts.begin());
    if (count > kSmallestMsInnerCount &&
        millisecond - MsPassCycles(cost, count - 1) <= MsPassCycles(cost, count) - millisecond)
        --count;
    // Counts too small for the body's first pass all make the shortest pass.
    if (MsPassCycles(cost, count) == MsPassCycles(cost, kSmallestMsInnerCount)) count = kSmallestMsInnerCount;
    return count;
}

// The two loads of the inner count's high byte take two cycles in either
// form, so every count costs what MsPassCycles says.
void WriteDelayMs(TextList& out) {
    const uint32_t inner = MsInnerCount(Device.ClockHz);
    const uint32_t high = inner >> 8, low = inner & 255;
    WriteRoutineLines(out, {
                               "QMDLYMS",
                               "    clrf {QM_SV1H},0",
                               "QMDLYMS16",
                               "    movwf {QM_SV1},0",
                               "QMDLYMSLP",
                               "    movlw 255",
                               "    addwf {QM_SV1},1,0",
                               "    btfss {STATUS},0,0",
                               "    addwf {QM_SV1H},1,0",
                               "    nop",
                               "    btfss {STATUS},0,0",
                               "    return 0",
                           });
    if (high == 0) WriteRoutineLines(out, {"    clrf {QM_SV0H},0", "    nop"});
    else {
        out.push_back("    movlw " + std::to_string(high));
        out.push_back(RoutineLine("    movwf {QM_SV0H},0"));
    }
    out.push_back("    movlw " + std::to_string(low));
    out.push_back("    rcall QMDLYUS16");
    out.push_back("    bra QMDLYMSLP");
}

UsBandName UsDelayBandOf(uint32_t clockHz) {
    const UsDelayBand& band = BandOf(clockHz);
    return {band.mhz, band.form};
}

void WriteDelayUs(TextList& out) {
    const UsDelayBand& band = BandOf(Device.ClockHz);
    WriteRoutineLines(out, {"QMDLYUS", "    clrf {QM_SV0H},0", "QMDLYUS16"});
    kFormWriters[band.form](out, band);
}
