/*
 * Walks parsed script trees: run executes statements for their effects, and evaluate produces
 * values, with chains of operators handled on an explicit stack. Names resolve in the innermost
 * scope table, then in the shared global table, whose cells are touched only through
 * globalVariables().access and may hold a definition that runs when read. Break, continue and
 * return travel as flags that loops, switch and the Scope guard clear. Once errorCount_ is
 * nonzero, the checks throughout stop further work, and only the first error is shown. A call
 * binds its arguments by value or as places, then runs a script body or hands over to the
 * executor.
 */
#include "script/Evaluator.h"

#include "base/UserInterface.h"
#include "script/GlobalVariableTable.h"
#include "script/Operations.h"
#include "script/StackGuard.h"
#include "script/ZCommandExecutor.h"
#include "state/StringTable.h"

#include <algorithm>

namespace zav {

// Pushes a function's scope for the time of the call; afterwards the call's break,
// continue and return are over.
class Evaluator::Scope {
public:
    Scope(Evaluator& evaluator, VariableTable& table) : evaluator_(evaluator) { evaluator_.scopes_.push_back(&table); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope()
    {
        evaluator_.scopes_.pop_back();
        // Clearing the flags here keeps a return, or a break or continue left set, inside the body
        // from acting on the caller's statements.
        evaluator_.breakFlag_ = evaluator_.continueFlag_ = evaluator_.returnFlag_ = false;
    }

private:
    Evaluator& evaluator_;
};

Evaluator::Evaluator(ZCommandExecutor& executor) : executor_(executor)
{
    // The command scope stays at the bottom of the scope stack for the evaluator's lifetime.
    scopes_.push_back(&commandScope_);
}

Evaluator::~Evaluator() = default;

void Evaluator::reportRuntimeError(const RuntimeError& error)
{
    // reported_ counts every error; errorCount_ is what the steps check, and only the error that
    // moves it from 0 shows a message.
    reported_.fetch_add(1, std::memory_order_relaxed);
    if (errorCount_.fetch_add(1, std::memory_order_relaxed) == 0)
        userInterface().showMessage(lookupString(RuntimeMessage::kCaption), error.text(), MessageBox::kWarning);
}

void Evaluator::reportRuntimeError(std::string_view format, std::string_view argument)
{
    reportRuntimeError(RuntimeError::fixed(format, std::string(argument)));
}

void Evaluator::reportRuntimeError(int stringNumber, std::string_view argument)
{
    reportRuntimeError(RuntimeError::numbered(stringNumber, std::string(argument)));
}

void Evaluator::abort()
{
    int none = 0;
    // Fails the evaluation without a message: the count is set to 1 only while it is still 0, so a
    // later reportRuntimeError shows nothing.
    errorCount_.compare_exchange_strong(none, 1, std::memory_order_relaxed);
}

Value Evaluator::report(OperationResult result)
{
    // Turns an operation's error into a reported runtime error and an empty value.
    if (result.error) {
        reportRuntimeError(*result.error);
        return {};
    }
    return std::move(result.value);
}

// Every step begins here: nothing more happens once the evaluation is stopping.
bool Evaluator::enter()
{
    return !stopped();
}

// Before each step that can nest without bound (a function call, the evaluation of
// a global's definition): nothing deeper once the thread's stack runs short. Within
// one body or definition the nesting is bounded by the parser's.
bool Evaluator::haveRoom()
{
    if (StackGuard::hasRoom())
        return true;
    reportRuntimeError(RuntimeError::fixed(RuntimeMessage::kNestingTooDeep));
    return false;
}

Value Evaluator::evaluate(const ScriptNode* node)
{
    if (!node || !enter())
        return {};
    switch (node->kind()) {
    case NodeKind::Integer:
    case NodeKind::String:
        // Literals are lent from the tree, not copied.
        return Value::borrowed(node);
    case NodeKind::Variable:
        return readVariable(node->text());
    case NodeKind::Array:
        return evaluateArray(*node);
    case NodeKind::Sequence:
        return evaluateSequence(*node);
    case NodeKind::Unary:
        return evaluateUnary(*node, true);
    case NodeKind::Binary:
        return evaluateOperators(*node, true);
    case NodeKind::Subscript:
        return evaluateSubscript(*node);
    case NodeKind::Call:
        return call(*node);
    case NodeKind::CallPrevious:
        return callPrevious(*node);
    case NodeKind::CharRef:
        return {};
    default:
        // Any statement kind reaching evaluate is run for its effects and gives the empty value.
        run(node);
        return {};
    }
}

void Evaluator::run(const ScriptNode* node)
{
    // A statement list is a chain of sequences as long as the script: walked here
    // in a loop; only nested blocks recurse.
    while (node && enter()) {
        switch (node->kind()) {
        case NodeKind::Sequence:
            // A sequence that keeps a value is an expression followed by post-operations; it
            // leaves the switch and goes through evaluate, which takes the value before running
            // them.
            if (node->keepsValue())
                break;
            [[fallthrough]];
        case NodeKind::List:
            run(node->first());
            node = node->second();
            continue;
        case NodeKind::Empty:
        case NodeKind::Integer:
        case NodeKind::String:
            return;
        case NodeKind::Array:
            // Its elements for their effects: the post-operations after an
            // expression are such a list.
            for (const ScriptNode* element : node->elements())
                run(element);
            return;
        case NodeKind::Variable:
            runVariable(node->text());
            return;
        case NodeKind::If:
        case NodeKind::IfElse:
            runIf(*node);
            return;
        case NodeKind::Loop:
            runLoop(*node);
            return;
        case NodeKind::DoLoop:
            runDoLoop(*node);
            return;
        case NodeKind::Switch:
            runSwitch(*node);
            return;
        case NodeKind::Break:
            breakFlag_ = true;
            return;
        case NodeKind::Continue:
            continueFlag_ = true;
            return;
        case NodeKind::Return:
            // The return flag makes loops stop; callFunction collects returnValue_ when the body
            // ends.
            returnValue_ = evaluate(node->expression()).take();
            returnFlag_ = true;
            return;
        case NodeKind::Binary:
            if (node->binaryOperator() == BinaryOperator::Assign) {
                // An assignment used as a statement asks for no result, so assign makes no copy of
                // the stored value.
                evaluateOperators(*node, false);
                return;
            }
            break;
        case NodeKind::Unary:
            if (node->unaryOperator() == UnaryOperator::Increment ||
                node->unaryOperator() == UnaryOperator::Decrement) {
                // Increment or decrement used as a statement asks stepAt for no result.
                evaluateUnary(*node, false);
                return;
            }
            break;
        default:
            break;
        }
        // Every other expression is evaluated, and its value is dropped.
        evaluate(node);
        return;
    }
}

void Evaluator::runVariable(const std::string& name)
{
    // Nothing to copy: only an unknown name (its error) and a global still bound to
    // its definition (which runs, as at every read) have an effect.
    if (innermost().find(name))
        return;
    const std::shared_ptr<GlobalCell> cell = globalVariables().find(name);
    if (!cell) {
        reportRuntimeError(RuntimeMessage::kUnknownVariable, name);
        return;
    }
    // Only a cell holding a definition but no value has anything to run; readGlobal evaluates it
    // outside the access.
    if (globalVariables().access(*cell, [](GlobalCell& c) { return !c.value && c.definition; }))
        readGlobal(*cell, {});
}

void Evaluator::runIf(const ScriptNode& node)
{
    // glance lends a plain local's value without copying it.
    const bool truth = truthValue(glance(node.condition()).get()) != 0;
    // An error in the condition skips both branches rather than counting as false.
    if (errorCount() != 0)
        return;
    if (truth)
        run(node.thenPart());
    else if (node.is(NodeKind::IfElse))
        run(node.elsePart());
}

void Evaluator::runLoop(const ScriptNode& node)
{
    // init runs once; the condition is checked before each pass of the body.
    run(node.init());
    while (truthValue(glance(node.condition()).get()) != 0) {
        run(node.body());
        // A break, a return or an error ends the loop, and only the break flag is cleared, so a
        // return still reaches the enclosing call.
        if (breakFlag_ || returnFlag_ || errorCount() != 0) {
            breakFlag_ = false;
            return;
        }
        // continue is cleared before step, so the step still runs after a continue.
        continueFlag_ = false;
        run(node.step());
    }
}

void Evaluator::runDoLoop(const ScriptNode& node)
{
    for (;;) {
        // The body runs before the first check; a break leaves at once, and a continue flag is
        // cleared before the condition is tested.
        run(node.body());
        if (breakFlag_) {
            breakFlag_ = false;
            return;
        }
        continueFlag_ = false;
        const bool truth = truthValue(glance(node.condition()).get()) != 0;
        if (errorCount() != 0 || !truth)
            return;
    }
}

void Evaluator::runSwitch(const ScriptNode& node)
{
    const Value selector = evaluate(node.selector());
    if (errorCount() != 0)
        return;
    const ScriptNode* values = node.caseValues();
    const ScriptNode* bodies = node.caseBodies();
    const std::size_t arms = values ? values->elementCount() : 0;
    std::size_t first = arms;
    // Arms are compared in order until one matches or a default (a null case value) is met; with
    // no match and no default, first stays at arms and nothing runs.
    for (std::size_t arm = 0; arm < arms && first == arms; ++arm) {
        const ScriptNode* value = values->element(arm);
        if (!value) {  // default
            first = arm;
            break;
        }
        Value caseValue = evaluate(value);
        if (errorCount() != 0)
            return;
        const Value match =
            report(applyBinary(BinaryOperator::Equal, Value::borrowed(selector.get()), std::move(caseValue)));
        if (errorCount() != 0)
            return;
        if (truthValue(match.get()) != 0)
            first = arm;
    }
    // Execution falls through every body from the chosen arm to the last. Example: arms 1,
    // default, 3 and selector 3 stop the scan at the default (arm 1), so bodies 1 and 2 run.
    for (std::size_t arm = first; arm < arms && !stopped(); ++arm)
        run(bodies->element(arm));
    // A break inside the bodies ends only the switch.
    breakFlag_ = false;
}

Value Evaluator::evaluateSequence(const ScriptNode& node)
{
    // A sequence that keeps no value is a statement list and is just run.
    if (!node.keepsValue()) {
        run(&node);
        return {};
    }
    // The value of an expression whose post-increments run after it.
    Value value(evaluate(node.first()).take());
    run(node.second());
    return value;
}

Value Evaluator::evaluateArray(const ScriptNode& node)
{
    NodePtr array = ScriptNode::makeArray(true);
    for (const ScriptNode* element : node.elements()) {
        NodePtr value = evaluate(element).takeOwned();
        if (errorCount() != 0)
            return {};
        // An element that gives no value is left out, so [1, f()] with f giving nothing has one
        // element; any error drops the whole array.
        if (value)
            array->appendElement(std::move(value));
    }
    return Value(std::move(array));
}

Value Evaluator::evaluateUnary(const ScriptNode& node, bool wantResult)
{
    switch (node.unaryOperator()) {
    case UnaryOperator::Increment:
        return step(*node.operand(), 1, wantResult);
    case UnaryOperator::Decrement:
        return step(*node.operand(), -1, wantResult);
    case UnaryOperator::Not:
    case UnaryOperator::Negate:
        break;
    }
    // Not and Negate work on the integer truth value of the operand.
    const std::int32_t number = truthValue(glance(node.operand()).get());
    if (errorCount() != 0)
        return {};
    if (node.unaryOperator() == UnaryOperator::Not)
        return Value::integer(number == 0 ? 1 : 0);
    // Negating in unsigned arithmetic wraps INT32_MIN to itself instead of overflowing: 0u -
    // 0x80000000 is 0x80000000.
    return Value::integer(static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(number)));
}

Value Evaluator::evaluateOperators(const ScriptNode& root, bool wantResult)
{
    // Chains of operators are as long as the source: `1+1+...+1` nests to the left,
    // `a=b=...=1` and `"a"@"b"@...` to the right, and compound assignments alternate.
    // The operators waiting for an operand are kept on a stack here rather than on
    // the thread's, so that no chain can overflow it. Each operator takes its right
    // operand first (in `f() && g()` g runs before f), then its left one, then
    // applies itself; an assignment stores its right operand.
    struct Pending {
        const ScriptNode* node;
        bool wantResult;
        bool haveRight = false;
        Value right;
    };
    const auto isOperator = [](const ScriptNode* node) { return node && node->is(NodeKind::Binary); };
    std::vector<Pending> pending;
    pending.push_back({&root, wantResult, false, {}});
    Value produced;       // the operand just evaluated, or the result of the operator just finished
    bool resumed = false;  // whether the top operator is handed an operand it waited for
    // Example `(1+2)+3`: the root reads 3 and pushes 1+2; that reads 2, then 1, gives 3 and pops
    // with resumed set; the root, already holding its right operand, adds and gives 6.
    while (!pending.empty()) {
        Pending& top = pending.back();
        const ScriptNode& node = *top.node;
        const bool assigns = node.binaryOperator() == BinaryOperator::Assign;
        if (!resumed) {
            // A right operand that is itself an operator is finished first, and its result comes
            // back in produced with resumed set.
            if (isOperator(node.right())) {
                pending.push_back({node.right(), true, false, {}});
                continue;
            }
            // The right operand is used as it stands only when reading the left one
            // cannot change it.
            produced = !assigns && readsQuietly(node.left()) ? glance(node.right()) : evaluate(node.right());
        }
        resumed = false;
        if (errorCount() != 0)
            return {};
        if (!top.haveRight) {
            top.haveRight = true;
            top.right = std::move(produced);
            if (!assigns && isOperator(node.left())) {
                pending.push_back({node.left(), true, false, {}});
                continue;
            }
            // The left side of an assignment is never evaluated as a value: assign stores the
            // right operand in the place it names, and its result becomes produced.
            produced = assigns ? assign(node, std::move(top.right), top.wantResult) : glance(node.left());
            if (errorCount() != 0)
                return {};
        }
        if (!assigns)
            produced = report(applyBinary(node.binaryOperator(), std::move(produced), std::move(top.right)));
        pending.pop_back();
        resumed = true;
    }
    if (errorCount() != 0)
        return {};
    return produced;
}

bool Evaluator::indexesOf(const ScriptNode* indexes, std::vector<std::int32_t>& path)
{
    // Every index is evaluated before the value it selects from is looked at, so
    // that an index that changes the value cannot leave a stale element behind.
    for (const ScriptNode* index : indexes->elements()) {
        const Value value = glance(index);
        if (errorCount() != 0)
            return false;
        // An index that gives no value counts as out of range.
        if (!value) {
            reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kIndexOutOfRange));
            return false;
        }
        // Each index is the integer truth value of its value.
        path.push_back(truthValue(value.get()));
    }
    return true;
}

Value Evaluator::evaluateSubscript(const ScriptNode& node)
{
    std::vector<std::int32_t> path;
    if (!indexesOf(node.indexes(), path))
        return {};
    const ScriptNode* base = node.base();
    if (base->is(NodeKind::Variable)) {
        // Selected from the variable's value itself, not from a copy of it.
        std::optional<Place> place = variablePlace(base->text());
        if (!place) {
            reportRuntimeError(RuntimeMessage::kUnknownVariable, base->text());
            return {};
        }
        // The indexes are appended to the place's own path, so a reference bound to an element
        // selects below that element.
        place->path.insert(place->path.end(), path.begin(), path.end());
        return read(*place);
    }
    const Value value = evaluate(base);
    if (errorCount() != 0)
        return {};
    return report(readAt(value.get(), path));
}

std::optional<Place> Evaluator::variablePlace(const std::string& name)
{
    // A local comes first; a reference parameter resolves to the place it was bound to, and a
    // global's place holds the shared cell and no local pointer.
    if (VariableTable::Variable* variable = innermost().find(name)) {
        if (variable->byReference())
            return *variable->reference;
        return Place{&variable->value, nullptr, {}};
    }
    if (std::shared_ptr<GlobalCell> cell = globalVariables().find(name))
        return Place{nullptr, std::move(cell), {}};
    return std::nullopt;
}

std::optional<Place> Evaluator::findPlace(const ScriptNode* target)
{
    // Only a variable, or a subscript whose base is a variable, can be written; f()[0] or "s"[1]
    // is not assignable.
    if (!target || !(target->is(NodeKind::Variable) || target->is(NodeKind::Subscript)) ||
        (target->is(NodeKind::Subscript) && !target->base()->is(NodeKind::Variable))) {
        reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kNotAssignable));
        return std::nullopt;
    }
    std::vector<std::int32_t> path;
    // The indexes are evaluated before the name is looked up, so an index that assigns the
    // variable has done so by the time it is found.
    if (target->is(NodeKind::Subscript) && !indexesOf(target->indexes(), path))
        return std::nullopt;
    const std::string& name = target->is(NodeKind::Variable) ? target->text() : target->base()->text();
    std::optional<Place> place = variablePlace(name);
    if (!place) {
        reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kUnknownPlace, name));
        return std::nullopt;
    }
    place->path.insert(place->path.end(), path.begin(), path.end());
    return place;
}

bool Evaluator::readsQuietly(const ScriptNode* node)
{
    // True where reading has no effects and nothing can change the value in between: an absent
    // node, a literal, or a local held by value. A global may run a definition, and a reference
    // reaches storage elsewhere.
    if (!node || node->is(NodeKind::Integer) || node->is(NodeKind::String))
        return true;
    if (!node->is(NodeKind::Variable))
        return false;
    const VariableTable::Variable* variable = innermost().find(node->text());
    return variable && !variable->byReference();
}

Value Evaluator::glance(const ScriptNode* node)
{
    if (node && node->is(NodeKind::Variable) && enter()) {
        const VariableTable::Variable* variable = innermost().find(node->text());
        // The lent value points into the variable, so it must be used before anything can assign
        // to the variable.
        if (variable && !variable->byReference())
            return Value::borrowed(variable->value.get());
    }
    return evaluate(node);
}

Value Evaluator::readVariable(const std::string& name)
{
    if (VariableTable::Variable* variable = innermost().find(name)) {
        if (variable->byReference())
            return read(*variable->reference);
        // Unlike glance, a by-value local is copied, so the result outlives later assignments to
        // it.
        return variable->value ? Value(copyValue(variable->value.get())) : Value();
    }
    if (std::shared_ptr<GlobalCell> cell = globalVariables().find(name))
        return readGlobal(*cell, {});
    reportRuntimeError(RuntimeMessage::kUnknownVariable, name);
    return {};
}

Value Evaluator::read(const VariableTable::Variable& variable)
{
    // A reference variable is read through its place; a value variable lends its own value.
    if (variable.byReference())
        return read(*variable.reference);
    return Value::borrowed(variable.value.get());
}

Value Evaluator::read(const Place& place)
{
    if (place.global)
        return readGlobal(*place.global, place.path);
    return report(readAt(place.cell->get(), place.path));
}

Value Evaluator::readGlobal(GlobalCell& cell, std::span<const std::int32_t> path)
{
    std::shared_ptr<const ScriptNode> definition;
    OperationResult result = globalVariables().access(cell, [&](GlobalCell& c) {
        // Inside the access, a cell with a value is read at the path; a cell with only a
        // definition hands the definition out and leaves the result empty.
        if (!c.value && c.definition) {
            definition = c.definition;
            return OperationResult{};
        }
        return readAt(c.value.get(), path);
    });
    if (definition) {
        // Evaluated outside the lock, and taken before the definition may go: a
        // literal of it must not outlive it.
        if (!haveRoom())
            return {};
        Value value(evaluate(definition.get()).take());
        // The result is never stored in the cell, so each read of an unmaterialized global
        // evaluates its definition again; a path then selects from the fresh value.
        if (path.empty() || !value)
            return value;
        result = readAt(value.get(), path);
    }
    return report(std::move(result));
}

bool Evaluator::materialize(GlobalCell& cell)
{
    // An element of a global can be written or stepped only once its value exists, so a lone
    // definition is evaluated here; a cell that already has a value returns true at once.
    std::shared_ptr<const ScriptNode> definition =
        globalVariables().access(cell, [](GlobalCell& c) { return c.value ? nullptr : c.definition; });
    if (!definition)
        return true;
    if (!haveRoom())
        return false;
    NodePtr value = evaluate(definition.get()).takeOwned();
    if (errorCount() != 0)
        return false;
    globalVariables().access(cell, [&](GlobalCell& c) {
        // The result is kept only if the cell still has no value and the same definition, so a
        // store made during the evaluation wins.
        if (!c.value && c.definition == definition) {
            c.value = std::move(value);
            c.definition.reset();
        }
    });
    return true;
}

bool Evaluator::store(VariableTable::Variable& variable, NodePtr value)
{
    // A reference stores through its place; otherwise the new value replaces the local's.
    if (variable.byReference())
        return store(*variable.reference, std::move(value));
    variable.value = std::move(value);
    return true;
}

bool Evaluator::store(const Place& place, NodePtr value)
{
    std::optional<RuntimeError> error;
    if (place.global) {
        // Writing into an element needs the value to exist; a whole-value store simply drops the
        // definition.
        if (!place.path.empty() && !materialize(*place.global))
            return false;
        NodePtr old;  // dies outside the lock
        error = globalVariables().access(*place.global, [&](GlobalCell& c) -> std::optional<RuntimeError> {
            if (place.path.empty()) {
                old = std::exchange(c.value, std::move(value));
                c.definition.reset();
                return std::nullopt;
            }
            return storeAt(c.value, place.path, std::move(value));
        });
    } else {
        error = storeAt(*place.cell, place.path, std::move(value));
    }
    if (error) {
        reportRuntimeError(*error);
        return false;
    }
    return true;
}

Value Evaluator::assign(const ScriptNode& node, Value right, bool wantResult)
{
    // A right side that gave no value is an error, not a way to clear the variable.
    if (!right) {
        reportRuntimeError(RuntimeError::fixed(RuntimeMessage::kMissingRightOperand));
        return {};
    }
    NodePtr value = std::move(right).takeOwned();
    // The copy for the caller is made before the value moves into place, so later changes to the
    // variable leave it alone.
    Value result = wantResult ? Value(copyValue(value.get())) : Value();
    const ScriptNode* target = node.left();
    if (target && target->is(NodeKind::Variable)) {
        // The innermost scope, then the globals; an unknown name becomes a local.
        const std::string& name = target->text();
        if (VariableTable::Variable* variable = innermost().find(name))
            return store(*variable, std::move(value)) ? std::move(result) : Value();
        if (std::shared_ptr<GlobalCell> cell = globalVariables().find(name))
            return store(Place{nullptr, std::move(cell), {}}, std::move(value)) ? std::move(result) : Value();
        // Example: `a = 5` inside a function, with no local or global a, defines a in the
        // function's own table.
        innermost().define(name, std::move(value));
        return result;
    }
    const std::optional<Place> place = findPlace(target);
    if (!place || !store(*place, std::move(value)))
        return {};
    return result;
}

Value Evaluator::step(const ScriptNode& target, std::int32_t delta, bool wantResult)
{
    const std::optional<Place> place = findPlace(&target);
    if (!place)
        return {};
    OperationResult result;
    if (place->global) {
        // A global is materialized first so that stepAt has a value to change; the change happens
        // inside the cell's access.
        if (!materialize(*place->global))
            return {};
        result = globalVariables().access(
            *place->global, [&](GlobalCell& c) { return stepAt(c.value, place->path, delta, wantResult); });
    } else {
        result = stepAt(*place->cell, place->path, delta, wantResult);
    }
    return report(std::move(result));
}

Value Evaluator::call(const ScriptNode& node)
{
    const FunctionTable::EntryPtr entry = functionTable().lookUpFunction(node.text());
    if (!entry) {
        reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kUnknownFunction, node.text()));
        return {};
    }
    return callFunction(*entry, node);
}

Value Evaluator::callPrevious(const ScriptNode& node)
{
    const ScriptNode& call = *node.call();
    const std::string& name = call.text();
    // The name must exist at all before any depth is recorded.
    if (!functionTable().lookUpFunction(name)) {
        reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kUnknownFunction, name));
        return {};
    }
    auto depth = std::find_if(previousDepths_.begin(), previousDepths_.end(),
                              [&](const auto& entry) { return entry.first == name; });
    if (depth == previousDepths_.end()) {
        previousDepths_.emplace_back(name, 0);
        depth = std::prev(previousDepths_.end());
    }
    // Each nested call of the same name goes one definition further back: inside the newest f, a
    // call to the previous f uses behind 1, and a call to previous from that one uses 2.
    const std::size_t behind = ++depth->second;
    // The depth is this evaluator's own; it goes back down however the call ends.
    struct Lower {
        std::vector<std::pair<std::string, std::size_t>>& depths;
        const std::string& name;
        ~Lower()
        {
            const auto it = std::find_if(depths.begin(), depths.end(), [&](const auto& e) { return e.first == name; });
            // The entry is erased at zero, so the list holds only names inside such calls; this
            // runs on every exit, including the error return below.
            if (--it->second == 0)
                depths.erase(it);
        }
    } lower{previousDepths_, name};
    const FunctionTable::EntryPtr entry = functionTable().lookUpFunction(name, behind);
    if (!entry) {
        reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kNoPreviousDefinition, name));
        return {};
    }
    return callFunction(*entry, call);
}

Value Evaluator::callFunction(const FunctionEntry& entry, const ScriptNode& call)
{
    const ScriptNode* arguments = call.arguments();
    const std::size_t count = arguments ? arguments->elementCount() : 0;
    // The stack check comes before any argument is evaluated.
    if (!haveRoom())
        return {};
    if (count != entry.parameterCount()) {
        reportRuntimeError(RuntimeError::numbered(RuntimeMessage::kArgumentCount, entry.name));
        return {};
    }
    // Arguments are bound into a fresh table before the scope is pushed, so argument expressions
    // still see the caller's variables.
    VariableTable table;
    for (std::size_t i = 0; i < count; ++i) {
        const FunctionParameter& parameter = entry.parameters[i];
        const ScriptNode* argument = arguments->element(i);
        if (parameter.byReference) {
            std::optional<Place> place = findPlace(argument);
            if (!place)
                return {};
            if (!place->path.empty()) {
                // The element or character must be there when the call begins.
                std::optional<RuntimeError> error;
                if (place->global) {
                    if (!materialize(*place->global))
                        return {};
                    error = globalVariables().access(*place->global,
                                                     [&](GlobalCell& c) { return checkAt(c.value, place->path); });
                } else {
                    error = checkAt(*place->cell, place->path);
                }
                if (error) {
                    reportRuntimeError(*error);
                    return {};
                }
            }
            // The parameter becomes an alias of the caller's place, path included.
            table.bindReference(parameter.name, std::move(*place));
        } else {
            NodePtr value = evaluate(argument).takeOwned();
            if (errorCount() != 0)
                return {};
            table.define(parameter.name, std::move(value));
        }
    }
    NodePtr result;
    {
        const Scope scope(*this, table);
        // Cleared so that a body ending without return does not pick up an older call's value.
        returnValue_.reset();
        if (entry.body)
            run(entry.body.get());
        else
            returnValue_ = executor_.execute(entry.name, table, *this, entry.builtinNumber);
        result = std::move(returnValue_);
    }
    if (errorCount() != 0)
        return {};
    // A call that returns nothing, or returns an empty value, gives the integer 1.
    return result ? Value(std::move(result)) : Value::integer(1);
}

}  // namespace zav
