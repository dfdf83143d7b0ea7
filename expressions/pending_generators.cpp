// Expression families and signed-arithmetic generators that are not built
// yet.
// Each refuses with an error, so no program compiles without its code.
#include "driver/pending.h"
#include "expressions/generators.h"
#include "expressions/signed_maths.h"

void AddSigned_0808_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_0808_08", {first, second, third});
}
void AddSigned_08CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_08CV_08", {first, second, third});
}
void AddSigned_0808_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_0808_16", {first, second, third});
}
void AddSigned_08CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_08CV_16", {first, second, third});
}
void AddSigned_0808_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_0808_32", {first, second, third});
}
void AddSigned_08CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_08CV_32", {first, second, third});
}
void AddSigned_1616_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_1616_08", {first, second, third});
}
void AddSigned_16CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_16CV_08", {first, second, third});
}
void AddSigned_1616_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_1616_16", {first, second, third});
}
void AddSigned_16CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_16CV_16", {first, second, third});
}
void AddSigned_1616_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_1616_32", {first, second, third});
}
void AddSigned_16CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_16CV_32", {first, second, third});
}
void AddSigned_3232_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_3232_08", {first, second, third});
}
void AddSigned_32CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_32CV_08", {first, second, third});
}
void AddSigned_3232_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_3232_16", {first, second, third});
}
void AddSigned_32CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_32CV_16", {first, second, third});
}
void AddSigned_3232_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_3232_32", {first, second, third});
}
void AddSigned_32CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("ADD#SIGNED_32CV_32", {first, second, third});
}
void MultSigned_0808_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_0808_08", {first, second, third});
}
void MultSigned_08CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_08CV_08", {first, second, third});
}
void MultSigned_0808_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_0808_16", {first, second, third});
}
void MultSigned_08CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_08CV_16", {first, second, third});
}
void MultSigned_0808_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_0808_32", {first, second, third});
}
void MultSigned_08CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_08CV_32", {first, second, third});
}
void MultSigned_1616_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_1616_08", {first, second, third});
}
void MultSigned_16CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_16CV_08", {first, second, third});
}
void MultSigned_1616_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_1616_16", {first, second, third});
}
void MultSigned_16CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_16CV_16", {first, second, third});
}
void MultSigned_1616_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_1616_32", {first, second, third});
}
void MultSigned_16CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_16CV_32", {first, second, third});
}
void MultSigned_3232_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_3232_08", {first, second, third});
}
void MultSigned_32CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_32CV_08", {first, second, third});
}
void MultSigned_3232_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_3232_16", {first, second, third});
}
void MultSigned_32CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_32CV_16", {first, second, third});
}
void MultSigned_3232_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_3232_32", {first, second, third});
}
void MultSigned_32CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MULT#SIGNED_32CV_32", {first, second, third});
}
void SubSigned_0808_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_0808_08", {first, second, third});
}
void SubSigned_08CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_08CV_08", {first, second, third});
}
void SubSigned_CV08_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV08_08", {first, second, third});
}
void SubSigned_0808_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_0808_16", {first, second, third});
}
void SubSigned_08CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_08CV_16", {first, second, third});
}
void SubSigned_CV08_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV08_16", {first, second, third});
}
void SubSigned_0808_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_0808_32", {first, second, third});
}
void SubSigned_08CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_08CV_32", {first, second, third});
}
void SubSigned_CV08_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV08_32", {first, second, third});
}
void SubSigned_1616_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_1616_08", {first, second, third});
}
void SubSigned_16CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_16CV_08", {first, second, third});
}
void SubSigned_CV16_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV16_08", {first, second, third});
}
void SubSigned_1616_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_1616_16", {first, second, third});
}
void SubSigned_16CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_16CV_16", {first, second, third});
}
void SubSigned_CV16_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV16_16", {first, second, third});
}
void SubSigned_1616_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_1616_32", {first, second, third});
}
void SubSigned_16CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_16CV_32", {first, second, third});
}
void SubSigned_CV16_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV16_32", {first, second, third});
}
void SubSigned_3232_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_3232_08", {first, second, third});
}
void SubSigned_32CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_32CV_08", {first, second, third});
}
void SubSigned_CV32_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV32_08", {first, second, third});
}
void SubSigned_3232_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_3232_16", {first, second, third});
}
void SubSigned_32CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_32CV_16", {first, second, third});
}
void SubSigned_CV32_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV32_16", {first, second, third});
}
void SubSigned_3232_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_3232_32", {first, second, third});
}
void SubSigned_32CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_32CV_32", {first, second, third});
}
void SubSigned_CV32_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("SUB#SIGNED_CV32_32", {first, second, third});
}
void DivSigned_0808_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_0808_08", {first, second, third});
}
void DivSigned_08CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_08CV_08", {first, second, third});
}
void DivSigned_CV08_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV08_08", {first, second, third});
}
void DivSigned_0808_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_0808_16", {first, second, third});
}
void DivSigned_08CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_08CV_16", {first, second, third});
}
void DivSigned_CV08_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV08_16", {first, second, third});
}
void DivSigned_0808_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_0808_32", {first, second, third});
}
void DivSigned_08CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_08CV_32", {first, second, third});
}
void DivSigned_CV08_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV08_32", {first, second, third});
}
void DivSigned_1616_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_1616_08", {first, second, third});
}
void DivSigned_16CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_16CV_08", {first, second, third});
}
void DivSigned_CV16_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV16_08", {first, second, third});
}
void DivSigned_1616_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_1616_16", {first, second, third});
}
void DivSigned_16CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_16CV_16", {first, second, third});
}
void DivSigned_CV16_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV16_16", {first, second, third});
}
void DivSigned_1616_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_1616_32", {first, second, third});
}
void DivSigned_16CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_16CV_32", {first, second, third});
}
void DivSigned_CV16_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV16_32", {first, second, third});
}
void DivSigned_3232_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_3232_08", {first, second, third});
}
void DivSigned_32CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_32CV_08", {first, second, third});
}
void DivSigned_CV32_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV32_08", {first, second, third});
}
void DivSigned_3232_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_3232_16", {first, second, third});
}
void DivSigned_32CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_32CV_16", {first, second, third});
}
void DivSigned_CV32_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV32_16", {first, second, third});
}
void DivSigned_3232_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_3232_32", {first, second, third});
}
void DivSigned_32CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_32CV_32", {first, second, third});
}
void DivSigned_CV32_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("DIV#SIGNED_CV32_32", {first, second, third});
}
void ModSigned_0808_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_0808_08", {first, second, third});
}
void ModSigned_08CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_08CV_08", {first, second, third});
}
void ModSigned_CV08_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV08_08", {first, second, third});
}
void ModSigned_0808_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_0808_16", {first, second, third});
}
void ModSigned_08CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_08CV_16", {first, second, third});
}
void ModSigned_CV08_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV08_16", {first, second, third});
}
void ModSigned_0808_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_0808_32", {first, second, third});
}
void ModSigned_08CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_08CV_32", {first, second, third});
}
void ModSigned_CV08_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV08_32", {first, second, third});
}
void ModSigned_1616_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_1616_08", {first, second, third});
}
void ModSigned_16CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_16CV_08", {first, second, third});
}
void ModSigned_CV16_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV16_08", {first, second, third});
}
void ModSigned_1616_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_1616_16", {first, second, third});
}
void ModSigned_16CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_16CV_16", {first, second, third});
}
void ModSigned_CV16_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV16_16", {first, second, third});
}
void ModSigned_1616_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_1616_32", {first, second, third});
}
void ModSigned_16CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_16CV_32", {first, second, third});
}
void ModSigned_CV16_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV16_32", {first, second, third});
}
void ModSigned_3232_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_3232_08", {first, second, third});
}
void ModSigned_32CV_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_32CV_08", {first, second, third});
}
void ModSigned_CV32_08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV32_08", {first, second, third});
}
void ModSigned_3232_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_3232_16", {first, second, third});
}
void ModSigned_32CV_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_32CV_16", {first, second, third});
}
void ModSigned_CV32_16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV32_16", {first, second, third});
}
void ModSigned_3232_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_3232_32", {first, second, third});
}
void ModSigned_32CV_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_32CV_32", {first, second, third});
}
void ModSigned_CV32_32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("MOD#SIGNED_CV32_32", {first, second, third});
}
void LessSigned_0808(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_0808", {first, second, third});
}
void LessSigned_08CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_08CV", {first, second, third});
}
void LessSigned_CV08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_CV08", {first, second, third});
}
void LessSigned_1616(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_1616", {first, second, third});
}
void LessSigned_16CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_16CV", {first, second, third});
}
void LessSigned_CV16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_CV16", {first, second, third});
}
void LessSigned_3232(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_3232", {first, second, third});
}
void LessSigned_32CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_32CV", {first, second, third});
}
void LessSigned_CV32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESS#SIGNED_CV32", {first, second, third});
}
void LessESigned_0808(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_0808", {first, second, third});
}
void LessESigned_08CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_08CV", {first, second, third});
}
void LessESigned_CV08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_CV08", {first, second, third});
}
void LessESigned_1616(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_1616", {first, second, third});
}
void LessESigned_16CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_16CV", {first, second, third});
}
void LessESigned_CV16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_CV16", {first, second, third});
}
void LessESigned_3232(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_3232", {first, second, third});
}
void LessESigned_32CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_32CV", {first, second, third});
}
void LessESigned_CV32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("LESSE#SIGNED_CV32", {first, second, third});
}
void GtrSigned_0808(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_0808", {first, second, third});
}
void GtrSigned_08CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_08CV", {first, second, third});
}
void GtrSigned_CV08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_CV08", {first, second, third});
}
void GtrSigned_1616(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_1616", {first, second, third});
}
void GtrSigned_16CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_16CV", {first, second, third});
}
void GtrSigned_CV16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_CV16", {first, second, third});
}
void GtrSigned_3232(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_3232", {first, second, third});
}
void GtrSigned_32CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_32CV", {first, second, third});
}
void GtrSigned_CV32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTR#SIGNED_CV32", {first, second, third});
}
void GtrESigned_0808(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_0808", {first, second, third});
}
void GtrESigned_08CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_08CV", {first, second, third});
}
void GtrESigned_CV08(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_CV08", {first, second, third});
}
void GtrESigned_1616(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_1616", {first, second, third});
}
void GtrESigned_16CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_16CV", {first, second, third});
}
void GtrESigned_CV16(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_CV16", {first, second, third});
}
void GtrESigned_3232(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_3232", {first, second, third});
}
void GtrESigned_32CV(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_32CV", {first, second, third});
}
void GtrESigned_CV32(const std::string& first, const std::string& second, const std::string& third) {
    ReportNotBuiltYet("GTRE#SIGNED_CV32", {first, second, third});
}

void SignedToReal_08(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("SIGNEDTOREAL_08", {source, destination});
}
void SignedToReal_16(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("SIGNEDTOREAL_16", {source, destination});
}
void SignedToReal_32(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("SIGNEDTOREAL_32", {source, destination});
}
void RealToSigned_08(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("REALTOSIGNED_08", {source, destination});
}
void RealToSigned_16(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("REALTOSIGNED_16", {source, destination});
}
void RealToSigned_32(const std::string& source, const std::string& destination) {
    ReportNotBuiltYet("REALTOSIGNED_32", {source, destination});
}
