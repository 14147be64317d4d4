/*
 * Destroys an expression's args from a heap list, emptying each node before its own destructor
 * runs.
 */
#include "toolchain/spin/ast.h"

namespace owlet::spin {

Expr::~Expr() {
  std::vector<ExprPtr> pending = std::move(args);
  while (!pending.empty()) {
    ExprPtr e = std::move(pending.back());
    pending.pop_back();
    for (ExprPtr& a : e->args) pending.push_back(std::move(a));
    e->args.clear();
  }
}

}  // namespace owlet::spin
