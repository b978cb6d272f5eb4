#pragma once

#include "core/DateTime.h"

#include <QString>
#include <stdexcept>

class Database;

// A seed file that cannot be used; nothing of it was written.
class SeedError : public std::runtime_error {
public:
    explicit SeedError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Whether the database holds a restaurant already.
bool IsSeeded(Database& aDatabase);

// Fills an empty database from the seed file: API clients (optional), restaurant with its room
// map, users, catalogue, stock list and the start-up desk, all in one transaction.
void SeedDatabase(Database& aDatabase, const QString& seedPath, TDateTime now);

// A restaurant's own file, in the seed's format, into a database that holds none yet; its
// name. Refused whole, naming the place, when anything in it is wrong.
QString ImportRestaurantFile(Database& aDatabase, const QString& path, TDateTime now);
