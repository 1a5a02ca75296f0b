// Suggestions: the strokes they save on texts nobody here wrote, and what updating them costs
// per typed character with the English list and 1,000 macros.
//
// The stroke model: each character typed costs a stroke; a tap on a suggestion costs one and
// types the rest of the word and a space. The simulated user takes a suggestion whenever the
// intended word (in its case) is offered; when the word is followed by anything but a space,
// the tap's space costs a Backspace. Line breaks inside a paragraph are the file's layout, not
// typing: each paragraph is typed as one line, and an Enter ends it.
#include "macros/MacroStore.h"
#include "macros/Suggestions.h"
#include "util/DecimalText.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace gw;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const WordList& EnglishList() {
    static const WordList list =
        WordList::FromText(ReadFile(GW_SOURCE_DIR "/languages/files/Words.txt"));
    return list;
}

// The text as typed: paragraphs (ended by a blank line) on one line each, white space inside
// them one space.
std::u16string TypedText(const std::string& path) {
    std::u16string file;
    Utf16FromUtf8(ReadFile(path), file);
    std::u16string typed;
    std::size_t newlines = 0;
    bool space = false;
    for (char16_t ch : file) {
        if (ch == u'\n') {
            ++newlines;
        } else if (ch == u' ' || ch == u'\t' || ch == u'\r') {
            space = true;
        } else {
            if (!typed.empty() && newlines >= 2)
                typed += u'\r';
            else if (!typed.empty() && (space || newlines == 1))
                typed += u' ';
            typed += ch;
            newlines = 0;
            space = false;
        }
    }
    return typed;
}

class NullStorePort : public MacroStorePort {
public:
    void OnMacroMatchChanged() override {}
    void OpenMacroScribe(std::uint8_t, const std::u16string&) override {}
};

// The keyboard's side of the suggestions, as the application wires it: learning at a word's
// end (when asked to), the suggestions updated at every change of the typed word.
class SuggestingKeyboard : public TypedWordPort {
public:
    SuggestingKeyboard(bool learn) : learn_(learn) {
        store.SetTypedWordPort(this);
        suggester.SetWordList(EnglishList());
    }
    void OnTypedWordChanged() override {
        suggestions = suggester.Suggest(store.TypedWord(), store.PreviousWord(),
                                        store.MacrosBeginningWithTypedKey(kMostSuggestions));
    }
    void OnWordEnded(const EndedWord& word) override {
        if (learn_)
            suggester.Learn(word);
    }

    NullStorePort port;
    MacroStore store{port};
    Suggester suggester;
    std::vector<Suggestion> suggestions;

private:
    bool learn_;
};

struct Strokes {
    std::size_t characters = 0;
    std::size_t strokes = 0;
};

Strokes TypeWithSuggestions(const std::u16string& text, bool learn) {
    SuggestingKeyboard keyboard(learn);
    Strokes count;
    count.characters = text.size();
    std::size_t i = 0;
    while (i < text.size()) {
        // The intended word: from the start of the typed word to the next non-letter.
        const std::size_t typed = keyboard.store.TypedWord().size();
        std::size_t end = i;
        while (end < text.size() && (IsWordLetter(text[end]) || IsApostrophe(text[end])))
            ++end;
        const std::u16string_view intended =
            std::u16string_view(text).substr(i - typed, end - (i - typed));
        const Suggestion* taken = nullptr;
        if (end > i) {
            for (const Suggestion& s : keyboard.suggestions) {
                if (s.macroKey.empty() && s.shown == intended)
                    taken = &s;
            }
        }
        ++count.strokes;
        if (!taken) {
            keyboard.store.OnTypedChar(text[i++]);
            continue;
        }
        const std::u16string typing = taken->typing;
        for (char16_t ch : typing)
            keyboard.store.OnTypedChar(ch);
        i = end;
        if (i < text.size() && text[i] == u' ') {
            ++i;
        } else {
            ++count.strokes;
            keyboard.store.OnTypedChar(0x08);
        }
    }
    return count;
}

void StrokesSaved(benchmark::State& state, const char* path, bool learn) {
    const std::u16string text = TypedText(path);
    Strokes count;
    for (auto _ : state)
        count = TypeWithSuggestions(text, learn);
    state.counters["characters"] = static_cast<double>(count.characters);
    state.counters["strokes"] = static_cast<double>(count.strokes);
    state.counters["saved_percent"] =
        100.0 * (1.0 - static_cast<double>(count.strokes) / static_cast<double>(count.characters));
}

BENCHMARK_CAPTURE(StrokesSaved, GPL3_list, "/usr/share/common-licenses/GPL-3", false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StrokesSaved, GPL3_list_and_learning, "/usr/share/common-licenses/GPL-3", true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StrokesSaved, Apache2_list, "/usr/share/common-licenses/Apache-2.0", false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StrokesSaved, Apache2_list_and_learning, "/usr/share/common-licenses/Apache-2.0",
                  true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The English list read from its file, and what it holds in memory.
void LoadWordList(benchmark::State& state) {
    const std::string file = ReadFile(GW_SOURCE_DIR "/languages/files/Words.txt");
    std::size_t bytes = 0;
    std::size_t words = 0;
    for (auto _ : state) {
        const WordList list = WordList::FromText(file);
        bytes = list.MemoryBytes();
        words = list.Size();
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["memory_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(LoadWordList)->Unit(benchmark::kMillisecond);

// One typed character through the macro store into new suggestions, the learning on, with
// 1,000 macros whose keys are words of the list (so that they are found while typing).
void UpdatePerCharacter(benchmark::State& state) {
    const std::u16string text = TypedText("/usr/share/common-licenses/GPL-3");
    SuggestingKeyboard keyboard(true);
    // Keys of two letters and a number, spread over the letter pairs as a user's would be,
    // so that typing finds some at most words.
    MacroMap macros;
    for (int i = 0; i < 1000; ++i) {
        const std::u16string key = std::u16string{static_cast<char16_t>(u'a' + i % 26),
                                                  static_cast<char16_t>(u'a' + i / 26 % 26)} +
                                   DecimalText(i);
        StoreMacro(macros, key, u"content of " + key);
    }
    keyboard.store.ReplaceMacros(macros);
    std::size_t i = 0;
    for (auto _ : state) {
        keyboard.store.OnTypedChar(text[i]);
        benchmark::DoNotOptimize(keyboard.suggestions.data());
        i = i + 1 == text.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UpdatePerCharacter)->Unit(benchmark::kMicrosecond);

} // namespace
