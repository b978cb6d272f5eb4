#pragma once

class Database;

// Creates the tables that do not exist yet.
void CreateSchema(Database& aDatabase);
