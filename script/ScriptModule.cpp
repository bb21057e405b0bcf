/*
 * Compiles script files and in-memory texts into modules. openModule reads the source into a
 * stream, and compile lexes it, compiling each included file as a module of its own, then parses
 * the tokens into the module. The module passes each global and function on to the shared tables,
 * tagged with its id, and destroyModule later removes everything carrying that id.
 */
#include "script/ScriptModule.h"

#include "script/FunctionTable.h"
#include "script/GlobalVariableTable.h"
#include "script/IncludeLoader.h"
#include "script/Parser.h"
#include "script/ParserContext.h"
#include "script/SourceStream.h"
#include "script/TErrorCollector.h"
#include "script/TLexer.h"
#include "state/TextFormat.h"

#include <atomic>

namespace zav {

namespace {

// Ids start one past kNoModule, so no module ever gets it; relaxed ordering suffices because only
// uniqueness matters.
ModuleId nextModuleId()
{
    static std::atomic<ModuleId> next{kNoModule + 1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

class ModuleIncludeLoader : public IncludeLoader {
public:
    void loadInclude(const std::string& path, TErrorCollector& collector) override
    {
        // The returned record is dropped at once, but its functions and globals stay in the
        // tables, because only destroyModule removes them.
        openModule(path, ScriptModule::Kind::File, collector, 0);
    }
};

void compile(ScriptModule& module, SourceStream& stream, TErrorCollector& collector)
{
    TLexer lexer(stream, collector, &moduleIncludeLoader());
    const std::vector<Token>& tokens = lexer.tokenize();
    // The context carries the module's name, so parse errors are reported under this file's path
    // or "<internal>".
    ParserContext context(collector, module.name());
    parseModule(context, tokens, module);
}

// Any result other than TooLarge or TimedOut gets the generic open-failure text.
std::string_view readFailure(platform::ReadResult result)
{
    switch (result) {
    case platform::ReadResult::TooLarge:
        return "'%s' is too large for a script";
    case platform::ReadResult::TimedOut:
        return "Timed out reading '%s'";
    default:
        return "Failed to open '%s'";
    }
}

}  // namespace

ScriptModule::ScriptModule(std::string name, int loadMode)
    : id_(nextModuleId()), name_(std::move(name)), loadMode_(loadMode)
{
}

void ScriptModule::defineGlobal(std::string name, NodePtr definition)
{
    globalVariables().defineGlobal(std::move(name), std::move(definition), id_);
}

void ScriptModule::addFunction(std::string name, NodePtr parameters, NodePtr body)
{
    std::vector<FunctionParameter> list;
    for (const ScriptNode* parameter : parameters->elements())
        list.push_back({parameter->text(), parameter->byReference()});
    functionTable().addFunction(std::move(name), std::move(list), std::move(body), id_, -1);
}

std::unique_ptr<ScriptModule> openModule(std::string_view source, ScriptModule::Kind kind,
                                         TErrorCollector& collector, int loadMode)
{
    if (kind == ScriptModule::Kind::Text) {
        // Every text module shares the internal name; the source string is the script itself, not
        // a path.
        auto module = std::make_unique<ScriptModule>(std::string(ScriptModule::kInternalName), loadMode);
        SourceStream stream = SourceStream::fromString(source);
        compile(*module, stream, collector);
        return module;
    }
    auto module = std::make_unique<ScriptModule>(std::string(source), loadMode);
    SourceStream stream = SourceStream::fromFile(module->name());
    // A failed module is still returned, not null, with nothing entered; callers must check
    // failed().
    if (!stream.isOpen()) {
        collector.message(formatText(readFailure(stream.readResult()), {module->name()}));
        module->failed_ = true;
        return module;
    }
    compile(*module, stream, collector);
    return module;
}

void destroyModule(std::unique_ptr<ScriptModule> module)
{
    // A null module is ignored.
    if (!module)
        return;
    // Both tables are purged by id before the record is freed when the parameter goes out of
    // scope.
    globalVariables().removeModule(module->id());
    functionTable().removeModule(module->id());
}

IncludeLoader& moduleIncludeLoader()
{
    static ModuleIncludeLoader instance;
    return instance;
}

}  // namespace zav
