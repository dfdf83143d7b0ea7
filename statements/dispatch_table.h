// The words the statement compiler recognises (51 keywords and 342 `#`
// opcodes), each with the operands it reads and the handler it calls.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

using Handler0 = void (*)();
using Handler1 = void (*)(const std::string&);
using Handler2 = void (*)(const std::string&, const std::string&);
using Handler3 = void (*)(const std::string&, const std::string&, const std::string&);
struct SignedOpcode;
using SignedRow = const SignedOpcode*;

// How a statement's operands are read before its handler runs, and what
// the handler gets.
enum class OperandForm : uint8_t {
    None,                // nothing: handler()
    Operand,             // one operand, resolved: handler(OperandText)
    Token,               // one name as written: handler(TokenText)
    BareToken,           // as Token, may be empty
    RawRest,             // the rest of the statement, numbers in decimal (AssemblerLiteral)
    Mnemonic,            // nothing read: handler(lower-case instruction name)
    OperandPair,         // operand, comma, operand: handler(first, second)
    OperandAndRawRest,   // operand, comma, raw rest: handler(first, rest)
    TokenPair,           // token, comma, token: handler(first, second)
    ResolvedTokenPair,   // two operands resolved, handed on as written
    OperandTriple,       // operand, comma, operand, comma, operand
    TwoOperandReader,    // ReadTwoOperands: handler(Operand1, OperandText)
    ThreeOperandReader,  // ReadThreeOperands: handler(Operand1, Operand2, OperandText)
    SignedRow,           // ReadThreeOperands: RunSigned(row, Operand1, Operand2, OperandText)
    Rejected,            // error 1 "<word> not supported", nothing read
};

struct StatementAction {
    std::string_view word;
    OperandForm form;
    std::variant<std::monostate, Handler0, Handler1, Handler2, Handler3, SignedRow> handler;
    bool everyPass = false;  // acts in pass 1 too
};

std::span<const StatementAction> StatementDispatchTable();
// The entry of a word (exact, case-sensitive), or nullptr.
const StatementAction* FindStatementAction(std::string_view word);
