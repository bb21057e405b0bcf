#include "SyntaxTestSupport.h"

#include "syntax/RegionList.h"
#include "syntax/TextSource.h"

#include <gtest/gtest.h>

namespace zav {
namespace {
}  // namespace
}  // namespace zav
