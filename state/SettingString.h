#pragma once

#include <mutex>
#include <string>

namespace zav {

// A text setting that any thread may read while another changes it.
class SettingString {
public:
    explicit SettingString(std::string value = {}) : value_(std::move(value)) {}
    SettingString(const SettingString&) = delete;
    SettingString& operator=(const SettingString&) = delete;

    std::string get() const
    {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(std::string value)
    {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    std::string value_;
};

}  // namespace zav
