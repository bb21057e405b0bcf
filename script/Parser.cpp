#include "script/Parser.h"

#include "script/ModuleDefinitions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zav {

namespace {

// How deeply statements and expressions may nest. Parsing is recursive, at about
// a kilobyte and a half of stack per level of parentheses; this keeps it well
// inside the stack of a command-queue thread, and real scripts stay within a few
// dozen levels.
constexpr int kMaxNesting = 100;

// The binary operators, loosest level first. Level 5 holds the prefix and postfix
// operators, level 6 subscripts, level 7 primaries.
enum Level { kAssignment = 0, kLogical = 1, kComparison = 2, kAdditive = 3, kMultiplicative = 4 };

struct OperatorSpelling {
    std::string_view text;
    BinaryOperator code;
};

struct BinaryOperation {
    std::string_view text;
    BinaryOperator code;
    // For `op=` at the assignment level: the operator applied before assigning.
    std::optional<BinaryOperator> compound;
};

constexpr OperatorSpelling kLevel0[] = {{"=", BinaryOperator::Assign},     {"+=", BinaryOperator::Add},
                                        {"-=", BinaryOperator::Subtract},  {"*=", BinaryOperator::Multiply},
                                        {"/=", BinaryOperator::Divide},    {"|=", BinaryOperator::BitOr},
                                        {"@=", BinaryOperator::Concatenate}};
constexpr OperatorSpelling kLevel1[] = {{"&&", BinaryOperator::And},   {"||", BinaryOperator::Or},
                                        {"|", BinaryOperator::BitOr},  {"^", BinaryOperator::BitXor},
                                        {"&", BinaryOperator::BitAnd}};
constexpr OperatorSpelling kLevel2[] = {{"!=", BinaryOperator::NotEqual},    {"==", BinaryOperator::Equal},
                                        {">=", BinaryOperator::GreaterEqual}, {"<=", BinaryOperator::LessEqual},
                                        {"<", BinaryOperator::Less},          {">", BinaryOperator::Greater}};
constexpr OperatorSpelling kLevel3[] = {{"+", BinaryOperator::Add}, {"-", BinaryOperator::Subtract},
                                        {"@", BinaryOperator::Concatenate}};
constexpr OperatorSpelling kLevel4[] = {{"*", BinaryOperator::Multiply}, {"/", BinaryOperator::Divide},
                                        {"%", BinaryOperator::Remainder}};

std::span<const OperatorSpelling> operatorsOf(int level)
{
    switch (level) {
    case kAssignment: return kLevel0;
    case kLogical: return kLevel1;
    case kComparison: return kLevel2;
    case kAdditive: return kLevel3;
    default: return kLevel4;
    }
}

bool isAdditive(BinaryOperator code)
{
    return code == BinaryOperator::Add || code == BinaryOperator::Subtract;
}

// The decimal value of the leading digits (`12abc` is 12, `0x10` is 0), wrapping
// around in 32 bits like the language's arithmetic.
std::int32_t leadingDigitsValue(std::string_view text)
{
    std::uint32_t value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            break;
        value = value * 10 + static_cast<std::uint32_t>(ch - '0');
    }
    return static_cast<std::int32_t>(value);
}

// An expression of a construct together with the post-increments written in it.
struct Expression {
    NodePtr value;
    NodePtr postOperations;  // array of unary nodes, or null

    // The expression followed by its post-operations. With keepsValue the result
    // still has the expression's value (a condition, a selector, a returned value).
    NodePtr withPostOperationsAfter(bool keepsValue)
    {
        if (!value || !postOperations)
            return std::move(value);
        return ScriptNode::makeSequence(std::move(value), std::move(postOperations), keepsValue);
    }
};

class Parser {
public:
    Parser(ParserContext& context, std::span<const Token> tokens) : context_(context), tokens_(tokens) {}

    // Statements until the tokens run out or one makes no progress; with
    // stopAtCaseLabels also before `case` and `default`.
    NodePtr statementList(bool stopAtCaseLabels = false);
    void module(ModuleDefinitions& definitions);
    std::size_t position() const { return pos_; }

private:
    // Counts one level of nesting for the life of a parsing step; past kMaxNesting
    // the parse is abandoned.
    class Nesting {
    public:
        explicit Nesting(Parser& parser);
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ~Nesting() { --parser_.depth_; }
        bool tooDeep() const { return tooDeep_; }

    private:
        Parser& parser_;
        bool tooDeep_;
    };

    // --- Tokens.
    const Token* peek(std::size_t ahead = 0) const
    {
        return pos_ + ahead < tokens_.size() ? &tokens_[pos_ + ahead] : nullptr;
    }
    bool nextIsOperator(std::string_view text) const { return pos_ < tokens_.size() && tokens_[pos_].isOperator(text); }
    // Steps over the operator when it comes next; otherwise reports the message
    // at the construct's first token and answers false.
    bool skipOperator(std::string_view text, const Token& start, std::string_view message)
    {
        if (!nextIsOperator(text)) {
            report(start, message);
            return false;
        }
        advance();
        return true;
    }
    bool nextIsKeyword(std::string_view text) const { return pos_ < tokens_.size() && tokens_[pos_].isKeyword(text); }
    // Where an expression fault was found: the next token, or the last one at the end.
    const Token& faultToken() const;
    void advance() { ++pos_; }
    bool aborted() const { return context_.aborted(); }
    void report(const Token& at, std::string_view message) { context_.report(at, message); }
    // A message with a name or operator in it. Kept out of line: the text is built
    // only on the rare path, and the recursive steps keep small stack frames.
    [[gnu::noinline]] void reportWith(const Token& at, std::string_view before, std::string_view argument,
                                      std::string_view after)
    {
        std::string message(before);
        message.append(argument).append(after);
        context_.report(at, message);
    }
    // Whether a step that began when the context had errorsBefore errors failed.
    bool failedSince(int errorsBefore) const { return aborted() || context_.errorCount() != errorsBefore; }

    // --- Statements.
    NodePtr statement();
    NodePtr block(const Token& start);
    NodePtr ifStatement(const Token& start);
    NodePtr forStatement(const Token& start);
    NodePtr whileStatement(const Token& start);
    NodePtr doStatement(const Token& start);
    NodePtr switchStatement(const Token& start);
    NodePtr returnStatement();
    NodePtr expressionStatement(const Token& start);

    // --- Expressions.
    // A full expression (or a comma expression) whose post-operations belong to the
    // construct that holds it.
    Expression constructExpression(bool commaExpression = false);
    // A comma expression (a, b, c) as a list node nesting to the right.
    NodePtr commaExpression();
    // A full expression inside another one: its post-operations join the enclosing
    // list after those already there.
    NodePtr fullExpression();
    NodePtr binary(int level);
    // The operators of a level after its first operand, kept out of the recursive
    // path so that nesting costs little stack.
    [[gnu::noinline]] NodePtr binaryChain(int level, NodePtr left);
    NodePtr foldRight(int level, std::vector<NodePtr>& operands, const std::vector<BinaryOperation>& operations);
    std::optional<BinaryOperation> binaryOperatorAt(int level) const;
    [[gnu::noinline]] NodePtr unary();
    NodePtr subscripts();
    NodePtr primary();
    NodePtr call(const Token& name);
    // Full expressions separated by commas, possibly none, appended to list; false
    // when the list is faulty.
    bool expressionList(ScriptNode& list);

    // The post-operations from index from on, as an array node (null when none).
    NodePtr takePostOperations(std::size_t from);

    ParserContext& context_;
    std::span<const Token> tokens_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    // The pending post-operations, in the order they run. Each full expression
    // being parsed owns the part from its listStart_ on: its nested expressions add
    // theirs after it, in the order they are parsed, and a postfix operator puts
    // its own in front of that part.
    std::vector<NodePtr> pending_;
    std::size_t listStart_ = 0;
};

Parser::Nesting::Nesting(Parser& parser) : parser_(parser), tooDeep_(++parser.depth_ > kMaxNesting)
{
    if (tooDeep_ && !parser_.aborted()) {
        parser_.report(parser_.faultToken(), "Nesting too deep!");
        parser_.context_.abort();
    }
}

const Token& Parser::faultToken() const
{
    static const Token kNowhere{TokenKind::Operator, 1, 1, {}};
    if (pos_ < tokens_.size())
        return tokens_[pos_];
    return tokens_.empty() ? kNowhere : tokens_.back();
}

NodePtr Parser::takePostOperations(std::size_t from)
{
    if (pending_.size() <= from)
        return nullptr;
    NodePtr list = ScriptNode::makeArray(true);
    for (auto it = pending_.begin() + static_cast<std::ptrdiff_t>(from); it != pending_.end(); ++it)
        list->appendElement(std::move(*it));
    pending_.resize(from);
    return list;
}

// ---------------------------------------------------------------- statements

NodePtr Parser::statementList(bool stopAtCaseLabels)
{
    std::vector<NodePtr> statements;
    while (!aborted() && pos_ < tokens_.size()) {
        if (stopAtCaseLabels && (nextIsKeyword("case") || nextIsKeyword("default")))
            break;
        const std::size_t before = pos_;
        NodePtr statement = this->statement();
        if (pos_ == before)
            break;
        if (statement)
            statements.push_back(std::move(statement));
    }
    if (statements.empty())
        return nullptr;
    NodePtr list = std::move(statements.back());
    for (std::size_t i = statements.size() - 1; i-- > 0;)
        list = ScriptNode::makeSequence(std::move(statements[i]), std::move(list));
    return list;
}

NodePtr Parser::statement()
{
    if (aborted() || pos_ >= tokens_.size())
        return nullptr;
    const Nesting nesting(*this);
    if (nesting.tooDeep())
        return nullptr;
    const Token& start = tokens_[pos_];
    if (start.isOperator("{"))
        return block(start);
    if (start.kind != TokenKind::Keyword)
        return expressionStatement(start);

    const std::string_view word = start.text;
    if (word == "if")
        return ifStatement(start);
    if (word == "for")
        return forStatement(start);
    if (word == "while")
        return whileStatement(start);
    if (word == "do")
        return doStatement(start);
    if (word == "switch")
        return switchStatement(start);
    if (word == "return")
        return returnStatement();
    if (word == "break" || word == "continue") {
        advance();
        if (nextIsOperator(";"))
            advance();
        return word == "break" ? ScriptNode::makeBreak() : ScriptNode::makeContinue();
    }
    reportWith(start, "Misplaced ", start.text, "!");
    advance();
    return nullptr;
}

NodePtr Parser::block(const Token& start)
{
    advance();
    NodePtr list = statementList();
    if (!skipOperator("}", start, "Missing '}'!"))
        return nullptr;
    return list ? std::move(list) : ScriptNode::makeEmpty();
}

NodePtr Parser::ifStatement(const Token& start)
{
    advance();
    if (!skipOperator("(", start, "Left paranthesis missing in \"if\"!"))
        return nullptr;
    Expression condition = constructExpression();
    if (!condition.value) {
        report(start, "Missing expression in 'if'!");
        return nullptr;
    }
    if (!skipOperator(")", start, "Right paranthesis missing in \"if\"!"))
        return nullptr;
    NodePtr thenPart = statement();
    if (!thenPart) {
        report(start, "Missing body in 'if'");
        return nullptr;
    }
    NodePtr elsePart;
    const bool hasElse = nextIsKeyword("else");
    if (hasElse) {
        advance();
        elsePart = statement();
        if (!elsePart) {
            report(start, "Missing body in 'if'");
            return nullptr;
        }
    }
    if (!condition.postOperations) {
        return hasElse ? ScriptNode::makeIfElse(std::move(condition.value), std::move(thenPart), std::move(elsePart))
                       : ScriptNode::makeIf(std::move(condition.value), std::move(thenPart));
    }
    // The condition's post-increments run first in whichever branch is taken, also
    // when no else-part is written. Each branch owns a copy of its own, so the tree
    // stays a tree: every node has one owner and is destroyed once.
    NodePtr forElse = copyNode(condition.postOperations.get());
    thenPart = ScriptNode::makeSequence(std::move(condition.postOperations), std::move(thenPart));
    elsePart = hasElse ? ScriptNode::makeSequence(std::move(forElse), std::move(elsePart)) : std::move(forElse);
    return ScriptNode::makeIfElse(std::move(condition.value), std::move(thenPart), std::move(elsePart));
}

NodePtr Parser::forStatement(const Token& start)
{
    advance();
    if (!skipOperator("(", start, "Missing '(' in for-loop"))
        return nullptr;
    // A faulty clause spoils the loop, but the loop is still read to its end, so
    // that its body is not taken for statements of its own.
    bool faulty = false;
    NodePtr clauses[3];
    for (int i = 0; i < 3; ++i) {
        const Token& clauseStart = faultToken();
        const int errorsBefore = context_.errorCount();
        Expression clause = constructExpression(true);
        faulty = faulty || failedSince(errorsBefore);
        // Each clause's post-increments run right after it; the condition keeps its
        // value for the loop to test.
        clauses[i] = clause.withPostOperationsAfter(i == 1);
        if (i < 2) {
            if (!nextIsOperator(";")) {
                report(clauseStart, "Missing ';' in for-loop");
                return nullptr;
            }
            advance();
        }
    }
    if (!nextIsOperator(")")) {
        report(faultToken(), "Missing ')' in for-loop");
        return nullptr;
    }
    advance();
    NodePtr body = statement();
    if (faulty)
        return nullptr;
    return ScriptNode::makeLoop(std::move(clauses[0]), std::move(clauses[1]), std::move(clauses[2]), std::move(body));
}

NodePtr Parser::whileStatement(const Token& start)
{
    advance();
    if (!skipOperator("(", start, "Missing '(' in while-loop"))
        return nullptr;
    Expression condition = constructExpression();
    if (!condition.value) {
        report(start, "Missing expresion in while");
        return nullptr;
    }
    if (!nextIsOperator(")")) {
        report(faultToken(), "Missing ')' in while-loop");
        return nullptr;
    }
    advance();
    NodePtr body = statement();
    // The condition's post-increments run after each run of the body. They take the
    // loop's step slot, which also runs after a `continue`; a sequence after the
    // body would be skipped by it and could leave the loop running for ever.
    return ScriptNode::makeLoop(nullptr, std::move(condition.value), std::move(condition.postOperations),
                                std::move(body));
}

NodePtr Parser::doStatement(const Token& start)
{
    advance();
    NodePtr body = statement();
    if (!body) {
        report(start, "Missing body in do..while-loop");
        return nullptr;
    }
    if (pos_ >= tokens_.size() || tokens_[pos_].text != "while") {
        report(start, "Missing while in do..while-loop");
        return nullptr;
    }
    advance();
    if (!skipOperator("(", start, "Missing '(' in while-loop"))
        return nullptr;
    Expression condition = constructExpression();
    if (!condition.value) {
        report(start, "Missing expresion in do..while");
        return nullptr;
    }
    if (!nextIsOperator(")")) {
        report(faultToken(), "Missing ')' in while-loop");
        return nullptr;
    }
    advance();
    if (nextIsOperator(";"))
        advance();
    return ScriptNode::makeDoLoop(condition.withPostOperationsAfter(true), std::move(body));
}

NodePtr Parser::switchStatement(const Token& start)
{
    advance();
    if (!skipOperator("(", start, "Missing '(' in switch"))
        return nullptr;
    Expression selector = constructExpression();
    if (!selector.value) {
        report(start, "Missing expression in switch");
        return nullptr;
    }
    if (!skipOperator(")", start, "Missing ')' in switch"))
        return nullptr;
    if (!skipOperator("{", start, "Missing '{' in switch"))
        return nullptr;

    NodePtr caseValues = ScriptNode::makeArray(true);
    NodePtr caseBodies = ScriptNode::makeArray(true);
    bool closed = false;
    while (!aborted() && pos_ < tokens_.size()) {
        const Token& arm = tokens_[pos_];
        if (arm.isOperator("}")) {
            advance();
            closed = true;
            break;
        }
        if (arm.isKeyword("case")) {
            advance();
            Expression value = constructExpression();
            if (!value.value) {
                report(start, "Missing expression in case");
                break;
            }
            if (!nextIsOperator(":")) {
                report(start, "Missing ':' in case");
                break;
            }
            advance();
            NodePtr statements = statementList(true);
            // The case value's post-increments run at the start of its arm.
            if (value.postOperations) {
                statements = statements ? ScriptNode::makeSequence(std::move(value.postOperations), std::move(statements))
                                        : std::move(value.postOperations);
            }
            caseValues->appendElement(std::move(value.value));
            caseBodies->appendElement(std::move(statements));
        } else if (arm.isKeyword("default")) {
            advance();
            if (!nextIsOperator(":")) {
                report(start, "Missing ':' in default");
                break;
            }
            advance();
            caseValues->appendElement(nullptr);
            caseBodies->appendElement(statementList(true));
        } else {
            reportWith(start, "Unrecognized word '", arm.text, "' in switch");
            break;
        }
    }
    if (!closed) {
        report(start, "Missing '}' in switch");
        return nullptr;
    }
    return ScriptNode::makeSwitch(selector.withPostOperationsAfter(true), std::move(caseValues), std::move(caseBodies));
}

NodePtr Parser::returnStatement()
{
    advance();
    const int errorsBefore = context_.errorCount();
    Expression value = constructExpression();
    if (failedSince(errorsBefore))
        return nullptr;
    if (nextIsOperator(";"))
        advance();
    return ScriptNode::makeReturn(value.withPostOperationsAfter(true));
}

NodePtr Parser::expressionStatement(const Token& start)
{
    const std::size_t before = pos_;
    const int errorsBefore = context_.errorCount();
    Expression expression = constructExpression(true);
    if (nextIsOperator(";")) {
        advance();
        if (failedSince(errorsBefore))
            return nullptr;
        // A lone `;` is an empty statement.
        if (!expression.value)
            return pos_ == before + 1 ? ScriptNode::makeEmpty() : nullptr;
        return expression.withPostOperationsAfter(false);
    }
    // Without its `;` the statement is still kept, only without its post-increments.
    if (pos_ != before)
        report(start, "Missing ';'!");
    return std::move(expression.value);
}

// ---------------------------------------------------------------- module level

void Parser::module(ModuleDefinitions& definitions)
{
    while (!aborted() && pos_ < tokens_.size()) {
        const Token& item = tokens_[pos_];
        const Token* next = peek(1);
        if (item.kind == TokenKind::Identifier && next && next->isOperator("=")) {
            pos_ += 2;
            Expression definition = constructExpression();
            if (definition.value)
                definitions.defineGlobal(item.text, definition.withPostOperationsAfter(true));
            else
                reportWith(item, "Missing expression in assignment '", item.text, "'");
        } else if (item.kind == TokenKind::Identifier && next && next->isOperator("(")) {
            pos_ += 2;
            // Parameters: names, each perhaps after `&` (by reference); commas
            // between them are optional.
            NodePtr parameters = ScriptNode::makeArray(true);
            for (;;) {
                const bool byReference = nextIsOperator("&") && peek(1) && peek(1)->kind == TokenKind::Identifier;
                if (byReference)
                    advance();
                const Token* name = peek();
                if (!name || name->kind != TokenKind::Identifier)
                    break;
                advance();
                parameters->appendElement(ScriptNode::makeVariable(name->text, byReference));
                if (nextIsOperator(","))
                    advance();
            }
            if (!nextIsOperator(")")) {
                reportWith(item, "Missing ')' in '", item.text, "'");
                continue;  // resume at the offending token
            }
            advance();
            if (nextIsOperator(";")) {
                definitions.addFunction(item.text, std::move(parameters), nullptr);
            } else if (NodePtr body = statement()) {
                definitions.addFunction(item.text, std::move(parameters), std::move(body));
            } else {
                reportWith(item, "Expression error in '", item.text, "'");
            }
        } else if (item.kind == TokenKind::Identifier && next) {
            reportWith(item, "Expression error in '", next->text, "'!");
            pos_ += 2;
        } else {
            reportWith(item, "Unrecognized token '", item.text, "'!");
            advance();
        }
        if (nextIsOperator(";"))
            advance();
    }
}

// ---------------------------------------------------------------- expressions

Expression Parser::constructExpression(bool commaExpression)
{
    const std::size_t ownStart = pending_.size();
    Expression expression;
    expression.value = commaExpression ? this->commaExpression() : fullExpression();
    expression.postOperations = takePostOperations(ownStart);
    return expression;
}

NodePtr Parser::commaExpression()
{
    NodePtr first = fullExpression();
    if (!first || !nextIsOperator(","))
        return first;
    std::vector<NodePtr> items;
    items.push_back(std::move(first));
    while (nextIsOperator(",")) {
        advance();
        const int errorsBefore = context_.errorCount();
        NodePtr item = fullExpression();
        if (!item) {
            if (!failedSince(errorsBefore))
                report(faultToken(), "Expression error in list");
            return nullptr;
        }
        items.push_back(std::move(item));
    }
    NodePtr list = std::move(items.back());
    for (std::size_t i = items.size() - 1; i-- > 0;)
        list = ScriptNode::makeList(std::move(items[i]), std::move(list));
    return list;
}

NodePtr Parser::fullExpression()
{
    if (aborted())
        return nullptr;
    const Nesting nesting(*this);
    if (nesting.tooDeep())
        return nullptr;
    const std::size_t enclosingStart = std::exchange(listStart_, pending_.size());
    NodePtr expression = binary(kAssignment);
    // The post-increments of a faulty expression go with it.
    if (!expression)
        pending_.resize(listStart_);
    listStart_ = enclosingStart;
    return expression;
}

std::optional<BinaryOperation> Parser::binaryOperatorAt(int level) const
{
    const Token* token = peek();
    if (!token || token->kind != TokenKind::Operator)
        return std::nullopt;
    for (const OperatorSpelling& spelling : operatorsOf(level)) {
        if (token->text != spelling.text)
            continue;
        if (level == kAssignment && spelling.code != BinaryOperator::Assign)
            return BinaryOperation{spelling.text, BinaryOperator::Assign, spelling.code};
        return BinaryOperation{spelling.text, spelling.code, std::nullopt};
    }
    return std::nullopt;
}

NodePtr Parser::binary(int level)
{
    NodePtr left = level == kMultiplicative ? unary() : binary(level + 1);
    if (!left || aborted() || !binaryOperatorAt(level))
        return left;
    return binaryChain(level, std::move(left));
}

NodePtr Parser::binaryChain(int level, NodePtr left)
{
    // Every operator of a level takes the rest of the chain at the same level as
    // its right operand, so a chain is read here in one loop and folded from the
    // right, without recursing once per operator.
    std::vector<NodePtr> operands;
    std::vector<BinaryOperation> operations;
    operands.push_back(std::move(left));
    for (std::optional<BinaryOperation> operation = binaryOperatorAt(level); operation;
         operation = binaryOperatorAt(level)) {
        advance();
        operations.push_back(*operation);
        NodePtr right = level == kMultiplicative ? unary() : binary(level + 1);
        if (!right) {
            // Each operator of the chain finds its right operand missing in turn,
            // the innermost first.
            for (auto it = operations.rbegin(); it != operations.rend(); ++it)
                reportWith(faultToken(), "Missing right operand in '", it->text, "'");
            return nullptr;
        }
        operands.push_back(std::move(right));
    }
    return foldRight(level, operands, operations);
}

NodePtr Parser::foldRight(int level, std::vector<NodePtr>& operands, const std::vector<BinaryOperation>& operations)
{
    // operands o0..on and operators p1..pn (operations[k - 1] is pk) group to the
    // right: o0 p1 (o1 p2 (... on)).
    std::size_t k = operations.size();
    NodePtr right = std::move(operands[k]);
    while (k > 0) {
        const BinaryOperation& op = operations[k - 1];
        if (level == kAssignment) {
            NodePtr target = std::move(operands[k - 1]);
            if (op.compound) {
                // x op= e is x = x op e, with a copy of x as the left operand of op.
                right = ScriptNode::makeBinary(*op.compound, copyNode(target.get()), std::move(right));
            }
            right = ScriptNode::makeBinary(BinaryOperator::Assign, std::move(target), std::move(right));
            --k;
        } else if (level == kAdditive && isAdditive(op.code)) {
            // + and - are re-grouped to the left: a run pi..pk of them reads
            // ((o(i-1) pi oi) ... o(k-1)) pk R, R being what follows the run.
            std::size_t i = k;
            while (i > 1 && isAdditive(operations[i - 2].code))
                --i;
            NodePtr run = std::move(operands[i - 1]);
            for (std::size_t m = i; m < k; ++m)
                run = ScriptNode::makeBinary(operations[m - 1].code, std::move(run), std::move(operands[m]));
            right = ScriptNode::makeBinary(op.code, std::move(run), std::move(right));
            k = i - 1;
        } else {
            right = ScriptNode::makeBinary(op.code, std::move(operands[k - 1]), std::move(right));
            --k;
        }
    }
    return right;
}

NodePtr Parser::unary()
{
    const Token* token = peek();
    if (!token || aborted())
        return nullptr;
    if (token->kind == TokenKind::Operator) {
        std::optional<UnaryOperator> prefix;
        if (token->text == "++")
            prefix = UnaryOperator::Increment;
        else if (token->text == "--")
            prefix = UnaryOperator::Decrement;
        else if (token->text == "!")
            prefix = UnaryOperator::Not;
        else if (token->text == "-")
            prefix = UnaryOperator::Negate;
        if (prefix) {
            advance();
            NodePtr operand = subscripts();
            if (!operand) {
                reportWith(faultToken(), "Missing expression in '", token->text, "'");
                return nullptr;
            }
            return ScriptNode::makeUnary(*prefix, std::move(operand));
        }
    }
    const bool startsWithOperator = token->kind == TokenKind::Operator;
    NodePtr operand = subscripts();
    if (operand && !startsWithOperator && (nextIsOperator("++") || nextIsOperator("--"))) {
        // The operand is the expression's value; its increment waits in the
        // post-operation list, in front of those found before it (so that in
        // a[i++]++ the element is raised before i moves on).
        const UnaryOperator op = tokens_[pos_].text == "++" ? UnaryOperator::Increment : UnaryOperator::Decrement;
        advance();
        pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(listStart_),
                        ScriptNode::makeUnary(op, copyNode(operand.get())));
    }
    return operand;
}

NodePtr Parser::subscripts()
{
    NodePtr base = primary();
    if (!base || !nextIsOperator("["))
        return base;
    NodePtr indexes = ScriptNode::makeArray(true);
    while (nextIsOperator("[")) {
        advance();
        const int errorsBefore = context_.errorCount();
        NodePtr index = fullExpression();
        if (failedSince(errorsBefore))
            return nullptr;
        if (!nextIsOperator("]")) {
            report(faultToken(), "Missing subscripting ']'!");
            return nullptr;
        }
        advance();
        indexes->appendElement(std::move(index));
    }
    return ScriptNode::makeSubscript(std::move(base), std::move(indexes));
}

NodePtr Parser::primary()
{
    const Token* token = peek();
    if (!token || aborted())
        return nullptr;
    switch (token->kind) {
    case TokenKind::Number:
        advance();
        return ScriptNode::makeInteger(leadingDigitsValue(token->text));
    case TokenKind::String:
        advance();
        return ScriptNode::makeString(token->text);
    case TokenKind::Identifier:
        advance();
        if (nextIsOperator("("))
            return call(*token);
        return ScriptNode::makeVariable(token->text);
    case TokenKind::Keyword:
        return nullptr;
    case TokenKind::Operator:
        break;
    }

    if (token->text == ":") {
        const Nesting nesting(*this);
        if (nesting.tooDeep())
            return nullptr;
        advance();
        const Token& callStart = faultToken();
        NodePtr called = primary();
        if (!called || !called->is(NodeKind::Call)) {
            report(callStart, "Missing function in overload");
            return nullptr;
        }
        return ScriptNode::makeCallPrevious(std::move(called));
    }
    if (token->text == "[") {
        advance();
        NodePtr elements = ScriptNode::makeArray(true);
        if (!expressionList(*elements))
            return nullptr;
        if (!nextIsOperator("]")) {
            report(faultToken(), "Missing subscripting ']'!");
            return nullptr;
        }
        advance();
        return elements;
    }
    if (token->text == "(") {
        advance();
        NodePtr inner = fullExpression();
        if (!nextIsOperator(")")) {
            report(faultToken(), "Missing ')'!");
            return nullptr;
        }
        advance();
        if (inner && inner->is(NodeKind::Binary))
            inner->setParenthesized(true);
        return inner;
    }
    return nullptr;
}

NodePtr Parser::call(const Token& name)
{
    advance();  // the '('
    NodePtr arguments = ScriptNode::makeArray(true);
    if (!expressionList(*arguments))
        return nullptr;
    if (!nextIsOperator(")")) {
        reportWith(faultToken(), "Missing ')' in function ", name.text, "!");
        return nullptr;
    }
    advance();
    return ScriptNode::makeCall(name.text, std::move(arguments));
}

bool Parser::expressionList(ScriptNode& list)
{
    int errorsBefore = context_.errorCount();
    NodePtr item = fullExpression();
    if (!item)
        return !failedSince(errorsBefore);
    list.appendElement(std::move(item));
    while (nextIsOperator(",")) {
        advance();
        errorsBefore = context_.errorCount();
        item = fullExpression();
        if (!item) {
            if (!failedSince(errorsBefore))
                report(faultToken(), "Expression error in list");
            return false;
        }
        list.appendElement(std::move(item));
    }
    return true;
}

}  // namespace

ParseResult parseStatementList(ParserContext& context, std::span<const Token> tokens)
{
    Parser parser(context, tokens);
    NodePtr tree = parser.statementList();
    return {std::move(tree), parser.position()};
}

void parseModule(ParserContext& context, std::span<const Token> tokens, ModuleDefinitions& definitions)
{
    Parser parser(context, tokens);
    parser.module(definitions);
}

}  // namespace zav
