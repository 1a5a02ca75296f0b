#include "hook/HookHelperArguments.h"

namespace gw {

namespace {

std::u16string Decimal(std::uint32_t value) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

void SkipSpaces(std::u16string_view& line) {
    while (!line.empty() && line.front() == u' ')
        line.remove_prefix(1);
}

// Takes a decimal number of at most 32 bits off the front of line.
std::optional<std::uint32_t> TakeNumber(std::u16string_view& line) {
    std::uint64_t value = 0;
    std::size_t length = 0;
    while (length < line.size() && line[length] >= u'0' && line[length] <= u'9') {
        value = value * 10 + (line[length] - u'0');
        if (value > UINT32_MAX)
            return std::nullopt;
        ++length;
    }
    if (length == 0)
        return std::nullopt;
    line.remove_prefix(length);
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::u16string FormatHookHelperArguments(const HookHelperArguments& arguments) {
    return Decimal(arguments.keyboardProcess) + u" " + Decimal(arguments.mainWindow);
}

std::optional<HookHelperArguments> ParseHookHelperArguments(std::u16string_view line) {
    SkipSpaces(line);
    const std::optional<std::uint32_t> process = TakeNumber(line);
    if (!process || *process == 0 || line.empty() || line.front() != u' ')
        return std::nullopt;
    SkipSpaces(line);
    const std::optional<std::uint32_t> window = TakeNumber(line);
    SkipSpaces(line);
    if (!window || !line.empty())
        return std::nullopt;
    return HookHelperArguments{*process, *window};
}

} // namespace gw
