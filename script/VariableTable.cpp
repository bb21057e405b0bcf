/*
 * A scope kept as a vector of separately allocated variables, sorted by name. find and insert both
 * locate names by binary search with lower_bound. insert reuses an existing entry after clearing
 * it, or adds a new one at its sorted place. define and bindReference then fill in the value or
 * the reference.
 */
#include "script/VariableTable.h"

#include <algorithm>

namespace zav {

namespace {

// The comparator lower_bound needs: element on the left, searched name on the right.
auto byName = [](const std::unique_ptr<VariableTable::Variable>& variable, std::string_view name) {
    return variable->name < name;
};

}  // namespace

VariableTable::Variable* VariableTable::find(std::string_view name)
{
    const auto it = std::lower_bound(variables_.begin(), variables_.end(), name, byName);
    // lower_bound only gives the first name not less than the key, so equality is checked as well.
    return it != variables_.end() && (*it)->name == name ? it->get() : nullptr;
}

const VariableTable::Variable* VariableTable::find(std::string_view name) const
{
    return const_cast<VariableTable*>(this)->find(name);
}

VariableTable::Variable& VariableTable::insert(std::string name)
{
    const auto it = std::lower_bound(variables_.begin(), variables_.end(), name, byName);
    if (it != variables_.end() && (*it)->name == name) {
        (*it)->value.reset();
        (*it)->reference.reset();
        return **it;
    }
    auto variable = std::make_unique<Variable>();
    variable->name = std::move(name);
    // Inserting at the lower_bound position keeps the vector sorted.
    return **variables_.insert(it, std::move(variable));
}

VariableTable::Variable& VariableTable::define(std::string name, NodePtr value)
{
    Variable& variable = insert(std::move(name));
    variable.value = std::move(value);
    return variable;
}

VariableTable::Variable& VariableTable::bindReference(std::string name, Place place)
{
    Variable& variable = insert(std::move(name));
    variable.reference = std::make_unique<Place>(std::move(place));
    return variable;
}

}  // namespace zav
