// The ORG statement.
#pragma once

void CompileOrg();
