#pragma once

#include "base/AObject.h"

namespace zav {

// Waits for a load into a buffer: edit controls build their views only once the
// text is there.
class LoadObserver : public virtual AObject {
public:
    virtual void loaded(bool /*longLines*/, bool /*reloaded*/) {}
};

}  // namespace zav
