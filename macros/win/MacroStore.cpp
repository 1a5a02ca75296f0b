#include "macros/win/MacroStore.h"

#include "framework/win/Handles.h"
#include "framework/win/WideString.h"
#include "shell/UserDataFolder.h"
#include "shell/win/RegistrySettings.h"

#include <algorithm>
#include <new>

namespace {

std::u16string DecodeAnsi(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
    return FromWide(text);
}

// The system's error code of a failed write; a write that took fewer bytes than it was given
// without saying why (a full disk, a device that went away) is a failure too.
DWORD WriteAll(HANDLE file, const std::vector<std::uint8_t>& bytes, FileWriter write) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 20));
        DWORD done = 0;
        ::SetLastError(ERROR_SUCCESS);
        const BOOL wrote = write(file, bytes.data() + written, chunk, &done, nullptr);
        if (!wrote || done != chunk) {
            const DWORD error = ::GetLastError();
            return error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
        }
        written += done;
    }
    return ::FlushFileBuffers(file) ? ERROR_SUCCESS : ::GetLastError();
}

std::wstring SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : L"Error " + std::to_wstring(error);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    return text;
}

} // namespace

bool ReadWholeFile(const std::wstring& path, std::vector<std::uint8_t>& bytes, std::size_t most) {
    const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart > MAXDWORD)
        return false;
    try {
        bytes.resize(std::min(static_cast<std::size_t>(size.QuadPart), most));
    } catch (const std::bad_alloc&) {
        return false;
    }
    DWORD read = 0;
    return bytes.empty() || (::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                        &read, nullptr) &&
                             read == bytes.size());
}

DWORD ReplaceFileContents(const std::wstring& path, const std::vector<std::uint8_t>& bytes,
                          FileWriter write) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return ERROR_ACCESS_DENIED;
    const std::wstring temporary = path + L".saving";
    UniqueHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return ::GetLastError();
    const DWORD error = WriteAll(file.Get(), bytes, write);
    // Closed before anything else: the file was opened unshared, so it cannot be deleted or
    // moved while the handle is open.
    file.Reset();
    if (error != ERROR_SUCCESS) {
        ::DeleteFileW(temporary.c_str());
        return error;
    }
    if (!::MoveFileExW(temporary.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD moveError = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        return moveError;
    }
    return ERROR_SUCCESS;
}

std::wstring CMacroStore::CurrentMacroFile() const {
    if (!settings_.currentMacroFilename.empty())
        return ToWide(settings_.currentMacroFilename);
    return ToWide(gw::UserDataFolderPath(GetAppDataFolder())) + L"\\macros.dat";
}

bool CMacroStore::LoadMacros() {
    const std::wstring path = CurrentMacroFile();
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    // An empty file holds nothing a save could lose.
    if (!MergeMacroFile(bytes, DecodeAnsi).whole && !bytes.empty())
        damagedFile_ = path;
    return true;
}

bool CMacroStore::LoadChosenFile(const std::wstring& path, std::u16string& refusal) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        refusal = u"The macros could not be loaded from\n" + FromWide(path);
        return false;
    }
    const gw::MacroFileCheck check = gw::CheckMacroFile(bytes, DecodeAnsi);
    if (check.problem != gw::MacroFileProblem::kNone) {
        refusal = gw::MacroFileRefusedText(FromWide(path), check);
        return false;
    }
    MergeMacros(check.macros);
    return true;
}

bool CMacroStore::KeepDamagedFile(const std::wstring& path, std::wstring& kept, DWORD& error) {
    for (int copy = 1; copy < 100; ++copy) {
        kept = path + L".damaged" + (copy == 1 ? L"" : L"." + std::to_wstring(copy));
        if (::CopyFileW(path.c_str(), kept.c_str(), TRUE))
            return true;
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

bool CMacroStore::SaveMacros(HWND owner) {
    // Only the default file's folders are made; a chosen file is written where it is.
    if (settings_.currentMacroFilename.empty())
        EnsureUserDataFolder();
    const std::wstring path = CurrentMacroFile();
    const bool replacesDamaged =
        !damagedFile_.empty() &&
        ::CompareStringOrdinal(path.c_str(), -1, damagedFile_.c_str(), -1, TRUE) == CSTR_EQUAL &&
        ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    DWORD error = ERROR_SUCCESS;
    if (replacesDamaged && damagedCopy_.empty() && !KeepDamagedFile(path, damagedCopy_, error))
        damagedCopy_.clear();
    else
        error = ReplaceFileContents(path, MacroFileBytes());
    if (error == ERROR_SUCCESS) {
        if (replacesDamaged) {
            const std::wstring text =
                L"The macro file\n" + path +
                L"\ncould not be read to its end when it was loaded: the macros after the "
                L"damage were missing, and the file now holds the macros as Macro Scribe "
                L"listed them.\n\nThe file as it was is kept as\n" +
                damagedCopy_;
            damagedFile_.clear();
            damagedCopy_.clear();
            ::MessageBoxW(owner, text.c_str(), L"Macro Scribe", MB_OK | MB_ICONINFORMATION);
        }
        return true;
    }
    const std::wstring text = L"The macros could not be saved to\n" + path + L"\n\n" +
                              SystemErrorText(error) + L"\n\nThe file keeps what it held before.";
    ::MessageBoxW(owner, text.c_str(), L"Macro Scribe", MB_OK | MB_ICONERROR);
    return false;
}
