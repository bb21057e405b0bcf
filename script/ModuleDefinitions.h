#pragma once

#include "script/ScriptNode.h"

#include <string>

namespace zav {

// Receives the definitions that parseModule finds, in source order, and enters them
// in the global tables under the module being compiled. The module system
// implements it.
class ModuleDefinitions {
public:
    virtual ~ModuleDefinitions() = default;

    // `name = expression;`: the global is bound to its definition, which is
    // evaluated whenever the variable is read until a value is assigned to it.
    virtual void defineGlobal(std::string name, NodePtr definition) = 0;

    // `name(params) statement` or, with a null body, the declaration `name(params);`
    // whose calls go to the command executor. parameters is an array node of
    // variable nodes (name and by-reference flag), in order. A new definition of a
    // name hides the older ones.
    virtual void addFunction(std::string name, NodePtr parameters, NodePtr body) = 0;
};

}  // namespace zav
