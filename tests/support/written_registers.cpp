#include "support/written_registers.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr uint32_t kPcl = 0xFF9, kPclath = 0xFFA, kPclatu = 0xFFB;
constexpr uint32_t kProdl = 0xFF3, kProdh = 0xFF4, kTablat = 0xFF5;
constexpr uint32_t kTblptrl = 0xFF6, kTblptrh = 0xFF7, kTblptru = 0xFF8;

// FSRn's low byte, and the registers through which an access steps it.
struct Pointer {
    uint32_t low;
    uint32_t stepping[3];  // POSTINCn, POSTDECn, PREINCn
};
const Pointer kPointers[] = {
    {0xFE9, {0xFEE, 0xFED, 0xFEC}},
    {0xFE1, {0xFE6, 0xFE5, 0xFE4}},
    {0xFD9, {0xFDE, 0xFDD, 0xFDC}},
};

// The indirect registers of each pointer: INDFn down to PLUSWn.
bool IsIndirect(uint32_t address) {
    for (const Pointer& p : kPointers)
        if (address >= p.low + 2 && address <= p.low + 6) return true;
    return false;
}

// What reading or writing `address` does besides the data it moves.
void SideEffects(uint32_t address, std::set<uint32_t>& out) {
    if (address == kPcl) {
        out.insert({kPclath, kPclatu});
        return;
    }
    for (const Pointer& p : kPointers)
        for (uint32_t stepping : p.stepping)
            if (address == stepping) out.insert({p.low, p.low + 1});
}

// A write of the data itself into `address`.
void Store(uint32_t address, std::set<uint32_t>& out) {
    if (address != kPcl && !IsIndirect(address)) out.insert(address);
}

// The full address of a file operand `f` with access bit `a`.
uint32_t FileAddress(const ListedProgram& program, const ListedInstruction& ins, bool a, uint8_t f) {
    if (!a) return f < 0x80 ? f : 0xF00u | f;
    const std::optional<uint32_t> address = program.Evaluate(ins.operand);
    if (!address) throw std::runtime_error("banked operand that cannot be read: " + ins.source);
    return *address;
}

// Byte-oriented instructions with a destination bit, by their top six
// bits (decf, iorwf, andwf, xorwf, comf, addwfc, addwf, incf, decfsz, rrcf,
// rlcf, swapf, incfsz, rrncf, rlncf, infsnz, dcfsnz, movf, subfwb, subwfb,
// subwf).
constexpr uint16_t kDestinationOps[] = {0x01, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                        0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
constexpr uint16_t kMovf = 0x14;

}  // namespace

std::set<uint32_t> InstructionWrites(const ListedProgram& program, const ListedInstruction& ins) {
    std::set<uint32_t> out;
    const uint16_t op = ins.words.at(0);
    const bool a = (op >> 8) & 1;
    const uint8_t f = op & 0xFF;
    auto access = [&](bool stores) {
        const uint32_t address = FileAddress(program, ins, a, f);
        SideEffects(address, out);
        if (stores) Store(address, out);
    };
    const uint16_t top6 = op >> 10;
    for (uint16_t destinationOp : kDestinationOps)
        if (top6 == destinationOp) {
            access(((op >> 9) & 1) && top6 != kMovf);
            return out;
        }
    switch (op >> 12) {
    case 0x0:
        if ((op >> 9) == 0x01) {  // mulwf
            access(false);
            out.insert({kProdl, kProdh});
        } else if ((op & 0xFF00) == 0x0D00) {  // mullw
            out.insert({kProdl, kProdh});
        } else if (op >= 0x0008 && op <= 0x000F) {  // tblrd, tblwt; *+ *- +* step TBLPTR
            if (op <= 0x000B) out.insert(kTablat);
            if (op & 3) out.insert({kTblptrl, kTblptrh, kTblptru});
        }
        return out;
    case 0x6: access(((op >> 9) & 7) >= 4); return out;  // setf clrf negf movwf store; the compares read
    case 0x7: case 0x8: case 0x9: access(true); return out;  // btg, bsf, bcf
    case 0xA: case 0xB: access(false); return out;           // btfsc, btfss
    case 0xC: {                                                 // movff
        const uint32_t source = op & 0xFFF, destination = ins.words.at(1) & 0xFFF;
        SideEffects(source, out);
        SideEffects(destination, out);
        Store(destination, out);
        return out;
    }
    case 0xE:
        if ((op & 0xFFC0) == 0xEE00) {  // lfsr
            const uint32_t low = kPointers[(op >> 4) & 3].low;
            out.insert({low, low + 1});
        }
        return out;
    default: return out;
    }
}

std::set<uint32_t> RegistersWritten(const ListedProgram& program, uint32_t start, uint32_t end,
                                    uint32_t programStart) {
    std::set<uint32_t> written, seen;
    std::vector<uint32_t> work;
    if (start < end) work.push_back(start);
    auto follow = [&](uint32_t address) {
        if (address < programStart || (address >= start && address < end)) work.push_back(address);
    };
    while (!work.empty()) {
        const uint32_t address = work.back();
        work.pop_back();
        if (!seen.insert(address).second) continue;
        const ListedInstruction* ins = program.At(address);
        if (!ins) throw std::runtime_error("a path reaches " + std::to_string(address) + ", which holds no instruction");
        const std::set<uint32_t> writes = InstructionWrites(program, *ins);
        written.insert(writes.begin(), writes.end());
        const uint32_t next = ins->address + ins->size;
        const bool jumps = ins->flow == Flow::Jump || ins->flow == Flow::CondJump || ins->flow == Flow::Call;
        if (jumps && !ins->target) throw std::runtime_error("a jump that cannot be followed: " + ins->source);
        switch (ins->flow) {
        case Flow::Next: case Flow::Stop: follow(next); break;
        case Flow::Skip: {
            follow(next);
            const ListedInstruction* skipped = program.At(next);
            follow(next + (skipped ? skipped->size : 2));
            break;
        }
        case Flow::Jump: follow(*ins->target); break;
        case Flow::CondJump: case Flow::Call: follow(*ins->target); follow(next); break;
        case Flow::Return: break;
        }
    }
    return written;
}
