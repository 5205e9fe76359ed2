#pragma once

// Record kinds of the household area: recipes (`recipes`) with their
// ingredients, maintenance jobs (`homeMaintenance`) with their cost log,
// appliances (`homeAppliances`), contracts (`homeContracts`), vehicles
// (`vehicles`), fuel and charging entries (`vehicleLogs`), vehicle reminders
// (`vehicleReminders`), trips (`trips`) with packing and checklist items,
// bookings (`tripBookings`), packing templates (`packingTemplates`), wishes
// (`wishItems`), planned meals (`mealPlan`), shopping list items
// (`groceryItems`), meters (`meters`) and meter readings (`meterReadings`).
//
// Fields are addressed by position; each enum follows its schema's field
// order and ends with Count, the number of fields. Amounts are whole cents.

#include "Record.h"
#include "Schema.h"

#include <QStringList>

namespace quillor::household {

namespace RecipeField {
enum Position : int {
    Id,
    Title,
    Description,
    Servings,
    PrepMinutes,
    CookMinutes,
    Tags,
    Photo,
    Ingredients,
    Steps,
    Favorite,
    Source,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace IngredientField {
enum Position : int { Id, Name, Amount, Unit, Note, Section, Count };
}

namespace MaintenanceField {
enum Position : int {
    Id,
    Title,
    Area,
    Every,
    Unit,
    NextDue,
    LastDone,
    Done,
    SupplierName,
    SupplierPhone,
    SupplierEmail,
    ApplianceId,
    Log,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace MaintenanceLogField {
enum Position : int { Id, Date, CostCents, Note, Count };
}

namespace ApplianceField {
enum Position : int {
    Id,
    Name,
    Brand,
    Model,
    Serial,
    Room,
    PurchaseDate,
    PriceCents,
    WarrantyEnd,
    VaultItemId,
    AttachmentIds,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace ContractField {
enum Position : int {
    Id,
    Provider,
    Kind,
    Description,
    MonthlyCents,
    StartDate,
    EndDate,
    NoticeDays,
    RemindDays,
    Contact,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace VehicleField {
enum Position : int {
    Id,
    Name,
    Plate,
    Make,
    Model,
    Year,
    FuelType,
    BatteryKwh,
    TankLitres,
    Color,
    BillIds,
    Notes,
    Archived,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace VehicleLogField {
enum Position : int {
    Id,
    VehicleId,
    Date,
    Odometer,
    Kind,
    Amount,
    CostCents,
    Location,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace VehicleReminderField {
enum Position : int {
    Id,
    VehicleId,
    Kind,
    Title,
    DueDate,
    RepeatMonths,
    Notes,
    LastDoneDate,
    Done,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace TripField {
enum Position : int {
    Id,
    Name,
    Destination,
    StartDate,
    EndDate,
    Status,
    BudgetCents,
    CategoryId,
    Packing,
    Checklist,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

// An item of a trip's packing list or "Before you go" checklist.
namespace TripItemField {
enum Position : int { Id, Text, Section, Checked, Count };
}

namespace BookingField {
enum Position : int {
    Id,
    TripId,
    Kind,
    Title,
    Date,
    Time,
    EndDate,
    EndTime,
    Location,
    Confirmation,
    CostCents,
    AttachmentIds,
    Notes,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace PackingTemplateField {
enum Position : int { Id, Name, Items, CreatedAt, UpdatedAt, Count };
}

namespace TemplateItemField {
enum Position : int { Id, Text, Section, Count };
}

namespace WishField {
enum Position : int {
    Id,
    Name,
    PriceCents,
    Link,
    Priority,
    Category,
    Notes,
    Saving,
    SavedCents,
    AddedOn,
    Status,
    BoughtOn,
    PaidCents,
    Store,
    VaultItemId,
    CreatedAt,
    UpdatedAt,
    Count
};
}

namespace MealField {
enum Position : int { Id, Date, Slot, RecipeId, Title, Servings, Order, CreatedAt, Count };
}

namespace GroceryField {
enum Position : int {
    Id,
    Name,
    Amount,
    Unit,
    Section,
    Checked,
    Source,
    Recipes,
    Key,
    CreatedAt,
    Count
};
}

namespace MeterField {
enum Position : int { Id, Name, Kind, Unit, Notes, Archived, CreatedAt, UpdatedAt, Count };
}

namespace MeterReadingField {
enum Position : int { Id, MeterId, Date, Value, Note, CreatedAt, Count };
}

class HouseholdSchemas {
public:
    static constexpr int PhotoLimit = 3000000;

    static records::Schema recipe();
    static records::Schema ingredient();
    static records::Schema maintenance();
    static records::Schema maintenanceLog();
    static records::Schema appliance();
    static records::Schema contract();
    static records::Schema vehicle();
    static records::Schema vehicleLog();
    static records::Schema vehicleReminder();
    static records::Schema trip();
    static records::Schema tripItem();
    static records::Schema booking();
    static records::Schema packingTemplate();
    static records::Schema templateItem();
    static records::Schema wish();
    static records::Schema meal();
    static records::Schema groceryItem();
    static records::Schema meter();
    static records::Schema meterReading();

    // Fills the catalogue slots of the fifteen household kinds.
    static void registerKinds();

    // Option lists, in the order offered.
    static const QStringList &shopSections(); // "Produce" ... "Other", in shopping order
    static const QStringList &repeatUnits(); // week, month, year
    static const QStringList &contractKinds();
    static const QStringList &fuelTypes();
    static const QStringList &vehicleColors();
    static const QStringList &logKinds(); // charge, fuel
    static const QStringList &logLocations(); // home, public, fast, station
    static const QStringList &reminderKinds();
    static const QStringList &tripStatuses();
    static const QStringList &bookingKinds();
    static const QStringList &wishPriorities(); // high, medium, low
    static const QStringList &wishStatuses();
    static const QStringList &mealSlots();
    static const QStringList &grocerySources();
    static const QStringList &meterKinds();
};

} // namespace quillor::household
