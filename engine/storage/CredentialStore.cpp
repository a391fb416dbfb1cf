#include "engine/storage/CredentialStore.h"

#include "engine/storage/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {

using Entries = std::map<std::string, std::string, std::less<>>;

// Reads every entry; a missing file is an empty store, an unreadable one is
// reported (without its content) and read as empty.
Entries ReadEntries(const std::string& path) {
  Entries out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto doc = nlohmann::json::parse(text.str());
    if (!doc.is_object()) throw std::runtime_error("not an object");
    for (const auto& [key, value] : doc.items()) {
      if (value.is_string()) out.emplace(key, value.get<std::string>());
    }
  } catch (const std::exception&) {
    Log::Warning("CredentialStore: " + path + " is not readable; treating it as empty");
    out.clear();
  }
  return out;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces the file at `path` with `data`: temp file in the same folder (so
// the rename stays on one file system), owner-only mode, synced, renamed.
bool ReplaceFile(const std::string& path, const std::string& data) {
  auto fail = [&](const char* step) {
    Log::Error("CredentialStore: could not write " + path + " (" + step + "): " + std::strerror(errno));
    return false;
  };
  std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  CreatePrivateFolders(folder);

  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());  // creates the file with mode 0600
  if (fd < 0) return fail("create");
  int err = 0;
  if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || !WriteAll(fd, data) || ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    errno = err;
    return fail("write");
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    errno = renameErrno;
    return fail("rename");
  }
  // Sync the folder so the rename itself survives a power cut (best effort).
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteEntries(const std::string& path, const Entries& entries) {
  std::string text;
  try {
    text = nlohmann::json(entries).dump();
  } catch (const std::exception&) {
    // Only text that is not valid UTF-8 gets here; the value itself is not shown.
    Log::Error("CredentialStore: a value could not be encoded; " + path + " is unchanged");
    return false;
  }
  return ReplaceFile(path, text);
}

}  // namespace

CredentialStore::CredentialStore(std::string path) : path_(std::move(path)) {}

CredentialStore& CredentialStore::Shared() {
  static CredentialStore store;
  return store;
}

std::string CredentialStore::DefaultPath() { return Application::persistentDataPath() + "/credentials.json"; }

std::string CredentialStore::path() const { return path_.empty() ? DefaultPath() : path_; }

bool CredentialStore::Set(std::string_view key, std::string_view value) {
  const std::string file = path();
  Entries entries = ReadEntries(file);
  entries[std::string(key)] = std::string(value);
  return WriteEntries(file, entries);
}

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
  Entries entries = ReadEntries(path());
  auto it = entries.find(key);
  if (it == entries.end()) return std::nullopt;
  return it->second;
}

bool CredentialStore::Delete(std::string_view key) {
  const std::string file = path();
  Entries entries = ReadEntries(file);
  auto it = entries.find(key);
  if (it == entries.end()) return true;  // nothing to remove, nothing to rewrite
  entries.erase(it);
  return WriteEntries(file, entries);
}

bool CredentialStore::DeleteAll() {
  const std::string file = path();
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
    Log::Error("CredentialStore: could not remove " + file + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace engine
