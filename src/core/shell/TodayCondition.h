#pragma once

// A Today widget's condition kept in step: the module calls update() after
// anything the condition reads may have changed (its stores, the settings),
// and the registry's todayWidgetsChanged() fires only when the answer
// flips, so the dashboard does not rebuild its widgets on every edit.

#include "ModuleRegistry.h"

#include <functional>
#include <utility>

namespace quillor::shell {

class TodayCondition
{
public:
    TodayCondition(ModuleRegistry &modules, std::function<bool()> condition)
        : m_modules(modules)
        , m_condition(std::move(condition))
        , m_last(m_condition())
    {
    }

    bool operator()() const { return m_condition(); }

    void update()
    {
        const bool now = m_condition();
        if (now == m_last)
            return;
        m_last = now;
        Q_EMIT m_modules.todayWidgetsChanged();
    }

private:
    ModuleRegistry &m_modules;
    std::function<bool()> m_condition;
    bool m_last;
};

} // namespace quillor::shell
