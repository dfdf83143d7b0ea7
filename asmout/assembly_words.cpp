#include "asmout/assembly_words.h"

#include "platform/text_list.h"
#include "platform/word_hash.h"

#include <initializer_list>
#include <string_view>
#include <unordered_map>

namespace {

struct WordGroup {
    WordKind kind;
    std::initializer_list<std::string_view> words;
};

// For the PIC18 the assembler writes nothing for PAGESEL, PAGESELW and
// BANKISEL, and CONFIG, __CONFIG and __IDLOCS go to their own memory, not
// where they stand. NEGW is the library's define of negf.
const WordGroup kWords[] = {
    {WordKind::Skip,
     {"BTFSC", "BTFSS", "DECFSZ", "INCFSZ", "DCFSNZ", "INFSNZ", "CPFSEQ", "CPFSGT", "CPFSLT", "TSTFSZ", "SKPC",
      "SKPNC", "SKPZ", "SKPNZ", "SKPDC", "SKPNDC", "SKPN", "SKPNN", "SKPOV", "SKPNOV"}},
    {WordKind::Instruction,
     {"ADDWF",  "ADDWFC", "ANDWF",  "CLRF",    "COMF",  "DECF",   "INCF",   "IORWF",   "MOVF",   "MOVFF",
      "MOVFFL", "MOVWF",  "MULWF",  "NEGF",    "RLCF",  "RLNCF",  "RRCF",   "RRNCF",   "SETF",   "SUBFWB",
      "SUBWF",  "SUBWFB", "SWAPF",  "XORWF",   "BCF",   "BSF",    "BTG",    "BC",      "BN",     "BNC",
      "BNN",    "BNOV",   "BNZ",    "BOV",     "BRA",   "BZ",     "CALL",   "CLRWDT",  "DAW",    "GOTO",
      "NOP",    "POP",    "PUSH",   "RCALL",   "RESET", "RETFIE", "RETLW",  "RETURN",  "SLEEP",  "ADDLW",
      "ANDLW",  "IORLW",  "LFSR",   "MOVLB",   "MOVLW", "MULLW",  "SUBLW",  "XORLW",   "TBLRD",  "TBLWT",
      "ADDFSR", "ADDULNK", "CALLW", "MOVSF",   "MOVSS", "PUSHL",  "SUBFSR", "SUBULNK", "CLRW",   "NEGW",
      "CLRC",   "SETC",   "CLRDC",  "SETDC",   "CLRZ",  "SETZ",   "CLRN",   "SETN",    "CLROV",  "SETOV",
      "TGDC",   "BANKSEL", "DB",    "DW",      "DATA",  "DA",     "DT",     "DE"}},
    {WordKind::Nothing,
     {"LIST",     "NOLIST",   "EXPAND",   "NOEXPAND", "TITLE",    "SUBTITLE", "PAGE",     "SPACE",   "ERRORLEVEL",
      "MESSG",    "ERROR",    "#DEFINE",  "#UNDEFINE", "VARIABLE", "CONSTANT", "EQU",     "SET",     ".SET",
      "PROCESSOR", "RADIX",   "PAGESEL",  "PAGESELW", "BANKISEL", "CONFIG",   "__CONFIG", "__IDLOCS", "__FUSES",
      "__MAXRAM", "__BADRAM", "__MAXROM", "__BADROM", "LOCAL",    "EXITM",    "EXTERN",   "GLOBAL",  ".DEF",
      ".DIM",     ".DIRECT",  ".EOF",     ".FILE",    ".IDENT",   ".LINE",    ".TYPE"}},
    {WordKind::Uncounted, {"#INCLUDE", "INCLUDE", "ORG", "RES", "FILL", "END"}},
    {WordKind::CondOpen, {"IF", "IFDEF", "IFNDEF", "#IF", "#IFDEF", "#IFNDEF"}},
    {WordKind::LoopOpen, {"WHILE"}},
    {WordKind::CondElse, {"ELSE", "#ELSE"}},
    {WordKind::CondEnd, {"ENDIF", "#ENDIF", "ENDW"}},
    {WordKind::BlockOpen, {"CBLOCK", "MACRO"}},
    {WordKind::BlockEnd, {"ENDC", "ENDM"}},
};

// The longest word of the table: a longer one is none of them.
constexpr size_t kLongestWord = 10;

// Every line kvc looks at for a skip comes here: the word is upper-cased
// into a small buffer, not a new string.
const WordKind* FindWord(std::string_view word) {
    using WordIndex = std::unordered_map<std::string_view, WordKind, WordHash>;
    static const WordIndex index = [] {
        WordIndex kinds;
        for (const WordGroup& group : kWords)
            for (std::string_view w : group.words) kinds.emplace(w, group.kind);
        return kinds;
    }();
    // The table reads and writes name their pointer mode: tblrd*+.
    while (word.size() > 5 && std::string_view("*+-").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    if (word.size() > kLongestWord) return nullptr;
    char upper[kLongestWord];
    for (size_t i = 0; i < word.size(); ++i) upper[i] = UpperCaseChar(word[i]);
    const auto found = index.find(std::string_view(upper, word.size()));
    return found == index.end() ? nullptr : &found->second;
}

bool IsAssignmentOperator(std::string_view word) {
    return !word.empty() && std::string_view("=+-*/%<>&|^").find(word[0]) != std::string_view::npos;
}

}  // namespace

WordKind KindOfWord(std::string_view word) {
    if (const WordKind* kind = FindWord(word)) return *kind;
    return IsAssignmentOperator(word) ? WordKind::Nothing : WordKind::Uncounted;
}

bool IsAssemblerWord(std::string_view word) { return FindWord(word) != nullptr; }
