#pragma once
// The command line between the 64-bit keyboard and its helper of the other bitness: the
// keyboard's process id and its main window, both in decimal ("1234 5678"). The helper is
// started by the keyboard only, but anyone can start it: anything else is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gw {

struct HookHelperArguments {
    std::uint32_t keyboardProcess = 0;
    std::uint32_t mainWindow = 0; // in its 32 significant bits, as the shared area keeps it
};

std::u16string FormatHookHelperArguments(const HookHelperArguments& arguments);

// The arguments of a command line (without the program's name); nothing for a line that is
// not two decimal numbers of at most 32 bits, the first not 0, separated by spaces.
std::optional<HookHelperArguments> ParseHookHelperArguments(std::u16string_view line);

} // namespace gw
