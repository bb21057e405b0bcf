#include "state/EditorSettings.h"

namespace zav {

EditorSettings& settings()
{
    static EditorSettings instance;
    return instance;
}

}  // namespace zav
