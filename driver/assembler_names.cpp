/*
 * Decides whether a program's name collides with one that the assembly source already gives a
 * meaning. The name is upper-cased, then looked up whole in an index built from a table of
 * reserved words, and after that tested against reserved beginnings. The first match supplies the
 * text that says what the name clashes with, and an empty text means there is no clash. The index
 * is built once, on the first call, and only read afterwards.
 */
#include "driver/assembler_names.h"

#include "platform/text_list.h"

#include <string_view>
#include <unordered_map>

namespace {

enum class NameKind { Instruction, Directive, Other };

struct ReservedNames {
    NameKind kind;
    std::initializer_list<std::string_view> names;
};

// Entries must be in upper case, because the lookup compares them with an upper-cased name. The
// index keeps views of these literals, which last for the whole run.
const ReservedNames kReserved[] = {
    {NameKind::Instruction,
     {"ADDWF",  "ADDWFC", "ANDWF",  "CLRF",   "COMF",   "CPFSEQ", "CPFSGT",  "CPFSLT", "DECF",    "DECFSZ",
      "DCFSNZ", "INCF",   "INCFSZ", "INFSNZ", "IORWF",  "MOVF",   "MOVFF",   "MOVFFL", "MOVWF",   "MULWF",
      "NEGF",   "RLCF",   "RLNCF",  "RRCF",   "RRNCF",  "SETF",   "SUBFWB",  "SUBWF",  "SUBWFB",  "SWAPF",
      "TSTFSZ", "XORWF",  "BCF",    "BSF",    "BTFSC",  "BTFSS",  "BTG",     "BC",     "BN",      "BNC",
      "BNN",    "BNOV",   "BNZ",    "BOV",    "BRA",    "BZ",     "CALL",    "CLRWDT", "DAW",     "GOTO",
      "NOP",    "POP",    "PUSH",   "RCALL",  "RESET",  "RETFIE", "RETLW",   "RETURN", "SLEEP",   "ADDLW",
      "ANDLW",  "IORLW",  "LFSR",   "MOVLB",  "MOVLW",  "MULLW",  "SUBLW",   "XORLW",  "TBLRD",   "TBLWT",
      // the extended instruction set
      "ADDFSR", "ADDULNK", "CALLW", "MOVSF",  "MOVSS",  "PUSHL",  "SUBFSR",  "SUBULNK",
      // the assembler's pseudo-instructions and the library's macros
      "CLRW",   "NEGW",   "CLRC",   "SETC",   "CLRZ",   "SETZ",   "CLRDC",   "SETDC",  "SKPC",    "SKPNC",
      "SKPZ",   "SKPNZ",  "SKPDC",  "SKPNDC"}},
    {NameKind::Directive,
     {"BANKSEL", "BANKISEL", "PAGESEL", "PAGESELW", "RES",     "EQU",      "ORG",        "END",       "DB",
      "DW",      "DE",       "DT",      "DA",       "DATA",    "DTM",      "CONFIG",     "__CONFIG",  "__IDLOCS",
      "IDLOCS",  "__MAXRAM", "__BADRAM", "__MAXROM", "__BADROM", "LIST",   "NOLIST",     "INCLUDE",   "PROCESSOR",
      "RADIX",   "ERRORLEVEL", "MACRO", "ENDM",     "LOCAL",   "EXITM",    "IF",         "ELSE",      "ENDIF",
      "IFDEF",   "IFNDEF",   "WHILE",   "ENDW",     "SET",     "VARIABLE", "CONSTANT",   "CBLOCK",    "ENDC",
      "CODE",    "CODE_PACK", "UDATA",  "UDATA_ACS", "UDATA_OVR", "UDATA_SHR", "IDATA", "IDATA_ACS", "EXTERN",
      "GLOBAL",  "FILL",     "SPACE",   "TITLE",    "SUBTITLE", "PAGE",    "EXPAND",     "NOEXPAND",  "MESSG",
      "ERROR"}},
    // The operators, and the names the library's header defines.
    {NameKind::Other,
     {"HIGH", "LOW", "UPPER", "W", "F", "A", "ACCESSBANK", "EEPGD", "NVMEN", "_CLOCK", "CODE_MODEL",
      "INLINE_DELAYUS"}},
};

// Every name the compiler writes itself starts with one of these: its
// system variables, runtime routines, generated labels and start label
// carry QM, and two routines' local labels their own prefix.
const std::string_view kCompilerPrefixes[] = {"QM", "DIV_S_32X32_", "DIV_U_32X32_"};

// Each text ends in a space because the caller appends the name directly, giving "the instruction
// NOP" for nop.
const char* KindText(NameKind kind) {
    switch (kind) {
    case NameKind::Instruction: return "the instruction ";
    case NameKind::Directive: return "the assembler directive ";
    case NameKind::Other: return "the assembler name ";
    }
    return "";
}

}  // namespace

std::string AssemblerNameClash(const std::string& name) {
    static const std::unordered_map<std::string_view, NameKind> index = [] {
        std::unordered_map<std::string_view, NameKind> names;
        // emplace leaves an existing entry alone, so a word put in two groups would keep the kind
        // of the earlier group.
        for (const ReservedNames& group : kReserved)
            for (std::string_view n : group.names) names.emplace(n, group.kind);
        return names;
    }();
    const std::string upper = UpperCase(name);
    // The whole-word lookup comes before the prefix tests, so __config is described as the
    // directive __CONFIG and not merely as a name beginning with __. Only an exact match counts
    // here: RES is refused, RESULT is not.
    const auto found = index.find(upper);
    if (found != index.end()) return KindText(found->second) + upper;
    for (std::string_view prefix : kCompilerPrefixes)
        if (upper.starts_with(prefix)) return "a name the compiler uses";
    // The assembler's own symbols (__18F4520 for the part) start so.
    if (upper.starts_with("__")) return "the assembler's names, which begin with __";
    return "";
}
