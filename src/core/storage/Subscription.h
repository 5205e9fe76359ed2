#pragma once

// The handle returned when a local-change listener is registered. Ending it
// (unsubscribe() or destruction) removes the listener; this is safe at any
// time, also from inside a notification and after the database is gone.

#include <functional>

namespace quillor::storage {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe);
    ~Subscription();
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;

    void unsubscribe();
    bool isActive() const { return bool(m_unsubscribe); }

private:
    std::function<void()> m_unsubscribe;
};

} // namespace quillor::storage
