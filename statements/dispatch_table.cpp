/*
 * Maps each word of a statement to the way its operands are read and the handler that compiles it.
 * The keywords and most opcodes stand in a constant table, while the signed arithmetic and
 * comparison opcodes come from their own row tables and are appended when the full list is first
 * asked for. A lookup goes through a hash index built over that list, which holds only views of
 * the words and pointers into the list, so the list must be complete before the index and stay
 * unchanged after it. Nothing here reads operands or runs a handler: the caller gets an entry and
 * acts on its form, handler and pass flag.
 */
#include "statements/dispatch_table.h"

#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "asmout/placeholders.h"
#include "expressions/signed_maths.h"
#include "statements/comments.h"
#include "statements/comparisons.h"
#include "statements/condition_compiler.h"
#include "statements/config_block.h"
#include "statements/declarations.h"
#include "statements/delays.h"
#include "statements/device_statement.h"
#include "statements/eeprom_data.h"
#include "statements/inline_assembly.h"
#include "statements/inline_instructions.h"
#include "statements/interrupt_statements.h"
#include "statements/jumps.h"
#include "statements/keyword_handlers.h"
#include "statements/memory_opcodes.h"
#include "statements/org_statement.h"
#include "statements/program_end.h"
#include "statements/string_opcodes.h"
#include "statements/toggle.h"
#include "platform/word_hash.h"

#include <unordered_map>
#include <vector>

namespace {

// Every word is compared exactly; keywords have no `#`, opcodes have one.
// The order of the entries decides nothing.
const StatementAction kStatementDispatchTable[] = {
    // Plain keywords. The first four act in pass 1 as well.
    {"ON_INTERRUPT", OperandForm::None, Handler0{CompileOnInterrupt}, true},
    {"ON_HARDWARE_INTERRUPT", OperandForm::None, Handler0{CompileOnInterrupt}, true},
    {"ON_LOW_INTERRUPT", OperandForm::None, Handler0{CompileOnLowInterrupt}, true},
    {"DEVICE", OperandForm::None, Handler0{CompileDevice}, true},
    {"REMARK", OperandForm::None, Handler0{CompileComment}},
    {"REM", OperandForm::None, Handler0{CompileComment}},
    {"LET", OperandForm::None, Handler0{CompileLet}},
    {"IF", OperandForm::None, Handler0{CompileIf}},
    {"GOTO", OperandForm::None, Handler0{CompileGoto}},
    {"GOSUB", OperandForm::None, Handler0{CompileGosub}},
    {"RETURN", OperandForm::None, Handler0{CompileReturn}},
    {"ASM", OperandForm::None, Handler0{CompileAsmKeyword}},
    {"ASM-", OperandForm::None, Handler0{CompileAsmKeyword}},
    {"S_ASM", OperandForm::None, Handler0{CompileAsmLine}},
    {"ORG", OperandForm::None, Handler0{CompileOrg}},
    {"RESET_BANK", OperandForm::None, Handler0{ForceResetBank}},
    {"SET_BANK", OperandForm::None, Handler0{CompileSetBank}},
    {"CODEPTR", OperandForm::OperandPair, Handler2{LoadCodeAddress}},
    {"DF", OperandForm::None, Handler0{CompileVariableBlock}},
    {"EDF", OperandForm::None, Handler0{CompileNothing}},
    {"ADF", OperandForm::None, Handler0{CompileAbsoluteBlock}},
    {"EADF", OperandForm::None, Handler0{CompileNothing}},
    {"DIM", OperandForm::None, Handler0{CompileNothing}},
    {"RETFIE", OperandForm::None, Handler0{CompileRetfie}},
    {"DECLARE", OperandForm::None, Handler0{CompileDeclareStatement}},
    {"XTAL_ACTUAL", OperandForm::None, Handler0{CompileSwitchStatement}},
    {"_OPT2", OperandForm::None, Handler0{CompileSwitchStatement}},
    {"_WREG_TRACKING", OperandForm::None, Handler0{CompileSwitchStatement}},
    {"_SHOW_VARS", OperandForm::None, Handler0{CompileSwitchStatement}},
    {"WATCHDOG", OperandForm::None, Handler0{CompileSwitchStatement}},
    {"ACCESS_UPPER_64K", OperandForm::None, Handler0{CompileSwitchStatement}},
    {"CODE_MODEL", OperandForm::None, Handler0{CompileSwitchStatement}},
    {"INLINE_DELAYUS", OperandForm::None, Handler0{CompileSwitchStatement}},
    {"DELAYMS", OperandForm::None, Handler0{CompileDelayMs}},
    {"DELAYUS", OperandForm::None, Handler0{CompileDelayUs}},
    {"CONST", OperandForm::None, Handler0{CompileConst}},
    {"ENDCONST", OperandForm::None, Handler0{CompileEndConst}},
    {"CONFIG", OperandForm::None, Handler0{CollectConfig}},
    {"CONFIG_REQ", OperandForm::None, Handler0{CompileNothing}},
    {"ENDCONFIG", OperandForm::None, Handler0{CompileNothing}},
    {"SIGNEDTOREAL_08", OperandForm::OperandAndRawRest, Handler2{SignedToReal_08}},
    {"SIGNEDTOREAL_16", OperandForm::OperandAndRawRest, Handler2{SignedToReal_16}},
    {"SIGNEDTOREAL_32", OperandForm::OperandAndRawRest, Handler2{SignedToReal_32}},
    {"REALTOSIGNED_08", OperandForm::OperandAndRawRest, Handler2{RealToSigned_08}},
    {"REALTOSIGNED_16", OperandForm::OperandAndRawRest, Handler2{RealToSigned_16}},
    {"REALTOSIGNED_32", OperandForm::OperandAndRawRest, Handler2{RealToSigned_32}},
    {"CDATA", OperandForm::Rejected, {}},
    {"EDATA", OperandForm::None, Handler0{CompileEeData}},
    {"END", OperandForm::None, Handler0{CompileEnd}},
    {"TOGGLE", OperandForm::None, Handler0{CompileToggle}},
    {"STOP", OperandForm::None, Handler0{CompileStop}},
    // Address loaders.
    {"ADDROF#LABEL_R32", OperandForm::TwoOperandReader, Handler2{AddressOfLabelR32}},
    {"ADDROF#LABEL_R16", OperandForm::TwoOperandReader, Handler2{AddressOfLabelR16}},
    {"ADDROF#LABEL_R24", OperandForm::Operand, Handler1{AddressOfLabelR24}},
    // Block clears, frame size, pointer loads.
    {"CLEAR#VAR_R16", OperandForm::Operand, Handler1{ClearVar_R16}},
    {"CLEAR#VAR_C08", OperandForm::Operand, Handler1{ClearVar_C08}},
    {"CLEAR#VAR_C16", OperandForm::Operand, Handler1{ClearVar_C16}},
    {"ACCESS#FRAMESIZE", OperandForm::Operand, Handler1{IgnoreOperand}},
    {"LOAD#EA", OperandForm::OperandAndRawRest, Handler2{LoadEA}},
    {"LOAD#ADDR", OperandForm::OperandPair, Handler2{LoadAddr}},
    // Moves.
    {"MOVE#RI_0808", OperandForm::Operand, Handler1{MoveRI_0808}},
    {"MOVE#RI_0816", OperandForm::Operand, Handler1{MoveRI_0816}},
    {"MOVE#RI_0832", OperandForm::Operand, Handler1{MoveRI_0832}},
    {"MOVE#RI_1616", OperandForm::Operand, Handler1{MoveRI_1616}},
    {"MOVE#RI_1632", OperandForm::Operand, Handler1{MoveRI_1632}},
    {"MOVE#RI_3232", OperandForm::Operand, Handler1{MoveRI_3232}},
    {"MOVE#CI_0808", OperandForm::Operand, Handler1{MoveCI_0808}},
    {"MOVE#CI_0816", OperandForm::Operand, Handler1{MoveCI_0816}},
    {"MOVE#CI_0832", OperandForm::Operand, Handler1{MoveCI_0832}},
    {"MOVE#CI_1616", OperandForm::Operand, Handler1{MoveCI_1616}},
    {"MOVE#CI_1632", OperandForm::Operand, Handler1{MoveCI_1632}},
    {"MOVE#CI_3232", OperandForm::Operand, Handler1{MoveCI_3232}},
    {"MOVE#II_C08", OperandForm::Operand, Handler1{MoveII_C08}},
    {"MOVE#II_C16", OperandForm::Operand, Handler1{MoveII_C16}},
    {"MOVE#II_R16", OperandForm::Operand, Handler1{MoveII_R16}},
    {"MOVE#IR_0808", OperandForm::Operand, Handler1{MoveIR_0808}},
    {"MOVE#IR_0816", OperandForm::Operand, Handler1{MoveIR_0816}},
    {"MOVE#IR_0832", OperandForm::Operand, Handler1{MoveIR_0832}},
    {"MOVE#IR_1616", OperandForm::Operand, Handler1{MoveIR_1616}},
    {"MOVE#IR_1632", OperandForm::Operand, Handler1{MoveIR_1632}},
    {"MOVE#IR_3232", OperandForm::Operand, Handler1{MoveIR_3232}},
    {"MOVE#II_0808", OperandForm::None, Handler0{MoveII_0808}},
    {"MOVE#II_0816", OperandForm::None, Handler0{MoveII_0816}},
    {"MOVE#II_0832", OperandForm::None, Handler0{MoveII_0832}},
    {"MOVE#II_1616", OperandForm::None, Handler0{MoveII_1616}},
    {"MOVE#II_1632", OperandForm::None, Handler0{MoveII_1632}},
    {"MOVE#II_3232", OperandForm::None, Handler0{MoveII_3232}},
    // Program memory.
    {"CODELOAD#EA", OperandForm::Token, Handler1{CodeLoadEA}},
    {"CODELOAD#ADDR", OperandForm::Operand, Handler1{CodeLoadAddr}},
    {"CODE#PTR", OperandForm::None, Handler0{CodePtr}},
    {"CODEGET#BIT", OperandForm::OperandTriple, Handler3{RefuseCodeGetBit}},
    {"CODEGET#BITCONST", OperandForm::OperandTriple, Handler3{RefuseCodeGetBitConst}},
    {"CODEMOVE#II_0808", OperandForm::None, Handler0{CodeMoveII_0808}},
    {"CODEMOVE#II_0816", OperandForm::None, Handler0{CodeMoveII_0816}},
    {"CODEMOVE#II_0832", OperandForm::None, Handler0{CodeMoveII_0832}},
    {"CODEMOVE#II_1616", OperandForm::None, Handler0{CodeMoveII_1616}},
    {"CODEMOVE#II_1632", OperandForm::None, Handler0{CodeMoveII_1632}},
    {"CODEMOVE#II_3232", OperandForm::None, Handler0{CodeMoveII_3232}},
    {"CODEMOVE#II_C08", OperandForm::Operand, Handler1{CodeMoveII_C08}},
    {"CODEMOVE#II_C16", OperandForm::Operand, Handler1{CodeMoveII_C16}},
    {"CODEMOVE#II_R16", OperandForm::Operand, Handler1{CodeMoveII_R16}},
    {"CODEMOVE#IR_0808", OperandForm::Operand, Handler1{CodeMoveIR_0808}},
    {"CODEMOVE#IR_0816", OperandForm::Operand, Handler1{CodeMoveIR_0816}},
    {"CODEMOVE#IR_0832", OperandForm::Operand, Handler1{CodeMoveIR_0832}},
    {"CODEMOVE#IR_1616", OperandForm::Operand, Handler1{CodeMoveIR_1616}},
    {"CODEMOVE#IR_1632", OperandForm::Operand, Handler1{CodeMoveIR_1632}},
    {"CODEMOVE#IR_3232", OperandForm::Operand, Handler1{CodeMoveIR_3232}},
    // Sign extension and bits.
    {"SIGN#EXTEND_0816", OperandForm::ResolvedTokenPair, Handler2{SignExtend_0816}},
    {"SIGN#EXTEND_0832", OperandForm::ResolvedTokenPair, Handler2{SignExtend_0832}},
    {"SIGN#EXTEND_1632", OperandForm::ResolvedTokenPair, Handler2{SignExtend_1632}},
    {"SET#BIT", OperandForm::OperandTriple, Handler3{SetBit}},
    {"SET#BITCONST", OperandForm::OperandTriple, Handler3{SetBitConst}},
    {"SET#BITCONST_C08", OperandForm::OperandTriple, Handler3{SetBitConst_C08}},
    {"SET#BIT_C08", OperandForm::OperandTriple, Handler3{SetBit_C08}},
    {"GET#BIT", OperandForm::OperandTriple, Handler3{GetBit}},
    {"GET#BITCONST", OperandForm::OperandTriple, Handler3{GetBitConst}},
    // Strings.
    {"ASSIGN#CS", OperandForm::None, Handler0{AssignCS}},
    {"ASSIGN#SS", OperandForm::None, Handler0{AssignSS}},
    {"ASSIGNCHAR#CS", OperandForm::Token, Handler1{AssignCharCS}},
    {"ASSIGNCHAR#RS", OperandForm::Token, Handler1{AssignCharRS}},
    {"CONCAT#CSCS_EA", OperandForm::Operand, Handler1{ConcatCSCS_EA}},
    {"CONCAT#CSCS_ADDR", OperandForm::Operand, Handler1{ConcatCSCS_ADDR}},
    {"CONCATCHAR#CSR", OperandForm::Operand, Handler1{ConcatCharCSR}},
    {"CONCATCHAR#RCS", OperandForm::Operand, Handler1{ConcatCharRCS}},
    {"CONCAT#SS", OperandForm::Token, Handler1{ConcatSS}},
    {"CONCATCHAR#SC", OperandForm::Token, Handler1{ConcatCharSC}},
    {"CONCATCHAR#CS", OperandForm::Token, Handler1{ConcatCharCS}},
    {"CONCATCHAR#RS", OperandForm::Token, Handler1{ConcatCharRS}},
    {"CONCATCHAR#SR", OperandForm::Token, Handler1{ConcatCharSR}},
    {"CONCAT#CS", OperandForm::None, Handler0{ConcatCS}},
    {"CONCAT#SC", OperandForm::None, Handler0{ConcatSC}},
    {"CONCATCHAR#CR", OperandForm::TokenPair, Handler2{ConcatCharCR}},
    {"CONCATCHAR#RC", OperandForm::TokenPair, Handler2{ConcatCharRC}},
    {"CONCATCHAR#RR", OperandForm::TokenPair, Handler2{ConcatCharRR}},
    {"CONCAT#SCSC_EA", OperandForm::BareToken, Handler1{ConcatSCSC_EA}},
    {"CONCAT#SCSC_ADDR", OperandForm::BareToken, Handler1{ConcatSCSC_ADDR}},
    {"CONCATCHAR#CCS", OperandForm::BareToken, Handler1{ConcatCharCCS}},
    {"CONCATCHAR#CSC", OperandForm::BareToken, Handler1{ConcatCharCSC}},
    {"EQUAL#STR", OperandForm::Token, Handler1{EqualStr}},
    {"NOTEQUAL#STR", OperandForm::Token, Handler1{NotEqualStr}},
    // String comparison.
    {"COMPARE#SS", OperandForm::None, Handler0{CompareSS}},
    {"COMPARE#SSC", OperandForm::None, Handler0{CompareSSC}},
    {"COMPARECHAR#SC", OperandForm::Token, Handler1{CompareCharSC}},
    {"COMPARECHAR#SR", OperandForm::Token, Handler1{CompareCharSR}},
    {"COMPARE#CSCS_EA", OperandForm::BareToken, Handler1{CompareCSCS_EA}},
    {"COMPARE#CSCS_ADDR", OperandForm::BareToken, Handler1{CompareCSCS_ADDR}},
    {"COMPARECHAR#SCC", OperandForm::BareToken, Handler1{CompareCharSCC}},
    {"COMPARECHAR#SCR", OperandForm::BareToken, Handler1{CompareCharSCR}},
    // Refused.
    {"SAVE#SYSTEM", OperandForm::Rejected, {}},
    {"RESTORE#SYSTEM", OperandForm::Rejected, {}},
    {"SB#PR", OperandForm::Rejected, {}},
    {"RB#PR", OperandForm::Rejected, {}},
    // Single instructions.
    {"ASM#SLEEP", OperandForm::Mnemonic, Handler1{CompileBareInstruction}},
    {"ASM#ANDWF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#ANDLW", OperandForm::Mnemonic, Handler1{CompileLiteralInstruction}},
    {"ASM#ADDWF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#ADDLW", OperandForm::Mnemonic, Handler1{CompileLiteralInstruction}},
    {"ASM#BCF", OperandForm::Mnemonic, Handler1{CompileBitInstruction}},
    {"ASM#BSF", OperandForm::Mnemonic, Handler1{CompileBitInstruction}},
    {"ASM#BTFSC", OperandForm::Mnemonic, Handler1{CompileBitInstruction}},
    {"ASM#BTFSS", OperandForm::Mnemonic, Handler1{CompileBitInstruction}},
    {"ASM#CLRF", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#CLRW", OperandForm::None, Handler0{AsmClrw}},
    {"ASM#CLRWDT", OperandForm::None, Handler0{AsmClrwdt}},
    {"ASM#COMF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#DECF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#DECFSZ", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#INCF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#INCFSZ", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#IORLW", OperandForm::Mnemonic, Handler1{CompileLiteralInstruction}},
    {"ASM#IORWF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#MOVLW", OperandForm::Mnemonic, Handler1{CompileLiteralInstruction}},
    {"ASM#MOVF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#MOVWF", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#NOP", OperandForm::None, Handler0{AsmNop}},
    {"ASM#RETFIE", OperandForm::None, Handler0{CompileRetfie}},
    {"ASM#RETURN", OperandForm::None, Handler0{CompileReturnInstruction}},
    {"ASM#RETLW", OperandForm::Mnemonic, Handler1{CompileLiteralInstruction}},
    {"ASM#SUBLW", OperandForm::Mnemonic, Handler1{CompileLiteralInstruction}},
    {"ASM#SUBWF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#SWAPF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#XORLW", OperandForm::Mnemonic, Handler1{CompileLiteralInstruction}},
    {"ASM#XORWF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#SETF", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#NEGF", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#RCALL", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#CALL", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BRA", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BN", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BNN", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BOV", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BNOV", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BTG", OperandForm::Mnemonic, Handler1{CompileBitInstruction}},
    {"ASM#TSTFSZ", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#MULLW", OperandForm::Mnemonic, Handler1{CompileLiteralInstruction}},
    {"ASM#LFSR", OperandForm::None, Handler0{CompileLfsr}},
    {"ASM#MULWF", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#MOVLB", OperandForm::Mnemonic, Handler1{CompileBankSelect}},
    {"ASM#CPFSEQ", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#CPFSLT", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#CPFSGT", OperandForm::Mnemonic, Handler1{CompileFileInstruction}},
    {"ASM#INFSNZ", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#DCFSNZ", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#RLNCF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#RRNCF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#RLCF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#RRCF", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#ADDWFC", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#SUBFWB", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#SUBWFB", OperandForm::Mnemonic, Handler1{CompileFileDestInstruction}},
    {"ASM#MOVFF", OperandForm::None, Handler0{CompileMovffStatement}},
    {"ASM#MOVFFL", OperandForm::None, Handler0{CompileMovffStatement}},
    {"ASM#TBLRD", OperandForm::Mnemonic, Handler1{CompileTableInstruction}},
    {"ASM#TBLWR", OperandForm::Mnemonic, Handler1{CompileTableInstruction}},
    {"ASM#DAW", OperandForm::Mnemonic, Handler1{CompileBareInstruction}},
    {"ASM#RESET", OperandForm::Mnemonic, Handler1{CompileBareInstruction}},
    {"ASM#PUSH", OperandForm::Mnemonic, Handler1{CompileBareInstruction}},
    {"ASM#POP", OperandForm::Mnemonic, Handler1{CompileBareInstruction}},
    {"ASM#MOVFW", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#TSTF", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#BC", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BNC", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BZ", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BNZ", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BDC", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#BNDC", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
    {"ASM#CLRC", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#CLRDC", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#CLRZ", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SETC", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SETDC", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SETZ", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SKIP", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SKPC", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SKPDC", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SKPZ", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SKPNC", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SKPNDC", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#SKPNZ", OperandForm::Mnemonic, Handler1{CompilePseudoInstruction}},
    {"ASM#GOTO", OperandForm::Mnemonic, Handler1{CompileBranchInstruction}},
};

}  // namespace

// The words above, then the rows of the signed families as they are.
std::span<const StatementAction> StatementDispatchTable() {
    // A local static is built on the first call, under the language's guarantee that it happens
    // once even if several threads arrive together. The list joins rows that other source files
    // supply, and the order in which the globals of different files are initialised is not fixed,
    // so a list built at namespace scope could read rows that are not ready yet. The row functions
    // must not call back into this function or into FindStatementAction while the list is being
    // built, since entering the initialiser of a static again from within itself is undefined
    // behaviour.
    static const std::vector<StatementAction> actions = [] {
        // The constant table is copied whole, with its length taken from the array itself, so a
        // new row needs no count changed here. The form and the handler of a row are separate
        // fields that the compiler does not check against each other, and they have to agree by
        // hand: None goes with a Handler0, Operand, Token, BareToken and Mnemonic with a Handler1,
        // the pair forms with a Handler2, OperandTriple with a Handler3. A Rejected row such as
        // CDATA has an empty handler, which leaves the variant at monostate.
        std::vector<StatementAction> all(std::begin(kStatementDispatchTable), std::end(kStatementDispatchTable));
        // A signed row becomes an entry whose handler is the address of the row itself, so one
        // form, SignedRow, serves the five families and the row tells the operations apart. The
        // inner loop variable has to stay a reference: taken by value, &opcode would be the
        // address of a copy that is gone after the iteration. The row tables must also last as
        // long as this list, because the entries keep pointing into them. The pass flag is not
        // given and takes its default, false, so signed opcodes do not act in pass 1.
        for (std::span<const SignedOpcode> family :
             {SignedAdditionRows(), SignedSubtractionRows(), SignedMultiplicationRows(), SignedDivisionRows(),
              SignedComparisonRows()})
            for (const SignedOpcode& opcode : family) all.push_back({opcode.word, OperandForm::SignedRow, &opcode});
        // Until this point the vector may still move its elements to a larger buffer as it grows,
        // so no address of an entry may be taken inside the lambda. From here on nothing is added,
        // and the addresses that the index takes later stay good. A further source of entries
        // therefore has to be appended above this line, not to the finished list.
        return all;
    }();
    // The caller gets a view of the static vector, not a copy, and it stays valid until the
    // program's statics are destroyed. Its elements are const, which keeps a caller from changing
    // a word that already serves as a key in the index. The entries come in a fixed order, the
    // constant table first and then addition, subtraction, multiplication, division and
    // comparison.
    return actions;
}

// The index is built once from the constant tables and never changes.
const StatementAction* FindStatementAction(std::string_view word) {
    // The initialiser calls StatementDispatchTable, so the list is finished before the index is,
    // whichever of the two functions is called first. Statics are destroyed in the reverse of the
    // order in which their construction ended, so the index also goes before the list that its
    // pointers lead to. Filling the index costs one pass over the entries on the first lookup;
    // later lookups go straight to the search.
    static const std::unordered_map<std::string_view, const StatementAction*, WordHash> index = [] {
        // The keys are views, so the map copies no text: the characters belong to the string
        // literals of the table or to the signed rows and must live as long as the map. The mapped
        // values are plain pointers that own nothing, and destroying the map frees no entry.
        std::unordered_map<std::string_view, const StatementAction*, WordHash> map;
        // The reference matters here as well, since &action must be the address of the entry in
        // the static list and not of a loop copy. emplace leaves an existing key alone, so if a
        // word stood in the list twice the earlier entry would win without any message: a signed
        // row named SET#BIT, for instance, would never be reached, because the constant table
        // comes first. Words therefore have to be unique across the table and the five families,
        // and only then does the order of the rows not matter.
        for (const StatementAction& action : StatementDispatchTable()) map.emplace(action.word, &action);
        // Handing the map over does not disturb its contents, because neither the keys nor the
        // pointers refer to the map itself.
        return map;
    }();
    // The search takes the view as it is and builds no temporary string. Length and case both
    // count, so there is no match by prefix and no folding: REM and REMARK are two entries, as are
    // ASM and ASM-, and "goto" does not find GOTO. The part before the # belongs to the word too:
    // GOTO leads to CompileGoto with nothing read, while ASM#GOTO leads to
    // CompileBranchInstruction, which is given the instruction name because it serves many branch
    // opcodes.
    auto found = index.find(word);
    // An unknown word gives nullptr and no error message, so the caller must test the result
    // before using it and decide what the word means. A pointer that is not null does not promise
    // a handler: CDATA or SAVE#SYSTEM is found, but its form is Rejected and its variant holds no
    // function, so the form has to be looked at before the handler is called. The entry belongs to
    // the static list and must not be freed, and the same word gives the same pointer each time.
    return found == index.end() ? nullptr : found->second;
}
