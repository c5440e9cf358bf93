// SPDX-License-Identifier: MIT
// The schema as numbered SQL files (board/migrations/NNN_name.sql), compiled in, applied
// in order at start and recorded in the database.
#pragma once

#include <pqxx/pqxx>
#include <string>
#include <vector>

struct Migration {
    int number;
    const char* name;
    const char* sql;
};

// All migrations, in order (generated at build time).
const std::vector<Migration>& Migrations();

// Applies those the database has not recorded, in one transaction under an advisory lock,
// so two servers starting together apply each once. Returns the names applied now.
std::vector<std::string> ApplyMigrations(pqxx::connection& db);
