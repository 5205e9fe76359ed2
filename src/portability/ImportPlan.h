#pragma once

// Planning an import: what a parsed file would add, update, leave alone and
// remove, kind by kind, and the texts the preview and the toasts show.

#include "ImportData.h"

namespace quillor::portability {

// Merge: a record the device does not have is added; one it has is written
// only when the file's copy was edited later (updatedAt, else createdAt, as
// ISO text) and counted updated when its JSON differs. Replace: every
// incoming record is written; current ids not in the file are removed —
// except for kinds whose section could not be read, which stay as they are.
ImportPlan planImport(const RecordsByKind &current, const ParsedImport &parsed, ImportMode mode);

namespace importTexts {

// "task list" for one, "task lists" otherwise.
QString label(const QString &storeName, int count);
// The label with a capital first letter ("Task lists").
QString kindTitle(const QString &storeName);
// "Imported 3 new and 1 updated item" / "items".
QString merged(const ImportPlan &plan);
// "Restored 2 tasks, 1 habit and 3 bills" from the file's counts; "Restored nothing".
QString restored(const ParsedImport &parsed);
// "1 item" / "3 items".
QString items(int count);

} // namespace importTexts

} // namespace quillor::portability
