// The Keyboard.xml handler over any document, parsed by expat through the native tests' driver.
// Beyond surviving: a slot the built-in layout does not let a file define is never changed
// (but for its letter-pair mark), a defined slot holds one character with no Ctrl, every
// combine rule taken is complete and no two rules share their pair of characters, and a failed
// load has its message.
#include "languages/KeyboardXmlHandler.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/native/xml/ExpatKeyboardXml.h"

#include <cstdint>
#include <string>

namespace {

using fuzzcheck::Require;

class CheckingHost : public gw::KeyboardXmlHost {
public:
    void ShowMessage(std::u16string_view text, std::u16string_view caption) override {
        Require(!text.empty() && !caption.empty(), "a message without text or caption");
    }
    void AddLanguageAboutItem(std::u16string_view itemText, std::u16string_view link) override {
        Require(!itemText.empty() && !link.empty(), "an About item without text or link");
    }
};

bool SameButLetterPair(gw::CharacterSlot a, gw::CharacterSlot b) {
    a.letterPair = b.letterPair = 0;
    return a == b;
}

template <typename Table> void CheckTable(const Table& slots, const Table& builtIn) {
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        if (SameButLetterPair(slots[i], builtIn[i]))
            continue;
        Require(builtIn[i].definable, "a slot that is not definable changed");
        Require(slots[i].vk == 1 && slots[i].ctrl == 0, "a defined slot is no plain character");
    }
}

void CheckSlots(const gw::KeyboardLayout& layout) {
    CheckTable(layout.slots, gw::BuiltInSlots());
    CheckTable(layout.bottom, gw::BuiltInBottomSlots());
    for (std::size_t i = 1; i < layout.slots.size(); i += 2)
        Require(layout.slots[i].letterPair == 0, "a letter-pair mark on an upper-case slot");
    for (std::size_t i = 0; i < layout.bottom.size(); ++i)
        Require(layout.bottom[i].letterPair == gw::BuiltInBottomSlots()[i].letterPair,
                "a letter-pair mark changed on the bottom row");
}

// The rules a file added are complete and each has a pair of characters of its own.
void CheckCombines(const gw::CombineList& combines, std::size_t builtInCount) {
    for (std::size_t j = builtInCount; j < combines.size(); ++j) {
        Require(combines[j].FirstChar != 0 && combines[j].ResultChar != 0,
                "an incomplete combine rule was taken");
        for (std::size_t i = 0; i < j; ++i)
            Require(combines[i].FirstChar != combines[j].FirstChar ||
                        combines[i].SecondChar != combines[j].SecondChar,
                    "a file's rule was added beside another for its pair");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    gw::KeyboardLayout layout;
    const auto builtIn = gw::BuiltInCombineList();
    gw::CombineList combines(builtIn.begin(), builtIn.end());
    CheckingHost host;
    gw::KeyboardXmlHandler handler(layout, combines, host, u"Fuzz");
    const bool read = xmltest::ParseKeyboardXml(&document, handler);
    CheckSlots(layout);
    CheckCombines(combines, builtIn.size());
    Require(handler.Line() >= 2, "the line count went back before the root element");
    if (!read)
        Require(!gw::LanguageLoadFailedText(handler).empty(), "a failed load without a message");
    return 0;
}
