/*
 * A move-only handle that owns one removal callback and runs it at most once: on unsubscribe(), on
 * destruction, or when it is overwritten by a move. A moved-from or default handle holds nothing
 * and does nothing.
 */
#include "Subscription.h"

#include <utility>

namespace quillor::storage {

Subscription::Subscription(std::function<void()> unsubscribe)
    : m_unsubscribe(std::move(unsubscribe))
{
}

Subscription::~Subscription()
{
    unsubscribe();
}

Subscription::Subscription(Subscription &&other) noexcept
    : m_unsubscribe(std::exchange(other.m_unsubscribe, {}))
{
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        // The listener this handle already owns is removed before the other handle's one is taken
        // over.
        unsubscribe();
        m_unsubscribe = std::exchange(other.m_unsubscribe, {});
    }
    return *this;
}

void Subscription::unsubscribe()
{
    // The callback is taken out before it is called, so a second call, even from inside the
    // callback, finds nothing to run.
    if (auto unsubscribe = std::exchange(m_unsubscribe, {}))
        unsubscribe();
}

} // namespace quillor::storage
