#pragma once

namespace zav {

// Root of the editor's data classes. It only gives them a virtual destructor, so
// that owning containers (Vector with its owns-elements flag) can delete any of them.
class AObject {
public:
    AObject() = default;
    AObject(const AObject&) = default;
    AObject& operator=(const AObject&) = default;
    virtual ~AObject() = default;
};

}  // namespace zav
