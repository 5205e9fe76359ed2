#pragma once

// A write transaction: BEGIN IMMEDIATE on construction (the write lock is
// taken at once, so a busy database fails here rather than half-way), COMMIT
// on commit(), ROLLBACK in the destructor when commit() was not reached or
// failed. A failed transaction therefore leaves the database as it was.

namespace quillor::storage {

class Database;

class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace quillor::storage
