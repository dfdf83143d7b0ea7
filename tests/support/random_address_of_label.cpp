// ADDROF#LABEL_R16 and ADDROF#LABEL_R32 of one label into a WORD and a
// DWORD, or the label assigned to either: where the label lies is the
// assembler's business, but both must hold the same address (the DWORD's
// upper bytes 0, program memory being below 64 KB on every part drawn),
// which an IF between them shows. Afterwards the model leaves both
// variables open.
#include "support/random_generator.h"

namespace random_programs {

RandomStatement Generator::AddressOfLabel() {
    const Choice* word = WholeVariable(2);
    const Choice* dword = WholeVariable(4);
    const Var& marker = Marker();
    auto overlap = [](const ModelOperand& a, const ModelOperand& b) { return a.End() > b.First() && b.End() > a.First(); };
    if (!word || !dword || overlap(word->model, dword->model)) return Jumps();
    // The bytes written become unknown to the model: never a marker's,
    // which every jump family reads.
    if (CoversMarker(word->model) || CoversMarker(dword->model)) return Jumps();
    const std::string label = NewLabel(), same = NewLabel();
    const ModelOperand w = word->model, d = dword->model;
    const std::string intoWord = Chance(50) ? word->text + " = " + label : "ADDROF#LABEL_R16 " + label + ", " + word->text;
    const std::string intoDword =
        Chance(50) ? dword->text + " = " + label : "ADDROF#LABEL_R32 " + label + ", " + dword->text;
    return {{intoWord, label + ":", intoDword,
             "IF " + word->text + " = " + dword->text + " THEN " + same, marker.name + " = " + marker.name + " + 1",
             same + ":"},
            [=](ModelRam& ram) {
                for (const ModelOperand& o : {w, d})
                    for (uint32_t at = o.First(); at < o.End(); ++at) ram.open.at(at) = true;
                return true;
            }};
}

}  // namespace random_programs
