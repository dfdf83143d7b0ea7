// Two small line writers that statements use: the source-comment marker
// line of REM, REMARK and `'`, and the QMGLB label of END and STOP.
#pragma once

void CompileComment();
// Makes the next QMGLB label (left in GlobalLabelText) and writes it.
void EmitGlobalLabel();
