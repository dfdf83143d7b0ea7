// Placeholder lines: branches, jumps, calls and bit jumps are written as
// "NOP;" + a request in column 1, which assembles as one 2-byte NOP; the
// listing stage later replaces each by its final instruction from the
// addresses in the listing. Every writer keeps its line in pass 4 only.
#pragma once
#include <cstdint>
#include <string>

enum class Placeholder : uint8_t {
    Bra, Bz, Bnz, Bov, Bnov, Bn, Bnn, Bc, Bnc, Rcall, Goto,  // fixed forms
    RequestGoto, RequestCall,  // sized: BRA or GOTO, RCALL or CALL by distance
};

// The text before the target, in the order of Placeholder.
inline constexpr const char* kPlaceholderPrefixes[] = {
    "NOP;[BRA#] ",  "NOP;[BZ#] ",    "NOP;[BNZ#] ",     "NOP;[BOV#] ",     "NOP;[BNOV#] ",
    "NOP;[BN#] ",   "NOP;[BNN#] ",   "NOP;[BC#] ",      "NOP;[BNC#] ",     "NOP;[RCALL#] ",
    "NOP;[GOTO#] ", "NOP;#REQ#_GOTO ", "NOP;#REQ#_CALL ",
};

// The prefix and the target exactly as passed (a label, a routine, "$ + 4").
void WritePlaceholder(Placeholder kind, const std::string& target);

template <Placeholder P>
void PlaceholderWriter(const std::string& target) {
    WritePlaceholder(P, target);
}

inline constexpr auto AsmBra = &PlaceholderWriter<Placeholder::Bra>;
inline constexpr auto AsmBz = &PlaceholderWriter<Placeholder::Bz>;
inline constexpr auto AsmBnz = &PlaceholderWriter<Placeholder::Bnz>;
inline constexpr auto AsmBov = &PlaceholderWriter<Placeholder::Bov>;
inline constexpr auto AsmBnov = &PlaceholderWriter<Placeholder::Bnov>;
inline constexpr auto AsmBn = &PlaceholderWriter<Placeholder::Bn>;
inline constexpr auto AsmBnn = &PlaceholderWriter<Placeholder::Bnn>;
inline constexpr auto AsmBc = &PlaceholderWriter<Placeholder::Bc>;
inline constexpr auto AsmBnc = &PlaceholderWriter<Placeholder::Bnc>;
inline constexpr auto AsmRcall = &PlaceholderWriter<Placeholder::Rcall>;
inline constexpr auto AsmGoto = &PlaceholderWriter<Placeholder::Goto>;
inline constexpr auto RequestGoto = &PlaceholderWriter<Placeholder::RequestGoto>;
inline constexpr auto RequestCall = &PlaceholderWriter<Placeholder::RequestCall>;

// A jump that keeps the bank (the code at the target does not rely on it).
void GotoLabel(const std::string& label);
// The default bank, then the jump or call: the GOTO and GOSUB statements.
void ResetBankAndGoto(const std::string& label);
void ResetBankAndCall(const std::string& name);
// The call of a runtime routine. It neither touches the bank (the routines
// keep BSR) nor sets the routine's LibraryNeeded flag: the caller does.
void CallRoutine(const std::string& name);

// Jumps to `label` when bit `bit` (low 8 bits) of `reg` equals `sense`
// (0 or 1), leaving with the default bank: a bit-jump request, preceded by
// lines that bring a banked register's bit to a place the request can test.
void BitJump(uint8_t sense, const std::string& reg, int32_t bit, const std::string& label);

// " LIST", around inline assembly blocks.
void AsmList();
