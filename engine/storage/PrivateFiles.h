#pragma once
// The device's stores hold the player's e-mail (inside the player data) and
// sign-in tokens, so they are readable by their owner only: folders made for
// them are 0700, their files 0600. A folder that already exists keeps its
// mode (it may be one the player chose); the stores' own files are narrowed.
#include <filesystem>

namespace engine {

// Creates the folder with any missing parents, each new one with mode 0700.
// False when the folder does not exist afterwards.
bool CreatePrivateFolders(const std::filesystem::path& folder);

// A SQLite database file and its journals owner-only: the file is created
// 0600 when missing (SQLite gives journals the database's mode) and existing
// ones are narrowed to 0600. False when the database file could not be made
// private.
bool MakeDatabasePrivate(const std::filesystem::path& file);

}  // namespace engine
