/*
 * Defines the one expression state that the reader and dispatcher share.
 */
#include "expressions/expression_state.h"

ExpressionState Expr;
