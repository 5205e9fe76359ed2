#include "Transaction.h"

#include "Database.h"

namespace quillor::storage {

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    // After a failed COMMIT SQLite may already have rolled back on its own.
    if (!m_done && m_db.inTransaction()) {
        try {
            m_db.exec("ROLLBACK");
        } catch (...) {
            // Nothing more can be done here; the connection stays usable and
            // the caller already has the error that got us here.
        }
    }
}

void Transaction::commit()
{
    m_db.exec("COMMIT");
    m_done = true;
}

} // namespace quillor::storage
