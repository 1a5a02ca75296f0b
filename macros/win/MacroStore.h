#pragma once
// The macro store of the keyboard program: the portable store with its file. The current
// macro file is the one last chosen in Macro Scribe, or macros.dat in the user's data folder.
#include "macros/MacroStore.h"
#include "shell/Settings.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class CMacroStore : public gw::MacroStore {
public:
    CMacroStore(gw::MacroStorePort& port, const gw::MacroSettings& settings)
        : gw::MacroStore(port), settings_(settings) {}

    // CurrentMacroFilename, or <AppData>\Vantorel\Glyphwell\macros.dat.
    std::wstring CurrentMacroFile() const;
    // Merges the current macro file into the map. A broken file ends the load silently; what
    // was read before stays, and the next save keeps the file as it was (see SaveMacros).
    // False when the file could not be read at all.
    bool LoadMacros();
    // Load in Macro Scribe: the chosen file is read and checked (gw::CheckMacroFile) and only
    // then merged into the map. When it cannot be read or is refused, nothing changes and
    // refusal is the message that says why.
    bool LoadChosenFile(const std::wstring& path, std::u16string& refusal);
    // Writes the whole map to the current macro file. The file is replaced only once the new
    // one is completely written, so a failed save leaves the old file whole; the failure is
    // shown in a message box over the owner. A file that did not read to its end is first
    // copied to <file>.damaged (a name not yet taken), and the message box says where, once.
    // False when it failed.
    bool SaveMacros(HWND owner);

private:
    // Copies the damaged file beside itself; false (with the system's error) when it could not.
    bool KeepDamagedFile(const std::wstring& path, std::wstring& kept, DWORD& error);

    const gw::MacroSettings& settings_;
    // The macro file that did not read to its end, until a save has kept it. Set at the start,
    // before Macro Scribe's thread, which alone saves, exists.
    std::wstring damagedFile_;
    std::wstring damagedCopy_; // where it was kept, once it was (a later save failing)
};

// Reads the file, or its first `most` bytes. False when it cannot be opened or read, or is over
// 4 GB.
bool ReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& bytes,
                   std::size_t most = SIZE_MAX);

// How a file is written: ::WriteFile, or a stand-in that fails where a test wants it to.
using FileWriter = decltype(&::WriteFile);

// Writes the bytes to a new file beside the path and replaces the path's file with it once
// they are all on disk. A read-only file is not replaced. On failure (a write that fails or
// writes less than it was given, among them) nothing changed, the new file is gone and the
// system's error code is returned; ERROR_SUCCESS otherwise.
DWORD ReplaceFileContents(const std::wstring& path, const std::vector<std::uint8_t>& bytes,
                          FileWriter write = ::WriteFile);
