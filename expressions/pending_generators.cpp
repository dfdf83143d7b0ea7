// Expression families and unary generators that are not built yet.
// Each refuses with an error, so no program compiles without its code.
#include "driver/pending.h"
#include "expressions/generators.h"
#include "expressions/unary_generators.h"

void IntShl(const Operation& op) { ReportGeneratorNotBuilt("IntShl", op); }
void IntShr(const Operation& op) { ReportGeneratorNotBuilt("IntShr", op); }
void FloatAdd(const Operation& op) { ReportGeneratorNotBuilt("FloatAdd", op); }
void FloatSub(const Operation& op) { ReportGeneratorNotBuilt("FloatSub", op); }
void FloatDiv(const Operation& op) { ReportGeneratorNotBuilt("FloatDiv", op); }
void FloatMul(const Operation& op) { ReportGeneratorNotBuilt("FloatMul", op); }
void FloatMod(const Operation& op) { ReportGeneratorNotBuilt("FloatMod", op); }
void FloatAnd(const Operation& op) { ReportGeneratorNotBuilt("FloatAnd", op); }
void FloatOr(const Operation& op) { ReportGeneratorNotBuilt("FloatOr", op); }
void FloatXor(const Operation& op) { ReportGeneratorNotBuilt("FloatXor", op); }
void FloatShl(const Operation& op) { ReportGeneratorNotBuilt("FloatShl", op); }
void FloatShr(const Operation& op) { ReportGeneratorNotBuilt("FloatShr", op); }

void Neg_BB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_BB", {s, t}); }
void Neg_BT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_BT", {s, t}); }
void Neg_BW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_BW", {s, t}); }
void Neg_BD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_BD", {s, t}); }
void Neg_CB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_CB", {s, t}); }
void Neg_CT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_CT", {s, t}); }
void Neg_CW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_CW", {s, t}); }
void Neg_CD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_CD", {s, t}); }
void Neg_TB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_TB", {s, t}); }
void Neg_TT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_TT", {s, t}); }
void Neg_TW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_TW", {s, t}); }
void Neg_TD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_TD", {s, t}); }
void Neg_WB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_WB", {s, t}); }
void Neg_WT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_WT", {s, t}); }
void Neg_WW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_WW", {s, t}); }
void Neg_WD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_WD", {s, t}); }
void Neg_DB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_DB", {s, t}); }
void Neg_DT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_DT", {s, t}); }
void Neg_DW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_DW", {s, t}); }
void Neg_DD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Neg_DD", {s, t}); }
void Compl_BB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_BB", {s, t}); }
void Compl_BT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_BT", {s, t}); }
void Compl_BW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_BW", {s, t}); }
void Compl_BD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_BD", {s, t}); }
void Compl_CB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_CB", {s, t}); }
void Compl_CT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_CT", {s, t}); }
void Compl_CW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_CW", {s, t}); }
void Compl_CD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_CD", {s, t}); }
void Compl_TB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_TB", {s, t}); }
void Compl_TT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_TT", {s, t}); }
void Compl_TW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_TW", {s, t}); }
void Compl_TD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_TD", {s, t}); }
void Compl_WB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_WB", {s, t}); }
void Compl_WT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_WT", {s, t}); }
void Compl_WW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_WW", {s, t}); }
void Compl_WD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_WD", {s, t}); }
void Compl_DB(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_DB", {s, t}); }
void Compl_DT(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_DT", {s, t}); }
void Compl_DW(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_DW", {s, t}); }
void Compl_DD(const std::string& s, uint8_t, const std::string& t, uint8_t) { ReportNotBuiltYet("Compl_DD", {s, t}); }
