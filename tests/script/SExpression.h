#pragma once

#include <string>

namespace zav {

class ScriptNode;

// A compact printed form of a syntax tree, for tests only:
//   null -            {} empty          5 integer       "a" string      x, &x variable
//   (+ a b) binary    ((+ a b)) binary in parentheses   (- x) (! x) (++ x) (-- x) unary
//   f(a b) call       :f(a) previous definition         [a b] array     (at a i j) subscript
//   (seq a b) sequence, (seqv a b) one that keeps a's value  (, a b) comma list
//   (if c t) (if c t e)  (loop init cond step body)  (do cond body)  (return e) (return)
//   break continue    (switch s (case v body) (default body))      charref
std::string toSExpression(const ScriptNode* node);

}  // namespace zav
