// Test helper: what the games file holds, read with a connection of its own, apart from any service.
#pragma once

#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"

#include <filesystem>
#include <string>

// The name the rows of a device's player carry, as every device reads it; "<no player>" when the
// device has none.
inline std::string NameOfDevicePlayer(const std::filesystem::path& file, const std::string& device) {
    engine::SqliteDatabase database(file, "games database", 0);
    engine::SqliteStatement query =
        database.Prepare("SELECT players.name FROM players JOIN devices ON devices.player_id = players.id "
                         "WHERE devices.device = ?1");
    const engine::SqliteStatementUse use(query);
    query.BindText(1, device);
    return query.Step() == engine::SqliteStep::Row ? query.ColumnText(0) : "<no player>";
}
