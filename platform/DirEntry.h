#pragma once

#include "base/AObject.h"

#include <string>

namespace zav {

// Attribute sets of a directory listing.
namespace DirAttribute {
inline constexpr unsigned kDirectory = 1;
inline constexpr unsigned kFile = 2;    // a regular file
inline constexpr unsigned kHidden = 4;  // the name begins with '.'
inline constexpr unsigned kSystem = 8;  // neither regular file nor directory
}  // namespace DirAttribute

// One entry of a listing: its file name (no directory) and the include set it was
// listed with.
class DirEntry : public AObject {
public:
    DirEntry(std::string name, unsigned flags) : name_(std::move(name)), flags_(flags) {}

    const std::string& name() const { return name_; }
    unsigned flags() const { return flags_; }

private:
    std::string name_;
    unsigned flags_;
};

}  // namespace zav
