/*
 * Each case takes fresh RAM, emits its lines into the program and writes the bytes it should leave
 * into the model. Addresses and label numbers only grow, so cases do not overlap. RamString must
 * precede Source for the same name, which looks its address up.
 */
#include "support/string_cases.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// Appending the literal "\0" would add nothing, as it reads as an empty C string.
std::string Terminated(const std::string& text) { return text + std::string(1, '\0'); }

std::string DataLine(const std::vector<uint8_t>& bytes) {
    std::string line = "@ db ";
    for (size_t i = 0; i < bytes.size(); ++i) line += (i ? "," : "") + std::to_string(bytes[i]);
    return line + "\n";
}

uint32_t StringCases::Place(size_t size) {
    const uint32_t at = next_;
    // The extra byte stays unassigned: Place(4) at 0x100 returns 0x100 and moves on to 0x105,
    // leaving 0x104 to reveal an overrun.
    next_ += static_cast<uint32_t>(size) + 1;
    return at;
}

void StringCases::RamString(const std::string& name, const char* label, const std::string& text) {
    const uint32_t at = Place(text.size() + 1);
    p_.Case("RAM string " + name);
    p_.Point(0, at);
    if (label) {
        p_.Line(std::string("CODELOAD#EA ") + label);
        p_.Line("ASSIGN#CS");
    } else {
        // Only the first character is emitted, so without a label `text` must be exactly one
        // character.
        p_.Line("ASSIGNCHAR#CS " + std::to_string(static_cast<uint8_t>(text[0])));
    }
    p_.ram.Write(at, Bytes(Terminated(text)));
    p_.Capture("FSR0L", at + static_cast<uint32_t>(text.size()));
    ramStrings_[name] = at;
}

void StringCases::Writes(const std::string& what, const std::vector<std::string>& lines, const std::string& written) {
    const uint32_t at = Place(written.size());
    p_.Case(what);
    p_.Point(0, at);
    for (const std::string& line : lines) p_.Line(line);
    p_.ram.Write(at, Bytes(written));
    // "AB" with its terminator and "AB" left open both expect FSR0L at `at` + 2.
    const bool terminated = !written.empty() && written.back() == '\0';
    p_.Capture("FSR0L", at + static_cast<uint32_t>(written.size()) - (terminated ? 1 : 0));
}

void StringCases::Compares(const std::string& what, const std::vector<std::string>& lines, bool equal) {
    for (const char* jump : {"EQUAL#STR", "NOTEQUAL#STR"}) {
        const bool jumps = (std::string(jump) == "EQUAL#STR") == equal;
        const std::string result = p_.Absolute("BYTE", nextResult_);
        const std::string label = "JUMPED" + std::to_string(labels_++);
        p_.Case(what + " " + jump);
        // Set ahead of the compare, so nothing comes between it and the jump; falling through
        // overwrites the 2 with 1.
        p_.Line(result + " = 2");
        for (const std::string& line : lines) p_.Line(line);
        p_.Line(std::string(jump) + " " + label);
        p_.Line(result + " = 1");
        p_.Line(label + ":");
        p_.ram.Write(nextResult_++, {static_cast<uint8_t>(jumps ? 2 : 1)});
    }
}
