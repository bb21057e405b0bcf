#pragma once

#include "script/Place.h"
#include "script/ScriptNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// One scope of an evaluation: the variables of a function call (its parameters and
// locals) or of a command string, sorted by name in byte order. A by-value variable
// owns its cell and the value in it; a by-reference variable is bound to a place
// that belongs to someone else (a caller's variable, an element of it, a global).
// Each variable lives in its own allocation, so the address of its cell stays the
// same while the table grows: places found in a caller's scope stay good.
//
// A scope belongs to one evaluation on one thread.
class VariableTable {
public:
    struct Variable {
        std::string name;
        NodePtr value;                     // by value: the variable's own cell
        std::unique_ptr<Place> reference;  // by reference: the place it stands for

        bool byReference() const { return reference != nullptr; }
    };

    VariableTable() = default;
    VariableTable(const VariableTable&) = delete;
    VariableTable& operator=(const VariableTable&) = delete;

    Variable* find(std::string_view name);
    const Variable* find(std::string_view name) const;

    // A by-value variable holding value (owned); a variable of that name that was
    // already there is replaced.
    Variable& define(std::string name, NodePtr value);
    // A by-reference variable standing for place.
    Variable& bindReference(std::string name, Place place);

    std::size_t size() const { return variables_.size(); }

private:
    Variable& insert(std::string name);

    std::vector<std::unique_ptr<Variable>> variables_;
};

}  // namespace zav
