/*
 * Renders a syntax tree as one line of S-expression text so tests can compare whole trees as plain
 * strings. toSExpression starts the walk, and print switches on the node kind and appends to one
 * shared output string. print reaches child nodes by calling back into itself through printParts
 * and printElements. A missing child is printed as a dash, so trees with absent parts still
 * compare exactly.
 */
#include "SExpression.h"

#include "script/ScriptNode.h"

namespace zav {

namespace {

const char* operatorText(BinaryOperator op)
{
    // Indexed by the enumerator's numeric value, so the order of these texts must follow the
    // declaration order of BinaryOperator.
    static const char* const texts[] = {"&", "|", "^", "||", "&&", "==", "!=", ">=", "<=",
                                        "<", ">", "+", "-", "*", "/", "%", "=", "@"};
    return texts[static_cast<int>(op)];
}

const char* operatorText(UnaryOperator op)
{
    // Indexed the same way, so this order must follow UnaryOperator.
    static const char* const texts[] = {"++", "--", "!", "-"};
    return texts[static_cast<int>(op)];
}

void print(const ScriptNode* node, std::string& out);

// Separates elements by one blank; leadingBlank also puts a blank before the first, as a subscript
// needs after its base. A null array prints nothing, while a null element prints as a dash through
// print.
void printElements(const ScriptNode* array, std::string& out, bool leadingBlank)
{
    if (!array)
        return;
    bool blank = leadingBlank;
    for (const ScriptNode* element : array->elements()) {
        if (blank)
            out += ' ';
        blank = true;
        print(element, out);
    }
}

// Every part, a null one included, gets a blank before it, so a loop with no init prints as "(loop
// - c s b)".
void printParts(const char* head, std::initializer_list<const ScriptNode*> parts, std::string& out)
{
    out += '(';
    out += head;
    for (const ScriptNode* part : parts) {
        out += ' ';
        print(part, out);
    }
    out += ')';
}

// Escapes the characters that would break a quoted one-line string; every other byte is copied
// unchanged.
void printString(const std::string& text, std::string& out)
{
    out += '"';
    for (const char ch : text) {
        switch (ch) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += ch;
        }
    }
    out += '"';
}

void print(const ScriptNode* node, std::string& out)
{
    if (!node) {
        out += '-';
        return;
    }
    switch (node->kind()) {
    case NodeKind::Empty: out += "{}"; break;
    case NodeKind::Loop: printParts("loop", {node->init(), node->condition(), node->step(), node->body()}, out); break;
    case NodeKind::DoLoop: printParts("do", {node->condition(), node->body()}, out); break;
    case NodeKind::If: printParts("if", {node->condition(), node->thenPart()}, out); break;
    case NodeKind::IfElse: printParts("if", {node->condition(), node->thenPart(), node->elsePart()}, out); break;
    case NodeKind::Binary:
        // A parenthesized binary node gets an outer pair around its own, e.g. "((+ a b))", so
        // source parentheses show in the text.
        if (node->parenthesized())
            out += '(';
        printParts(operatorText(node->binaryOperator()), {node->left(), node->right()}, out);
        if (node->parenthesized())
            out += ')';
        break;
    case NodeKind::Unary: printParts(operatorText(node->unaryOperator()), {node->operand()}, out); break;
    case NodeKind::Integer: out += std::to_string(node->value()); break;
    case NodeKind::String: printString(node->text(), out); break;
    case NodeKind::Variable:
        if (node->byReference())
            out += '&';
        out += node->text();
        break;
    case NodeKind::Sequence: printParts(node->keepsValue() ? "seqv" : "seq", {node->first(), node->second()}, out); break;
    case NodeKind::List: printParts(",", {node->first(), node->second()}, out); break;
    case NodeKind::Break: out += "break"; break;
    case NodeKind::Continue: out += "continue"; break;
    case NodeKind::Subscript:
        out += "(at ";
        print(node->base(), out);
        // Indexes follow the base after a blank, giving "(at a i j)".
        printElements(node->indexes(), out, true);
        out += ')';
        break;
    case NodeKind::Call:
        out += node->text() + '(';
        // Arguments follow the name with no leading blank, giving "f(a b)".
        printElements(node->arguments(), out, false);
        out += ')';
        break;
    case NodeKind::Array:
        out += '[';
        // The array node is itself the element list, so it is passed to printElements directly.
        printElements(node, out, false);
        out += ']';
        break;
    case NodeKind::Return:
        if (node->expression())
            printParts("return", {node->expression()}, out);
        else
            out += "(return)";
        break;
    case NodeKind::CharRef: out += "charref"; break;
    case NodeKind::Switch: {
        out += "(switch ";
        print(node->selector(), out);
        const ScriptNode* values = node->caseValues();
        const ScriptNode* bodies = node->caseBodies();
        // Case values and case bodies are parallel arrays read at the same index; a null value
        // marks the default case, printed as "(default body)" rather than "(case v body)".
        for (std::size_t i = 0; i < values->elementCount(); ++i) {
            const ScriptNode* value = values->element(i);
            out += value ? " (case " : " (default";
            if (value)
                print(value, out);
            out += ' ';
            print(bodies->element(i), out);
            out += ')';
        }
        out += ')';
        break;
    }
    case NodeKind::CallPrevious:
        // The colon prefix marks a call to the previous definition, giving ":f(a)".
        out += ':';
        print(node->call(), out);
        break;
    }
}

}  // namespace

std::string toSExpression(const ScriptNode* node)
{
    std::string out;
    print(node, out);
    return out;
}

}  // namespace zav
