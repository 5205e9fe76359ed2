// The sealed backup opener. The first byte of an input picks the case:
// bit 0 the right or a wrong password; bit 1 whether the rest is a sealed
// file as found on disk (hostile members) or a plaintext that is sealed
// here first (with one iteration), so that what is inside a sealed backup
// is fuzzed through the opener too. Iteration counts read from a file are
// kept small so each run stays fast; the range check runs on every input.

#include "BackupFile.h"
#include "Error.h"
#include "FuzzKinds.h"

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
    if (size < 1)
        return 0;
    const bool rightPassword = data[0] & 1;
    const bool sealHere = data[0] & 2;
    QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        if (sealHere)
            rest = BackupFile::seal(rest, QStringLiteral("fuzz-password"), QStringLiteral("2026-12-15T09:00:00.000Z"), 1);
        BackupFile::Outcome outcome = BackupFile::readBytes(rest);
        if (!outcome.sealed || outcome.sealed->members.iterations > 64)
            return 0;
        (void)BackupFile::openSealed(*outcome.sealed,
                                     rightPassword ? QStringLiteral("fuzz-password") : QStringLiteral("other"));
    } catch (const Error &) {
    }
    return 0;
}
