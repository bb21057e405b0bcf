/*
 * Reports parse errors with the module name and the token's column and line, and abandons the
 * parse once the error limit is passed.
 */
#include "script/ParserContext.h"

#include "script/TErrorCollector.h"
#include "script/Token.h"

namespace zav {

ParserContext::ParserContext(TErrorCollector& collector, std::string moduleName)
    : moduleName_(std::move(moduleName)), collector_(collector)
{
}

void ParserContext::report(const Token& at, std::string_view message)
{
    if (aborted_)
        return;
    // The count is tested before it grows, so the 27th error still reaches the collector and every
    // later one is dropped.
    if (errorCount_++ >= kErrorLimit)
        aborted_ = true;
    collector_.reportAt(moduleName_, at.column, at.line, message);
}

}  // namespace zav
