#pragma once

// Registers the schema of every record kind, as the app does at start.

#include "BillSchemas.h"
#include "BusinessSchemas.h"
#include "ChecklistSchemas.h"
#include "GrowthSchemas.h"
#include "HabitSchemas.h"
#include "HouseholdSchemas.h"
#include "PlanningSchemas.h"
#include "TaskSchemas.h"
#include "VaultSchemas.h"

namespace quillor::fuzz {

inline void registerAllKinds()
{
    tasks::TaskSchemas::registerKinds();
    habits::HabitSchemas::registerKinds();
    bills::BillSchemas::registerKinds();
    planning::PlanningSchemas::registerKinds();
    checklists::ChecklistSchemas::registerKinds();
    growth::GrowthSchemas::registerKinds();
    household::HouseholdSchemas::registerKinds();
    business::BusinessSchemas::registerKinds();
    vault::VaultSchemas::registerKinds();
}

} // namespace quillor::fuzz
