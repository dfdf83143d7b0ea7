#include "asmout/byte_names.h"

#include "asmout/asm_state.h"
#include "driver/port_names.h"
#include "driver/settings.h"

// Names are kept whole, however long: a byte name that no declaration
// could have made is then reported by the symbol lookup or the assembler,
// never cut into the name of another symbol.
//
// Byte 1 of a device register pair taken as a word (PRODL, the product's low
// byte) is the pair's alias (PRODLH) that create_lh defines; without the
// alias it is the register of the same name ending in H (PRODH).
std::string ByteName(const std::string& name, int byte) {
    if (byte == 1 && Config.CreateLh != 1 && name.ends_with('L') && IsDeviceRegister(name)) {
        std::string high = name;
        high.back() = 'H';
        if (IsDeviceRegister(high)) return high;
    }
    return name + std::string(byte, 'H');
}

void MakeHighByteName1(const std::string& name) { Asm.HighByteName1 = ByteName(name, 1); }
void MakeHighByteName2(const std::string& name) { Asm.HighByteName2 = ByteName(name, 1); }

void MakeByteNameA_H(const std::string& name) { Asm.ByteNamesA.H = ByteName(name, 1); }
void MakeByteNameA_HH(const std::string& name) { Asm.ByteNamesA.HH = ByteName(name, 2); }
void MakeByteNameA_HHH(const std::string& name) { Asm.ByteNamesA.HHH = ByteName(name, 3); }
void MakeByteNameB_H(const std::string& name) { Asm.ByteNamesB.H = ByteName(name, 1); }
void MakeByteNameB_HH(const std::string& name) { Asm.ByteNamesB.HH = ByteName(name, 2); }
void MakeByteNameB_HHH(const std::string& name) { Asm.ByteNamesB.HHH = ByteName(name, 3); }
void MakeByteNameC_H(const std::string& name) { Asm.ByteNamesC.H = ByteName(name, 1); }
void MakeByteNameC_HH(const std::string& name) { Asm.ByteNamesC.HH = ByteName(name, 2); }
void MakeByteNameC_HHH(const std::string& name) { Asm.ByteNamesC.HHH = ByteName(name, 3); }
void MakeByteNameD_H(const std::string& name) { Asm.ByteNamesD.H = ByteName(name, 1); }
void MakeByteNameD_HH(const std::string& name) { Asm.ByteNamesD.HH = ByteName(name, 2); }
void MakeByteNameD_HHH(const std::string& name) { Asm.ByteNamesD.HHH = ByteName(name, 3); }

void MakeLongByteNamesA(const std::string& name) {
    MakeByteNameA_H(name);
    MakeByteNameA_HH(name);
    MakeByteNameA_HHH(name);
}
void MakeLongByteNamesB(const std::string& name) {
    MakeByteNameB_H(name);
    MakeByteNameB_HH(name);
    MakeByteNameB_HHH(name);
}
void MakeLongByteNamesC(const std::string& name) {
    MakeByteNameC_H(name);
    MakeByteNameC_HH(name);
    MakeByteNameC_HHH(name);
}
void MakeLongByteNamesD(const std::string& name) {
    MakeByteNameD_H(name);
    MakeByteNameD_HH(name);
    MakeByteNameD_HHH(name);
}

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
