#pragma once

// Why a record failed validation: the first failing field and what to tell
// the user about it.

#include <QString>

namespace quillor::records {

struct Issue
{
    // Field names and list positions joined with "." ("subtasks.0.title");
    // empty when the record as a whole is at fault (not JSON, not an object).
    QString path;
    // A user-facing sentence: the kind's own message where it gave one, a
    // generic one otherwise ("Keep the title under 200 characters.").
    QString message;
};

} // namespace quillor::records
