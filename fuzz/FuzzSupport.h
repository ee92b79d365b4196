#pragma once
// Shared by the fuzz targets: a scratch directory for loaders that read
// files, and user-interface services that answer every box at once.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The process's own scratch directory (made on first use, removed at exit).
const std::string &ScratchDir();

// Writes the bytes to name inside the scratch directory and returns its path.
std::string WriteScratchFile(const std::string &name, const uint8_t *data, size_t size);

// Message boxes are answered OK without showing anything. (Linking this
// support also answers every "Find Bitmap" dialog with Cancel.)
void InstallQuietUI();

// Empties the core's queue of user messages, which would otherwise grow with every input.
void DrainCoreMessages();

}  // namespace fuzz
