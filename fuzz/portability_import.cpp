// Any file a user can pick in "Restore or import": the sniffing, the plain
// backup reader with its per-record validation, the SQLite import and the
// plan of both modes against a small current data set. Sealed backups stop
// at the password step here (see portability_sealed).

#include "BackupFile.h"
#include "Catalogue.h"
#include "Error.h"
#include "FuzzKinds.h"
#include "ImportPlan.h"

#include <cstddef>
#include <cstdint>

using namespace quillor;
using namespace quillor::portability;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quillor::fuzz::registerAllKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        BackupFile::Outcome outcome = BackupFile::readBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        if (!outcome.parsed)
            return 0;
        const ParsedImport &parsed = *outcome.parsed;
        // The device holds the file's first record of each kind, changed.
        RecordsByKind current;
        for (auto it = parsed.data.begin(); it != parsed.data.end(); ++it) {
            if (!it->isEmpty())
                current.insert(it.key(), { it->first() });
        }
        for (ImportMode mode : { ImportMode::Merge, ImportMode::Replace }) {
            const ImportPlan plan = planImport(current, parsed, mode);
            (void)importTexts::merged(plan);
        }
        (void)importTexts::restored(parsed);
    } catch (const Error &) {
    }
    return 0;
}
