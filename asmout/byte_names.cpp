#include "asmout/byte_names.h"

#include "asmout/asm_state.h"
#include "driver/port_names.h"
#include "driver/settings.h"

#include <algorithm>

// Names are kept whole, however long: a byte name that no declaration
// could have made is then reported by the symbol lookup or the assembler,
// never cut into the name of another symbol.
//
// Byte 1 of a device register pair taken as a word (PRODL, the product's low
// byte) is the pair's alias (PRODLH) that create_lh defines; without the
// alias it is the register of the same name ending in H (PRODH).
//
// A RAM address written as a number has no byte names: its byte k is the
// address k higher, written as a number too ("34H" would be read by the
// assembler as the hexadecimal 0x34).
std::string ByteName(const std::string& name, int byte) {
    const bool address = !name.empty() && name.size() <= 9 &&
                         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (address) return std::to_string(std::stoul(name) + static_cast<unsigned long>(byte));
    if (byte == 0) return name;
    if (byte == 1 && Config.CreateLh != 1 && name.ends_with('L') && IsDeviceRegister(name)) {
        std::string high = name;
        high.back() = 'H';
        if (IsDeviceRegister(high)) return high;
    }
    std::string text = name;
    text.append(byte, 'H');
    return text;
}

void MakeHighByteName1(const std::string& name) { Asm.HighByteName1 = ByteName(name, 1); }
void MakeHighByteName2(const std::string& name) { Asm.HighByteName2 = ByteName(name, 1); }

namespace {

void FillByteNames(ByteNameSet& set, const std::string& name) {
    set.H = ByteName(name, 1);
    set.HH = ByteName(name, 2);
    set.HHH = ByteName(name, 3);
}

}  // namespace

void MakeLongByteNamesA(const std::string& name) { FillByteNames(Asm.ByteNamesA, name); }
void MakeLongByteNamesB(const std::string& name) { FillByteNames(Asm.ByteNamesB, name); }
void MakeLongByteNamesC(const std::string& name) { FillByteNames(Asm.ByteNamesC, name); }
void MakeLongByteNamesD(const std::string& name) { FillByteNames(Asm.ByteNamesD, name); }

uint32_t DecimalTextValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? 0u - value : value;
}

void SplitConstBytes(const std::string& text) {
    const uint32_t value = DecimalTextValue(text);
    Asm.ConstLowByte = static_cast<int32_t>(value & 0xFF);
    Asm.ConstHighByte = static_cast<int32_t>(value >> 8);
    Asm.ConstLowByteText = std::to_string(Asm.ConstLowByte);
    Asm.ConstHighByteText = std::to_string(Asm.ConstHighByte);
}
