// SPDX-License-Identifier: MIT
#include "migrations.h"

namespace {
// Any fixed number; every board process takes the same lock before looking.
constexpr long long MigrationLock = 0x5a54524e; // "ZTRN"
} // namespace

// Runs all pending migrations in one transaction, so an exception from any of them rolls back the
// whole batch.
std::vector<std::string> ApplyMigrations(pqxx::connection& db) {
    std::vector<std::string> applied;
    pqxx::work tx(db);
    // Held until the transaction ends: a second process starting meanwhile waits here, then finds
    // the first one's rows and skips those migrations.
    tx.exec_params("SELECT pg_advisory_xact_lock($1)", MigrationLock);
    tx.exec("CREATE TABLE IF NOT EXISTS schema_migrations ("
            "number integer PRIMARY KEY, name text NOT NULL, "
            "applied_at timestamptz NOT NULL DEFAULT now())");
    for (const Migration& m : Migrations()) {
        if (!tx.exec_params("SELECT 1 FROM schema_migrations WHERE number = $1", m.number).empty())
            continue;
        tx.exec(m.sql);
        // Committed together with the migration's own changes, so a number is recorded only if its
        // SQL took effect.
        tx.exec_params("INSERT INTO schema_migrations (number, name) VALUES ($1, $2)", m.number,
                       std::string(m.name));
        applied.push_back(m.name);
    }
    tx.commit();
    return applied;
}
