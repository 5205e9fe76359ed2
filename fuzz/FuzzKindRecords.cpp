// Reads outside bytes as a record of one of the kinds registered from the
// planning, growth, household, business and vault schema libraries (the
// first byte picks the kind), the way backups, imports and sync data are
// read. A record that reads must validate strictly as it is, and its
// canonical JSON must read back to the same record and the same bytes.

#include "BusinessSchemas.h"
#include "GrowthSchemas.h"
#include "HouseholdSchemas.h"
#include "PlanningSchemas.h"
#include "VaultSchemas.h"

#include "Catalogue.h"
#include "Error.h"

#include <cstdio>
#include <cstdlib>

using namespace quillor;
using namespace quillor::records;

namespace {

QList<Schema> &schemas()
{
    static QList<Schema> list;
    return list;
}

[[noreturn]] void fault(const char *what, const QByteArray &json)
{
    std::fprintf(stderr, "%s: %s\n", what, json.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    planning::PlanningSchemas::registerKinds();
    growth::GrowthSchemas::registerKinds();
    household::HouseholdSchemas::registerKinds();
    business::BusinessSchemas::registerKinds();
    vault::VaultSchemas::registerKinds();
    for (const KindInfo &kind : Catalogue::kinds()) {
        const Schema schema = Catalogue::schema(kind.storeName);
        if (!schema.isNull())
            schemas().append(schema);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || schemas().isEmpty())
        return 0;
    const Schema &schema = schemas().at(data[0] % schemas().size());
    const QByteArrayView input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    Issue issue;
    const Record record = schema.read(input, &issue);
    if (record.isNull()) {
        if (issue.message.isEmpty())
            fault("refused without a message", input.toByteArray());
        return 0;
    }
    const QByteArray json = record.toJson();
    try {
        schema.validateStrict(record);
    } catch (const Error &) {
        fault("read but not valid", json);
    }
    const Record again = schema.read(json);
    if (again.isNull())
        fault("written form does not read", json);
    if (again != record)
        fault("written form reads differently", json);
    if (again.toJson() != json)
        fault("written form is not stable", json);
    return 0;
}
