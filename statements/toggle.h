// The TOGGLE statement.
#pragma once

void CompileToggle();
