#pragma once

#include "script/ScriptNode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zav {

struct GlobalCell;

// Where an assignable value lives: the cell of a variable, then the indexes that
// lead from the value in it to an element, or, as the last step, to a character
// of a string. A place is resolved anew at every use, so it can never point into a
// value that has been replaced since it was found.
struct Place {
    NodePtr* cell = nullptr;             // a cell of a scope on this thread, or
    std::shared_ptr<GlobalCell> global;  // the cell of a global variable
    std::vector<std::int32_t> path;
};

}  // namespace zav
