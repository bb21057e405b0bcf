#pragma once

#include "script/FunctionTable.h"
#include "script/Place.h"
#include "script/RuntimeError.h"
#include "script/ScriptNode.h"
#include "script/Value.h"
#include "script/VariableTable.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zav {

class ZCommandExecutor;
struct GlobalCell;
struct OperationResult;

// Runs syntax trees: one evaluator per command string (or command-queue item),
// made, used once and destroyed, on the thread that runs the command.
//
// Variables live in a stack of scopes over the one global table: the command's own
// scope at the bottom, one scope per function call above it. A name is looked up
// in the innermost scope, then among the globals; assigning to an unknown name makes
// a local of the innermost scope. Functions come from the one function table; a
// call of one without a body goes to the executor (built-in commands).
//
// Any run-time error stops the evaluation: every step returns at once while an
// error is counted or a break, continue or return is under way. Only the first
// error of an evaluator is shown (a warning box); abort() from another thread
// stops it silently.
class Evaluator {
public:
    explicit Evaluator(ZCommandExecutor& executor);
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;
    ~Evaluator();

    // The value of node, or nothing (statements have none).
    Value evaluate(const ScriptNode* node);
    // Runs node for its effect: a statement list, or an expression whose value is
    // not wanted (and so not copied).
    void run(const ScriptNode* node);

    // Counts a run-time error; the first one of this evaluator is shown in a box
    // with caption string 35. The text is a fixed format or string-table entry
    // with the argument for its %s.
    void reportRuntimeError(const RuntimeError& error);
    void reportRuntimeError(std::string_view format, std::string_view argument = {});
    void reportRuntimeError(int stringNumber, std::string_view argument = {});

    int errorCount() const { return errorCount_.load(std::memory_order_relaxed); }
    // Stops the evaluation at its next step, without a message; any thread.
    void abort();

    ZCommandExecutor& executor() const { return executor_; }

    // Argument access for executors: the value of a variable of a scope (a
    // by-reference one is read through its place) and storing into it.
    Value read(const VariableTable::Variable& variable);
    bool store(VariableTable::Variable& variable, NodePtr value);

    // Run-time errors reported by all evaluators of the process so far.
    static long reportedErrors() { return reported_.load(std::memory_order_relaxed); }

private:
    class Scope;

    bool stopped() const
    {
        return breakFlag_ || continueFlag_ || returnFlag_ || errorCount_.load(std::memory_order_relaxed) != 0;
    }
    bool enter();
    bool haveRoom();
    VariableTable& innermost() { return *scopes_.back(); }

    // A statement that only names a variable.
    void runVariable(const std::string& name);
    void runIf(const ScriptNode& node);
    void runLoop(const ScriptNode& node);
    void runDoLoop(const ScriptNode& node);
    void runSwitch(const ScriptNode& node);

    Value evaluateSequence(const ScriptNode& node);
    Value evaluateArray(const ScriptNode& node);
    Value evaluateUnary(const ScriptNode& node, bool wantResult);
    // A binary operator or assignment with all the operators beneath it, without
    // recursing once per operator.
    Value evaluateOperators(const ScriptNode& root, bool wantResult);
    Value evaluateSubscript(const ScriptNode& node);
    // Stores right, the evaluated right side of the assignment node, into its target.
    Value assign(const ScriptNode& node, Value right, bool wantResult);
    Value step(const ScriptNode& target, std::int32_t delta, bool wantResult);
    Value call(const ScriptNode& node);
    Value callPrevious(const ScriptNode& node);
    Value callFunction(const FunctionEntry& entry, const ScriptNode& call);

    // The value of node for immediate use: a local variable's own value is lent,
    // not copied, so the caller must be done with it before anything else is
    // evaluated (which might replace it).
    Value glance(const ScriptNode* node);
    // Whether evaluating node can change nothing: a literal or a local variable
    // (a global may still be bound to a definition, which could do anything).
    bool readsQuietly(const ScriptNode* node);
    Value readVariable(const std::string& name);
    Value readGlobal(GlobalCell& cell, std::span<const std::int32_t> path);
    Value read(const Place& place);
    bool store(const Place& place, NodePtr value);
    bool materialize(GlobalCell& cell);
    bool indexesOf(const ScriptNode* indexes, std::vector<std::int32_t>& path);
    // The place a variable name stands for; nothing when the name is unknown.
    std::optional<Place> variablePlace(const std::string& name);
    // The place an assignment target or by-reference argument names (errors 42, 43
    // and those of the indexes reported).
    std::optional<Place> findPlace(const ScriptNode* target);
    Value report(OperationResult result);

    ZCommandExecutor& executor_;
    VariableTable commandScope_;
    std::vector<VariableTable*> scopes_;
    bool breakFlag_ = false;
    bool continueFlag_ = false;
    bool returnFlag_ = false;
    std::atomic<int> errorCount_{0};
    NodePtr returnValue_;
    // How far `:name(...)` calls of this evaluator reach behind the newest
    // definition of each name; kept here, not in the shared function table, so
    // that evaluators on other threads keep their own depths.
    std::vector<std::pair<std::string, std::size_t>> previousDepths_;

    static inline std::atomic<long> reported_{0};
};

}  // namespace zav
