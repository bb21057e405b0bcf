#pragma once

#include "base/AObject.h"

namespace zav {

// Learns when undo or redo becomes possible or impossible. unmodified and
// atSavedPoint tell that the text is the one last saved (or loaded).
class UndoObserver : public virtual AObject {
public:
    virtual void undoStateChanged(bool /*canUndo*/, bool /*unmodified*/) {}
    virtual void redoStateChanged(bool /*canRedo*/, bool /*atSavedPoint*/) {}
};

}  // namespace zav
