/*
 * Carries out reads, writes and arithmetic on a modelled RAM in which each byte has a value and an
 * open flag saying that the value is not known. A caller asks Known or BytesKnown first, since the
 * readers return an open byte's value without complaint. Results pass from ModelIntegerOperation
 * or FloatToInteger to a writer, which cuts them to the destination and updates the flags. An
 * empty optional means the model makes no prediction.
 */
#include "support/random_model.h"

uint32_t ReadInteger(const ModelRam& ram, const ModelOperand& o) {
    switch (o.kind) {
    case ModelOperand::Constant: return static_cast<uint32_t>(o.number);
    case ModelOperand::Bit: return (ram.bytes.at(o.First()) >> (o.bit % 8)) & 1;
    case ModelOperand::FloatConstant: return 0;
    case ModelOperand::Memory: break;
    }
    uint32_t value = 0;
    // The lowest address holds the lowest byte, so the loop starts at the top: 0x34 followed by
    // 0x12 reads as 0x1234.
    for (int k = o.width - 1; k >= 0; --k) value = value << 8 | ram.bytes.at(o.address + k);
    return value;
}

bool Known(const ModelRam& ram, const ModelOperand& o) {
    // A float with a known exponent of 0 is zero whatever its other bytes.
    if (o.kind == ModelOperand::Memory && o.isFloat && !ram.open.at(o.address) && ram.bytes.at(o.address) == 0)
        return true;
    // A constant has First() equal to End(), so the loop does not run and it counts as known.
    for (uint32_t at = o.First(); at < o.End(); ++at)
        if (ram.open.at(at)) return false;
    return true;
}

int64_t ComparedNumber(const ModelRam& ram, const ModelOperand& o) {
    return o.kind == ModelOperand::Constant ? o.number : static_cast<int64_t>(ReadInteger(ram, o));
}

Float4 ReadFloat(const ModelRam& ram, const ModelOperand& o) {
    if (o.kind == ModelOperand::FloatConstant) return o.floating;
    Float4 value;
    for (int k = 0; k < 4; ++k) value[k] = ram.bytes.at(o.address + k);
    return value;
}

Float4 AsFloat(const ModelRam& ram, const ModelOperand& o) { return AsFloat(ram, o, true); }

Float4 AsFloat(const ModelRam& ram, const ModelOperand& o, bool round) {
    if (IsFloatOperand(o)) return ReadFloat(ram, o);
    // An integer constant rounds as a variable converts with rounding on.
    if (o.kind == ModelOperand::Constant) return ModelFromInt(o.number, true);
    return ModelFromInt(ReadInteger(ram, o), round);
}

bool IsFloatOperand(const ModelOperand& o) { return o.isFloat || o.kind == ModelOperand::FloatConstant; }

void WriteInteger(ModelRam& ram, const ModelOperand& destination, uint32_t value) {
    if (destination.kind == ModelOperand::Bit) {
        // A bit written into an open byte leaves the byte open.
        uint8_t& byte = ram.bytes.at(destination.First());
        // The bit number may exceed 7: bit 10 lies in the byte at address + 1 under mask 0x04.
        const uint8_t mask = static_cast<uint8_t>(1u << destination.bit % 8);
        byte = value & 1 ? byte | mask : byte & ~mask;
        return;
    }
    for (int k = 0; k < destination.width; ++k) {
        ram.bytes.at(destination.address + k) = static_cast<uint8_t>(value >> 8 * k);
        ram.open.at(destination.address + k) = false;
    }
}

void WriteFloat(ModelRam& ram, const ModelOperand& destination, const Float4& value) {
    for (int k = 0; k < 4; ++k) {
        ram.bytes.at(destination.address + k) = value[k];
        // A nonzero exponent byte also closes the other three, which an earlier zero may have left
        // open.
        ram.open.at(destination.address + k) = k > 0 && value[0] == 0;
    }
}

std::optional<uint32_t> ModelIntegerOperation(const std::string& op, uint32_t a, uint32_t b) {
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (op == "&") return a & b;
    if (op == "|") return a | b;
    if (op == "^") return a ^ b;
    // C++ leaves a 32-bit shift by 32 or more undefined, so that case is answered before shifting.
    if (op == "<<") return b >= 32 ? 0 : a << b;
    if (op == ">>") return b >= 32 ? 0 : a >> b;
    // Only the two divisions get this far; a zero b is valid for every operation above.
    if (b == 0) return std::nullopt;
    if (op == "/") return a / b;
    return a % b;  // "//"
}

uint32_t ShiftCountOf(const ModelOperand& count, uint32_t value) {
    return count.kind == ModelOperand::Constant ? value : value & 0xFF;
}

bool BytesKnown(const ModelRam& ram, uint32_t first, uint32_t count) {
    for (uint32_t at = first; at < first + count; ++at)
        if (ram.open.at(at)) return false;
    return true;
}

void WriteBytes(ModelRam& ram, uint32_t first, const std::vector<uint8_t>& bytes) {
    for (size_t k = 0; k < bytes.size(); ++k) {
        ram.bytes.at(first + k) = bytes[k];
        ram.open.at(first + k) = false;
    }
}

std::optional<std::vector<uint8_t>> ModelRamString(const ModelRam& ram, uint32_t at, uint32_t ramEnd) {
    std::vector<uint8_t> text;
    for (;; ++at) {
        // The limits are tested before the byte is read. With 24 characters collected a terminator
        // is still accepted; a 25th ends the search.
        if (at >= ramEnd || ram.open.at(at) || text.size() > 24) return std::nullopt;
        if (ram.bytes.at(at) == 0) return text;
        text.push_back(ram.bytes.at(at));
    }
}

int64_t SignedValue(uint32_t value, int width) {
    if (width == 1) return static_cast<int8_t>(value);
    if (width == 2) return static_cast<int16_t>(value);
    return static_cast<int32_t>(value);
}

std::optional<uint32_t> FloatToInteger(const Float4& value, int width) {
    const double v = ToDouble(value);
    // The upper half of a DWORD's range goes first, because the signed conversion below would
    // report 3000000000 as overflow.
    if (width == 4 && v >= 2147483648.0 && v < 4294967296.0) return static_cast<uint32_t>(v);
    const IntOutcome i = ModelToInt(value);
    if (i.flags & kOverflowBit) return std::nullopt;
    return i.value;
}

