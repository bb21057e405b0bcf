#pragma once

#include "script/ScriptNode.h"

namespace zav {

class CommandCall;
class SearchTarget;

// The view's find and replace commands, with their arguments checked as every
// built-in command checks them. Each remembers itself for repeatFind.
//   findString(string, options)                   1 when found, else 0
//   findStringGrep(string, options, &substrings)  with "g"; the groups' texts go
//                                                 into the array substrings
//   replaceString(searchString, replaceString, options)
//                                                 1 when an occurrence was found
//   repeatFind()                                  the last of these again, from
//                                                 the cursor; 0 when there is none
NodePtr findStringCommand(SearchTarget& target, CommandCall& call);
NodePtr findStringGrepCommand(SearchTarget& target, CommandCall& call);
NodePtr replaceStringCommand(SearchTarget& target, CommandCall& call);
NodePtr repeatFindCommand(SearchTarget& target, CommandCall& call);

}  // namespace zav
