/*
 * Defines the one object through which the statement handlers share state.
 */
#include "statements/statement_state.h"

StatementState Stmt;
