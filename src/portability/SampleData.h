#pragma once

// The example data set of "Load sample data": a Dutch freelancer's life
// (clients and invoices, a car with its APK, Dutch household bills and
// budgets, a trip, metric recipes, ...), kept in data/sample-data.json and
// dated relative to today.
//
// The file holds, per store name, a list of records in their JSON form with
// a few placeholders in text values:
//   "$new"            a fresh id (for nested items: subtasks, sections, ...)
//   "@name"           the id of the record that carries "$key": "name"
//   "$date+N"/"-N"    the day N days from today, "YYYY-MM-DD" ("$date" today)
//   "$day+N"          that day's day of the month (a number)
//   "$month+N"        the month N months from this one, "YYYY-MM"
//   "$year+N"         the year N years from this one (a number)
//   "$yearKey+N"      the same as text (the id of a per-year record)
//   "$at+N"           the moment N days from now (an ISO timestamp)
//   "$category:Name"  the id of the existing bill category of that name, or
//                     null when there is none
// A top-level record without an id gets a fresh one; createdAt and updatedAt
// are now unless given. Issued invoices get the next free numbers of their
// year. Records whose id (a natural key like a journal day) is already held
// are left out, so the person's own data is never overwritten.

#include "AllCollections.h"

#include <QDate>
#include <QHash>
#include <QStringList>

namespace quillor {
class Clock;
}

namespace quillor::portability {

class SampleData {
public:
    // The bundled data set.
    static QByteArray bundled();

    // The records of a data set, validated strictly against each kind's
    // schema (Error::validation naming the kind and record on the first
    // failure; an unknown "@name" or kind is a general error). `existing`
    // answers the category lookups, the invoice numbers and the held ids.
    static RecordsByKind build(const QByteArray &json, const QDate &today, const Clock &clock,
                               const AllCollections &existing);

    // The ids of the records of a data set, per store name.
    static QHash<QString, QStringList> idsOf(const RecordsByKind &records);
};

} // namespace quillor::portability
