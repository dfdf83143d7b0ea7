/*
 * Reads an assembler listing by its fixed columns and turns its code lines into decoded
 * instructions. ReadListedProgram loads the symbol table first, then takes each line through
 * ReadCodeLine and SplitSource, carries the current radix along, and hands the object words to
 * Decode. A word of 0000 may be a placeholder, whose comment then supplies the flow and a target
 * text. After the loop the instructions are sorted by address, which At relies on, and the target
 * texts are resolved against the symbols.
 */
#include "support/listed_code.h"

#include "platform/text_list.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

// Listing columns: the address, the object code words, the source line
// number, then the source text.
const size_t kCodeColumn = 7;
// ReadCodeLine takes a digit in this column as the sign of a numbered source line, and the object
// words must end before it.
const size_t kLineNumberColumn = 22;
const size_t kMacroColumn = 26;  // the M of a macro's expansion
const size_t kSourceColumn = 28;

// SplitSource looks a word in the first column up here and in kDirectives; a word found in neither
// is a label. Names are in upper case, so look up with UpperCase.
const std::set<std::string> kMnemonics = {
    "ADDLW", "ADDWF", "ADDWFC", "ANDLW", "ANDWF", "BC", "BCF", "BN", "BNC", "BNN", "BNOV", "BNZ", "BOV", "BRA",
    "BSF", "BTFSC", "BTFSS", "BTG", "BZ", "CALL", "CLRF", "CLRWDT", "COMF", "CPFSEQ", "CPFSGT", "CPFSLT", "DAW",
    "DCFSNZ", "DECF", "DECFSZ", "GOTO", "INCF", "INCFSZ", "INFSNZ", "IORLW", "IORWF", "LFSR", "MOVF", "MOVFF",
    "MOVFFL", "MOVLB", "MOVLW", "MOVWF", "MULLW", "MULWF", "NEGF", "NOP", "POP", "PUSH", "RCALL", "RESET",
    "RETFIE", "RETLW", "RETURN", "RLCF", "RLNCF", "RRCF", "RRNCF", "SETF", "SLEEP", "SUBFWB", "SUBLW", "SUBWF",
    "SUBWFB", "SWAPF", "TBLRD", "TBLWT", "TSTFSZ", "XORLW", "XORWF",
};
// Serves twice: a directive in the first column is not mistaken for a label, and a name in front
// of a directive, as in `X EQU 5`, is not recorded as a code label.
const std::set<std::string> kDirectives = {
    "ORG", "END", "LIST", "NOLIST", "RADIX", "PROCESSOR", "ERRORLEVEL", "EXPAND", "NOEXPAND", "CBLOCK", "ENDC",
    "CONSTANT", "VARIABLE", "__CONFIG", "CONFIG", "IF", "ELSE", "ENDIF", "IFDEF", "IFNDEF", "#DEFINE",
    "#INCLUDE", "DB", "DW", "DATA", "DE", "DT", "DA", "RES", "FILL", "BANKSEL", "TITLE", "SUBTITLE", "SPACE",
    "PAGE", "EQU", "SET", "MACRO", "ENDM",
};
// These emit words that are data. Decoded, they would invent control flow: a DW of 0x0012 would
// read as a return.
const std::set<std::string> kDataDirectives = {"DB", "DW", "DATA", "DE", "DT", "DA", "FILL"};

// Empty text is not hex, so callers can pass accepted text to std::stoul, which throws when it
// finds no digits. The cast matters because std::isxdigit is undefined for negative char values.
bool IsHex(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The source text split into label, mnemonic and operands (comment gone).
struct SourceParts {
    // Kept in the case of the source; comparisons with the upper-case sets go through UpperCase
    // first.
    std::string label, mnemonic, operands;
};

// For `LOOP: movf X,0,0 ; note` the label is LOOP, the mnemonic movf and the operands `X,0,0`.
// Parts that are absent stay empty.
SourceParts SplitSource(const std::string& source) {
    SourceParts parts;
    std::string text = source.substr(0, source.find(';'));
    size_t i = 0;
    // Takes the next word and leaves i just behind it; at the end of the text it gives an empty
    // string.
    auto token = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        return text.substr(start, i - start);
    };
    // Text that starts with a blank has no label, so its first word goes straight to the mnemonic
    // below.
    if (!text.empty() && !std::isspace(static_cast<unsigned char>(text[0]))) {
        std::string first = token();
        if (!first.empty() && first.back() == ':') first.pop_back();
        const std::string upper = UpperCase(first);
        if (kMnemonics.count(upper) || kDirectives.count(upper)) parts.mnemonic = first;
        else parts.label = first;
    }
    if (parts.mnemonic.empty()) parts.mnemonic = token();
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    parts.operands = text.substr(i);
    while (!parts.operands.empty() && std::isspace(static_cast<unsigned char>(parts.operands.back())))
        parts.operands.pop_back();
    return parts;
}

// Explicit notations override `radix`: 0x1F, H'1F' and, in radix 10, 1Fh all give 31, and .31 does
// too. Nothing is returned for empty text, a digit outside the base, or a value above 32 bits.
std::optional<uint32_t> ParseNumber(std::string text, int radix) {
    if (text.empty()) return std::nullopt;
    int base = radix;
    const std::string upper = UpperCase(text);
    // Has to come before the radix-letter test: in radix 10, 0x1B ends in B and would otherwise be
    // taken for a binary number.
    if (upper.size() > 2 && upper.compare(0, 2, "0X") == 0) {
        base = 16;
        text = text.substr(2);
    } else if (upper.size() > 3 && upper[1] == '\'' && upper.back() == '\'' && std::string("HDBOQ").find(upper[0]) != std::string::npos) {
        base = upper[0] == 'H' ? 16 : upper[0] == 'D' ? 10 : upper[0] == 'B' ? 2 : 8;
        // Drops the letter and both quotes: H'1F' has five characters, and two are kept from the
        // third on.
        text = text.substr(2, text.size() - 3);
    } else if (radix == 10 && upper.size() > 1 && std::isdigit(static_cast<unsigned char>(upper[0])) &&
               std::string("HDBOQ").find(upper.back()) != std::string::npos) {
        // A radix letter after the digits: 340h, 1010b, 12o.
        const char letter = upper.back();
        // Limited to radix 10 because B and D are themselves digits in hex: 10B is 2 in radix 10
        // but 267 in radix 16.
        base = letter == 'H' ? 16 : letter == 'D' ? 10 : letter == 'B' ? 2 : 8;
        text.pop_back();
    } else if (text[0] == '.') {
        base = 10;
        text = text.substr(1);
    }
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        // 99 is above every base used here, so a character that is no digit fails the same test as
        // a digit too large for the base.
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : std::isxdigit(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                                                                  : 99;
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        // Tested after each digit, so the 64-bit value cannot wrap before the 32-bit limit is
        // noticed, however long the text.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// "SYMBOL TABLE" lines: a name and its value in eight hex digits.
void ReadSymbols(const TextList& lines, std::map<std::string, uint32_t>& symbols) {
    bool inTable = false;
    for (const std::string& line : lines) {
        if (line == "SYMBOL TABLE") inTable = true;
        else if (line.rfind("MEMORY USAGE", 0) == 0) inTable = false;
        if (!inTable) continue;
        const std::vector<std::string> words = Words(line);
        // The eight-digit test passes over headings and other lines in the table, and keeps the
        // value within 32 bits. emplace keeps the first value if a name comes twice.
        if (words.size() == 2 && words[1].size() == 8 && IsHex(words[1]))
            symbols.emplace(UpperCase(words[0]), static_cast<uint32_t>(std::stoul(words[1], nullptr, 16)));
    }
}

// Gives the radix in force after this line: `LIST R=DEC` and `RADIX DEC` both give 10. A line that
// sets none, or names an unknown one, leaves the old radix.
int ReadRadix(const SourceParts& parts, int radix) {
    const std::string mnemonic = UpperCase(parts.mnemonic), operands = UpperCase(parts.operands);
    if (mnemonic != "RADIX" && !(mnemonic == "LIST" && operands.find("R=") != std::string::npos)) return radix;
    const std::string value = mnemonic == "RADIX" ? operands : operands.substr(operands.find("R=") + 2);
    if (value.rfind("DEC", 0) == 0) return 10;
    if (value.rfind("HEX", 0) == 0) return 16;
    if (value.rfind("OCT", 0) == 0) return 8;
    return radix;
}

// Flipping the sign bit and subtracting it maps the upper half of the range to negatives: for 8
// bits, 0xFE becomes 0x7E, less 0x80, which is -2.
int32_t SignExtend(uint32_t value, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

// A file-register instruction with access bit `a` on `f`; `writes` when it
// stores into the register.
void DecodeFileAccess(ListedInstruction& ins, uint16_t op, bool writes, bool clears) {
    const bool a = (op >> 8) & 1;
    const uint8_t f = op & 0xFF;
    // With the access bit set the real address depends on BSR, which is not known here, so the low
    // byte is recorded and the register is not identified. The tests below hold for the access
    // bank alone, where 0xE0 and 0xF9 mean 0xFE0 and 0xFF9.
    if (a) {
        ins.banked = true;
        ins.fileLow = f;
        return;
    }
    if (!writes) return;
    if (f == 0xE0) {  // BSR
        // clrf leaves a known bank, 0. Other writes leave a value that the opcode alone does not
        // give, and bsrValue then has no meaning.
        ins.bsrWrite = clears ? BsrWrite::Set : BsrWrite::Unknown;
        ins.bsrValue = 0;
    } else if (f == 0xF9) {  // PCL
        ins.flow = Flow::Stop;
    }
}

// Byte-oriented instructions with a destination bit, by their top six bits:
// whether they skip.
struct ByteOp {
    uint16_t top6;
    bool skips;
};
// 0x0B, 0x0F, 0x12 and 0x13 are decfsz, incfsz, infsnz and dcfsnz. Values 0 to 3 other than 1 are
// missing because they hold literal and control instructions, left to DecodeLowOpcodes.
const ByteOp kByteOps[] = {
    {0x01, false}, {0x04, false}, {0x05, false}, {0x06, false}, {0x07, false}, {0x08, false}, {0x09, false},
    {0x0A, false}, {0x0B, true},  {0x0C, false}, {0x0D, false}, {0x0E, false}, {0x0F, true},  {0x10, false},
    {0x11, false}, {0x12, true},  {0x13, true},  {0x14, false}, {0x15, false}, {0x16, false}, {0x17, false},
};

// Takes the opcodes below 0x1000 that kByteOps does not claim. Those matching no test, such as
// movlw, keep Flow::Next and leave BSR alone.
void DecodeLowOpcodes(ListedInstruction& ins, uint16_t op) {
    if (op == 0x0010 || op == 0x0011 || op == 0x0012 || op == 0x0013) ins.flow = Flow::Return;
    else if (op == 0x00FF) ins.flow = Flow::Stop;
    else if ((op & 0xFFC0) == 0x0100) {
        ins.isMovlb = true;
        ins.bsrWrite = BsrWrite::Set;
        // The bank is in the low six bits: 0x0102 is movlb 2.
        ins.bsrValue = op & 0x3F;
    } else if ((op >> 9) == 0x01) {
        // mulwf puts its product in PRODH:PRODL, so the file register is read and not written.
        DecodeFileAccess(ins, op, false, false);  // mulwf
    } else if ((op >> 8) == 0x0C) {
        ins.flow = Flow::Return;  // retlw
    }
}

// Fills in flow, target and bank effects from the object words. `ins.address` must be set already,
// because relative branches count from it; fields that do not apply keep their defaults.
void Decode(ListedInstruction& ins, const std::vector<uint16_t>& words) {
    const uint16_t op = words[0];
    const uint16_t second = words.size() > 1 ? words[1] : 0;
    const uint16_t top6 = op >> 10;
    for (const ByteOp& byteOp : kByteOps) {
        if (byteOp.top6 != top6) continue;
        // Bit 9 is the destination: 0x06F3, decf PRODL,1,0, has it set and writes the register,
        // while with 0 the result goes to WREG and BSR or PCL stays as it was.
        const bool toFile = (op >> 9) & 1;
        if (byteOp.skips) ins.flow = Flow::Skip;
        DecodeFileAccess(ins, op, toFile, false);
        return;
    }
    switch (op >> 12) {
    case 0x0: DecodeLowOpcodes(ins, op); return;
    case 0x6: {
        // Bits 9 to 11 pick the instruction: 0x6AE0 gives 5, clrf, on BSR. The first four compare
        // or test and may skip; the last four write.
        const uint16_t kind = (op >> 9) & 7;  // cpfslt cpfseq cpfsgt tstfsz setf clrf negf movwf
        if (kind <= 3) ins.flow = Flow::Skip;
        DecodeFileAccess(ins, op, kind >= 4, kind == 5);
        return;
    }
    case 0x7: case 0x8: case 0x9: DecodeFileAccess(ins, op, true, false); return;  // btg, bsf, bcf
    case 0xA: case 0xB: ins.flow = Flow::Skip; DecodeFileAccess(ins, op, false, false); return;
    case 0xC:  // movff
        // The second word holds the full 12-bit destination, so movff needs no bank and is not
        // marked as banked.
        if ((second & 0xFFF) == 0xFE0) ins.bsrWrite = BsrWrite::Unknown;
        if ((second & 0xFFF) == 0xFF9) ins.flow = Flow::Stop;
        return;
    case 0xD:
        ins.flow = (op & 0x800) ? Flow::Call : Flow::Jump;
        // Offsets count words from the next instruction: 0xD7FE at 0x100 has offset -2, so the
        // target is 0x100 + 2 - 4 = 0xFE.
        ins.target = ins.address + 2 + 2 * SignExtend(op & 0x7FF, 11);
        return;
    case 0xE: break;
    default: return;  // 0xF: the second word of a two-word instruction, a nop
    }
    const uint16_t e = (op >> 8) & 0xF;
    if (e <= 7) {
        ins.flow = Flow::CondJump;
        ins.target = ins.address + 2 + 2 * SignExtend(op & 0xFF, 8);
    } else if (e == 0xC || e == 0xD || e == 0xF) {
        ins.flow = e == 0xF ? Flow::Jump : Flow::Call;
        // The first word holds the low eight bits of the word address and the second the upper
        // twelve; EF00 F001 jumps to 2 * 0x100 = 0x200.
        ins.target = 2 * ((op & 0xFF) | (static_cast<uint32_t>(second & 0xFFF) << 8));
    }
}

// A placeholder of the first assembly: a NOP whose comment holds a request.
struct Request {
    const char* prefix;
    Flow flow;
};
// DecodePlaceholder compares these prefixes with the comment in exact case, straight after `NOP;`.
const Request kRequests[] = {
    {"[BRA#]", Flow::Jump},      {"[GOTO#]", Flow::Jump},    {"#REQ#_GOTO", Flow::Jump},
    {"[RCALL#]", Flow::Call},    {"[CALL#]", Flow::Call},    {"#REQ#_CALL", Flow::Call},
    {"[BZ#]", Flow::CondJump},   {"[BNZ#]", Flow::CondJump}, {"[BC#]", Flow::CondJump},
    {"[BNC#]", Flow::CondJump},  {"[BN#]", Flow::CondJump},  {"[BNN#]", Flow::CondJump},
    {"[BOV#]", Flow::CondJump},  {"[BNOV#]", Flow::CondJump}, {"#REQ#_BJUMP", Flow::CondJump},
};

// Replaces the plain fall-through of a NOP by the requested flow: `NOP;[BRA#] $ + 12` becomes a
// Jump with the target text `$ + 12`. A NOP without a known request is left unchanged.
void DecodePlaceholder(ListedInstruction& ins) {
    std::string text = ins.source.substr(ins.source.find_first_not_of(" \t"));
    if (UpperCase(text.substr(0, 4)) != "NOP;") return;
    text = text.substr(4);
    for (const Request& request : kRequests) {
        const std::string prefix = request.prefix;
        if (text.compare(0, prefix.size(), prefix) != 0) continue;
        std::string target = text.substr(prefix.size());
        // This request carries other fields first; its target follows the last comma. Without a
        // comma, rfind gives npos, npos + 1 is 0, and the whole text is kept.
        if (request.flow == Flow::CondJump && prefix == "#REQ#_BJUMP") target = target.substr(target.rfind(',') + 1);
        ins.flow = request.flow;
        // With nothing but blanks left, the min turns npos into the size, so substr yields empty
        // text and the target stays unresolved.
        ins.targetText = target.substr(std::min(target.find_first_not_of(' '), target.size()));
        while (!ins.targetText.empty() && ins.targetText.back() == ' ') ins.targetText.pop_back();
        return;
    }
}

// "$ + n", "$-n": from the placeholder's own address.
std::optional<uint32_t> ResolveTarget(const ListedProgram& program, const ListedInstruction& ins) {
    std::string text;
    for (char c : ins.targetText)
        if (c != ' ') text += c;
    if (!text.empty() && text[0] == '$') {
        if (text.size() == 1) return ins.address;
        // Offsets after $ are read as decimal whatever the listing's radix: `$ - 16` at 0x120 is
        // 0x110.
        auto offset = ParseNumber(text.substr(2), 10);
        if (!offset || (text[1] != '+' && text[1] != '-')) return std::nullopt;
        return text[1] == '+' ? ins.address + *offset : ins.address - *offset;
    }
    return program.Evaluate(text);
}

// A code line: the address, its object code words, its source.
struct CodeLine {
    uint32_t address;
    std::vector<uint16_t> words;
    std::string source;
};

// A line of a macro's expansion has no line number, but an M where the
// line number ends.
bool IsExpansionLine(const std::string& line) {
    // Four blank columns before the M. The caller must have checked that the line reaches the M's
    // column.
    const size_t width = kMacroColumn - kLineNumberColumn;
    return line.compare(kLineNumberColumn, width, std::string(width, ' ')) == 0 && line[kMacroColumn] == 'M';
}

std::optional<CodeLine> ReadCodeLine(const std::string& line) {
    // The length test lets the fixed columns below be indexed without going past the end. A line
    // of exactly this minimum has empty source text.
    if (line.size() < kSourceColumn - 1 || !IsHex(line.substr(0, 6)) || line[6] != ' ') return std::nullopt;
    const bool numbered = std::isdigit(static_cast<unsigned char>(line[kLineNumberColumn]));
    if (!numbered && !IsExpansionLine(line)) return std::nullopt;
    CodeLine code{static_cast<uint32_t>(std::stoul(line.substr(0, 6), nullptr, 16)), {},
                  line.size() > kSourceColumn ? line.substr(kSourceColumn) : ""};
    // No words at all is accepted, so a line holding just a label still gives its address;
    // anything here that is not four hex digits rejects the line.
    for (const std::string& word : Words(line.substr(kCodeColumn, kLineNumberColumn - kCodeColumn))) {
        if (word.size() != 4 || !IsHex(word)) return std::nullopt;
        code.words.push_back(static_cast<uint16_t>(std::stoul(word, nullptr, 16)));
    }
    return code;
}

}  // namespace

std::optional<uint32_t> ListedProgram::Evaluate(const std::string& textIn) const {
    std::string text;
    for (char c : textIn)
        if (c != ' ' && c != '\t') text += c;
    if (text.empty()) return std::nullopt;
    uint32_t total = 0;
    size_t i = 0;
    char sign = '+';
    while (i <= text.size()) {
        // The search skips the first character, so a leading sign stays in the first term and
        // makes it invalid: `-5` has no value.
        size_t end = text.find_first_of("+-", i == 0 ? 1 : i);
        if (end == std::string::npos) end = text.size();
        const std::string term = text.substr(i, end - i);
        std::optional<uint32_t> value;
        // Symbols go before numbers, since a name such as BAD is also a valid hex number.
        auto symbol = symbols.find(UpperCase(term));
        if (symbol != symbols.end()) value = symbol->second;
        else value = ParseNumber(term, radix);
        if (!value) return std::nullopt;
        total = sign == '+' ? total + *value : total - *value;
        // A trailing sign does not end here: the loop runs once more with an empty term, which
        // ParseNumber rejects, so `V+` has no value.
        if (end == text.size()) break;
        sign = text[end];
        i = end + 1;
    }
    return total;
}

// Needs `code` sorted by address. The pointer refers into `code` and lasts until that vector
// changes.
const ListedInstruction* ListedProgram::At(uint32_t address) const {
    auto it = std::lower_bound(code.begin(), code.end(), address,
                               [](const ListedInstruction& ins, uint32_t a) { return ins.address < a; });
    if (it != code.end() && it->address == address) return &*it;
    // The second word of a two-word instruction runs as a NOP (`ASM#SKIP`,
    // a jump to `$ + 4`, lands there over a movff): on to the next one.
    if (it == code.begin() || it == code.end()) return nullptr;
    // With a four-byte movff at 0x100, address 0x102 gives the instruction at 0x104, provided one
    // starts exactly there.
    const ListedInstruction& before = *std::prev(it);
    return address > before.address && address < before.address + before.size && it->address == before.address + before.size
               ? &*it
               : nullptr;
}

const ListedInstruction* ListedProgram::WithSource(const std::string& source) const {
    for (const ListedInstruction& ins : code)
        if (ins.source == source) return &ins;
    return nullptr;
}

ListedProgram ReadListedProgram(const std::string& listingPath) {
    TextList lines;
    if (!LoadTextList(listingPath, lines)) throw std::runtime_error("cannot read the listing " + listingPath);
    ListedProgram program;
    ReadSymbols(lines, program.symbols);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        std::optional<CodeLine> code = ReadCodeLine(line);
        // Lines without code are split too, because a LIST or RADIX line there changes how later
        // numbers are read.
        const SourceParts parts = SplitSource(code ? code->source : line.size() > kSourceColumn ? line.substr(kSourceColumn) : "");
        program.radix = ReadRadix(parts, program.radix);
        if (!code || code->address >= 0x200000) continue;  // configuration and EEPROM lie above
        if (!parts.label.empty() && !kDirectives.count(UpperCase(parts.mnemonic))) {
            program.labels.push_back(code->address);
            // `labels` gets an entry for every label, so an address can repeat there, while
            // emplace keeps the first line for it.
            program.labelLines.emplace(code->address, ListedProgram::LabelLine{static_cast<int>(n + 1), code->source});
        }
        if (code->words.empty() || kDataDirectives.count(UpperCase(parts.mnemonic))) continue;
        ListedInstruction ins;
        ins.address = code->address;
        ins.size = static_cast<uint32_t>(2 * code->words.size());
        ins.listingLine = static_cast<int>(n + 1);
        ins.source = code->source;
        ins.words = code->words;
        ins.operand = parts.operands.substr(0, parts.operands.find(','));
        Decode(ins, code->words);
        // Runs after Decode, which leaves a 0000 word as Flow::Next; a line with real object code
        // keeps its decoded flow.
        if (code->words == std::vector<uint16_t>{0}) DecodePlaceholder(ins);
        program.code.push_back(ins);
    }
    // ORG can move backwards, so listing order need not be address order.
    std::sort(program.code.begin(), program.code.end(),
              [](const ListedInstruction& a, const ListedInstruction& b) { return a.address < b.address; });
    // Instructions decoded from object words have no target text and keep the target they have. A
    // name that cannot be evaluated leaves the target empty.
    for (ListedInstruction& ins : program.code)
        if (!ins.targetText.empty()) ins.target = ResolveTarget(program, ins);
    return program;
}
