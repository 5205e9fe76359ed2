// The SQLite import on hostile database bytes: opened read-only in memory,
// every table of the catalogue read value by value into records.

#include "Error.h"
#include "FuzzKinds.h"
#include "SqliteFile.h"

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
        (void)SqliteFile::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const Error &) {
    }
    return 0;
}
