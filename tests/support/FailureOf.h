#pragma once

// Runs work and answers the quillor::Error it threw; a General error with
// the text "nothing thrown" when it threw nothing. Shared by the module tests.

#include "Error.h"

#include <QString>

namespace quillor::testing {

template <typename Work> Error failureOf(Work &&work)
{
    try {
        work();
    } catch (const Error &error) {
        return error;
    }
    return Error(Error::Kind::General, QStringLiteral("nothing thrown"));
}

} // namespace quillor::testing
