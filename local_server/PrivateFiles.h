#pragma once
// The server's files hold e-mail addresses, sign-in codes and session
// hashes: they are made readable by their owner only (files 0600, folders
// 0700). Folders that already exist keep their mode; files of ours that
// exist are narrowed to 0600.
#include <cstdio>
#include <filesystem>

namespace localserver {

// Creates the folder and any missing parents, each new one with mode 0700.
// False when the folder does not exist afterwards.
bool CreatePrivateFolder(const std::filesystem::path& folder);

// Creates the file with mode 0600 when missing, or narrows an existing one
// to 0600. False when neither could be done.
bool MakePrivateFile(const std::filesystem::path& file);

// fopen with the mode text ("a", "w", ...), the file being private first.
std::FILE* OpenPrivateFile(const std::filesystem::path& file, const char* mode);

}  // namespace localserver
