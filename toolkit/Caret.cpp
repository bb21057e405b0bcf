#include "toolkit/Caret.h"

namespace zav {

Caret::Caret()
{
    timer_.setInterval(kBlinkMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { blink(); });
}

void Caret::create(const Window& owner, QWidget* client, const QRect& area)
{
    // The caret where it stands already (a window places it after every paint):
    // nothing changes, and no paint is asked for that would place it once more.
    if (owner_ == &owner && client_ == client && area_ == area)
        return;
    if (client_ && (client_ != client || area_ != area))
        client_->update(area_);
    owner_ = &owner;
    client_ = client;
    area_ = area;
    on_ = true;
    timer_.start();
    if (client_)
        client_->update(area_);
}

void Caret::destroy(const Window& owner)
{
    if (owner_ != &owner)
        return;
    timer_.stop();
    if (client_)
        client_->update(area_);
    owner_ = nullptr;
    client_ = nullptr;
    on_ = false;
}

void Caret::blink()
{
    on_ = !on_;
    if (client_)
        client_->update(area_);
}

}  // namespace zav
