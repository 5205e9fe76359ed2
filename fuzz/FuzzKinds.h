#pragma once

// Registers the schema of every record kind, as the app does at start.

#include "BillSchemas.h"
#include "HabitSchemas.h"
#include "TaskSchemas.h"

namespace quillor::fuzz {

inline void registerAllKinds()
{
    tasks::TaskSchemas::registerKinds();
    habits::HabitSchemas::registerKinds();
    bills::BillSchemas::registerKinds();
}

} // namespace quillor::fuzz
