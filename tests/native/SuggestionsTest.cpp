// Word suggestions: the word list, the learned words and their file, the word being typed, the
// merged suggestions, and the macro store's side (its reset rules, a macro's recall by a tap).
#include "macros/Suggestions.h"
#include "macros/MacroStore.h"

#include "tests/native/FakeKeyboardTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace gw {
namespace {

std::string Narrow(std::u16string_view text) {
    return Utf8FromUtf16(text);
}

std::vector<std::u16string> Shown(const std::vector<Suggestion>& suggestions) {
    std::vector<std::u16string> shown;
    for (const Suggestion& s : suggestions)
        shown.push_back(s.shown);
    return shown;
}

// --- the list ---------------------------------------------------------------------------------

TEST(WordListTest, ReadsWordsInOrderAndSkipsWhatIsNoWord) {
    const std::string text = "the\r\n"
                             "Quick\n"
                             "\n"
                             "qu1ck\n"    // a digit
                             "'tis\n"     // begins with an apostrophe
                             "\xC3\x28\n" // not UTF-8
                             "the\n"      // again: keeps its first place
                             "question\n"
                             "don't\n"
                             "\xCE\xA8\xCE\xB1\n"                     // Greek, capitalised
                             + std::string(33, 'q') + "\n" + "quiet"; // no line break at the end
    const WordList list = WordList::FromText(text);
    EXPECT_EQ(list.Size(), 6u);
    EXPECT_EQ(list.RankOf(u"the"), 0u);
    EXPECT_EQ(list.RankOf(u"quick"), 1u);
    EXPECT_EQ(list.RankOf(u"question"), 2u);
    EXPECT_EQ(list.RankOf(u"\u03C8\u03B1"), 4u);
    EXPECT_EQ(list.RankOf(u"quiet"), 5u);
    EXPECT_EQ(list.RankOf(u"qu"), kNotListed);

    const auto found = list.MostFrequent(u"qu", 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].word, u"quick");
    EXPECT_EQ(found[1].word, u"question");
    EXPECT_EQ(list.MostFrequent(u"qu", 5).size(), 3u);
    EXPECT_EQ(list.MostFrequent(u"don'", 5).at(0).word, u"don't");
    EXPECT_TRUE(list.MostFrequent(u"x", 5).empty());
    EXPECT_TRUE(WordList::FromText("").MostFrequent(u"a", 3).empty());
}

TEST(WordListTest, KeepsTheMostFrequentWordsUpToItsLimit) {
    std::vector<std::string> words;
    std::string text;
    for (std::size_t i = 0; i < kMostListWords + 10; ++i) {
        std::string word = "w";
        for (std::size_t n = i; n > 0; n /= 26)
            word += static_cast<char>('a' + n % 26);
        text += word + "\n";
        words.push_back(word);
    }
    const WordList list = WordList::FromText(text);
    EXPECT_EQ(list.Size(), kMostListWords);
    const auto rankOf = [&](std::size_t i) {
        return list.RankOf(std::u16string(words[i].begin(), words[i].end()));
    };
    EXPECT_EQ(rankOf(676), 676u);
    EXPECT_EQ(rankOf(kMostListWords - 1), kMostListWords - 1);
    EXPECT_EQ(rankOf(kMostListWords + 5), kNotListed);
}

#ifdef GW_SOURCE_DIR
// The list we ship, whole, within its memory and offering "qu" words for "qu".
TEST(WordListTest, TheEnglishListLoadsWithinTwoMegabytes) {
    std::ifstream in(GW_SOURCE_DIR "/languages/files/Words.txt", std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    const WordList list = WordList::FromText(file.str());
    EXPECT_GT(list.Size(), 70'000u);
    EXPECT_LE(list.MemoryBytes(), 2u << 20);
    Suggester suggester;
    suggester.SetWordList(WordList::FromText(file.str()));
    const auto shown = Shown(suggester.Suggest(u"qu", u"the", {}));
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"quite", u"question", u"questions"}));
}
#endif

TEST(WordCaseTest, ASuggestionTakesTheCaseTheWordWasBegunIn) {
    struct Case {
        std::u16string_view typed, word, cased;
    };
    const Case cases[] = {
        {u"qu", u"quick", u"quick"},
        {u"Qu", u"quick", u"Quick"},
        {u"Q", u"quick", u"Quick"}, // one capital: capitalised
        {u"QU", u"quick", u"QUICK"},
        {u"QuI", u"quick", u"Quick"},
        {u"\u00C9t", u"\u00E9t\u00E9", u"\u00C9t\u00E9"},
        {u"\u0421\u041B", u"\u0441\u043B\u043E\u0432\u043E", u"\u0421\u041B\u041E\u0412\u041E"},
        {u"\u03A3\u0395", u"\u03C3\u03B5\u03C2", u"\u03A3\u0395\u03A3"}, // final sigma
        {u"\u0141\u00F3", u"\u0142\u00F3d\u017A", u"\u0141\u00F3d\u017A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(InTypedCase(c.typed, c.word)), Narrow(c.cased)) << Narrow(c.typed);
    for (char16_t ch = 0; ch < 0x0500; ++ch) {
        if (UpperLetter(ch) != ch && ch != 0x03C2) {
            EXPECT_EQ(LowerLetter(UpperLetter(ch)), ch) << static_cast<int>(ch);
        }
    }
}

TEST(Utf8Test, DecodesWhatItEncodesAndRefusesMalformedText) {
    const std::u16string text = u"a\u00E9\u20AC\U0001F600";
    std::u16string back;
    ASSERT_TRUE(Utf16FromUtf8(Utf8FromUtf16(text), back));
    EXPECT_EQ(back, text);
    for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(Utf16FromUtf8(bad, back)) << bad;
}

// --- the word being typed ---------------------------------------------------------------------

TEST(WordTrackerTest, TracksTheWordAndThePreviousOneAcrossWordEnds) {
    struct Case {
        std::u16string_view typed;
        std::u16string_view word, previous;
        std::vector<std::u16string> ended; // as "previous>word"
    };
    const Case cases[] = {
        {u"the qu", u"qu", u"the", {u">the"}},
        {u"the, qu", u"qu", u"", {u">the"}}, // punctuation breaks the pair
        {u"one two three", u"three", u"two", {u">one", u"one>two"}},
        {u"I am", u"am", u"I", {u">I"}},
        {u"don't", u"don't", u"", {}},
        {u"users' x", u"x", u"users", {u">users"}},
        {u"'tis", u"tis", u"", {}},
        {u"wordx\b", u"word", u"", {}},
        {u"word \bs", u"s", u"", {u">word"}}, // back into a word that is not known
        {u"ab1cd", u"cd", u"", {u">ab"}},
        {u"abc\x01x", u"x", u"", {}}, // a shortcut's control character: not learned
        {u"x\ry", u"y", u"", {u">x"}},
    };
    for (const Case& c : cases) {
        WordTracker tracker;
        std::vector<std::u16string> ended;
        for (char16_t ch : c.typed) {
            if (auto word = tracker.OnChar(ch))
                ended.push_back(word->previous + u">" + word->word);
        }
        EXPECT_EQ(Narrow(tracker.Word()), Narrow(c.word)) << Narrow(c.typed);
        EXPECT_EQ(Narrow(tracker.Previous()), Narrow(c.previous)) << Narrow(c.typed);
        EXPECT_EQ(ended, c.ended) << Narrow(c.typed);
    }
    WordTracker tracker;
    for (int i = 0; i < 40; ++i)
        tracker.OnChar(u'a');
    EXPECT_EQ(tracker.Word(), u""); // too long for a word
    EXPECT_FALSE(tracker.OnChar(u' '));
    tracker.OnChar(u'b');
    EXPECT_EQ(tracker.Word(), u"b");
}

// --- learned words ----------------------------------------------------------------------------

TEST(LearnedWordsTest, TheFileKeepsCountsAndPairsAndSkipsWhatItCannotRead) {
    LearnedWords learned;
    learned.Learn(u"quick", 0);
    learned.Learn(u"quick", 0);
    learned.Learn(u"\u00E9t\u00E9", 0);
    learned.LearnPair(u"the", u"Program");
    const LearnedWords back = LearnedWords::FromText(learned.ToText());
    EXPECT_EQ(back.Words().at(u"quick").count, 2u);
    EXPECT_EQ(back.Words().at(u"\u00E9t\u00E9").count, 1u);
    EXPECT_EQ(back.Pairs().at(LearnedWords::PairKey(u"the", u"Program")).count, 1u);
    EXPECT_EQ(back.ToText(), learned.ToText());

    const LearnedWords read =
        LearnedWords::FromText("3\tgood\n"
                               "x\tbad\n"
                               "0\tzero\n"
                               "\tnocount\n"
                               "12345678\ttoolong\n"
                               "4\ttwo words\n"
                               "5\tdigit1\n"
                               "6\t\xFF\xFE\n"
                               "7\tGood\r\n" // the same word: the larger count
                               "2\ta\tb\tc\n"
                               "9\tcut"); // no line end: cut short
    EXPECT_EQ(read.Words().size(), 1u);
    EXPECT_EQ(read.Words().at(u"good").count, 7u);
    EXPECT_TRUE(read.Pairs().empty());
}

TEST(LearnedWordsTest, AHugeFileIsReadUpToItsCapAndTheWordsToTheirLimit) {
    std::string text;
    for (std::size_t i = 0; text.size() < 3 * kLearnedFileBytes; ++i) {
        std::string word = "w";
        for (std::size_t n = i; n > 0; n /= 26)
            word += static_cast<char>('a' + n % 26);
        text += "1\t" + word + "\n";
    }
    const auto start = std::chrono::steady_clock::now();
    LearnedWords learned = LearnedWords::FromText(text);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(learned.Words().size(), kMostLearnedWords);
    EXPECT_LE(learned.ToText().size(), kLearnedFileBytes);

    // At the limit a new word takes the place of the least used.
    learned.Learn(u"wb", 0); // counted twice now
    learned.Learn(u"fresh", 0);
    EXPECT_EQ(learned.Words().size(), kMostLearnedWords);
    EXPECT_TRUE(learned.Words().contains(u"fresh"));
    EXPECT_TRUE(learned.Words().contains(u"wb"));
    EXPECT_FALSE(learned.Words().contains(u"w")); // the first read, used once
}

// --- suggestions ------------------------------------------------------------------------------

class SuggesterTest : public ::testing::Test {
protected:
    SuggesterTest() {
        suggester.SetWordList(WordList::FromText("the\nquite\nquestion\nquick\nquiet\nquote\n"
                                                 "program\nprogress\nq\n"));
    }
    void Learn(std::u16string_view text) {
        WordTracker tracker;
        for (char16_t ch : text) {
            if (auto ended = tracker.OnChar(ch))
                suggester.Learn(*ended);
        }
    }
    Suggester suggester;
};

TEST_F(SuggesterTest, OffersTheMostFrequentWordsInTheTypedCase) {
    const auto suggestions = suggester.Suggest(u"Qu", u"", {});
    EXPECT_EQ(Shown(suggestions), (std::vector<std::u16string>{u"Quite", u"Question", u"Quick"}));
    EXPECT_EQ(suggestions[0].typing, u"ite ");
    EXPECT_TRUE(suggestions[0].macroKey.empty());
    EXPECT_EQ(Shown(suggester.Suggest(u"QUI", u"", {})),
              (std::vector<std::u16string>{u"QUITE", u"QUICK", u"QUIET"}));
    EXPECT_TRUE(suggester.Suggest(u"quote", u"", {}).empty()); // typed whole
    EXPECT_TRUE(suggester.Suggest(u"", u"", {}).empty());
    EXPECT_EQ(Shown(suggester.Suggest(u"q", u"", {})).size(), 3u);
}

TEST_F(SuggesterTest, WordsTheUserTypesRiseAndWordsNotListedAreLearned) {
    for (int i = 0; i < 30; ++i)
        Learn(u"quixotic ");
    Learn(u"quick quick quick quick quick ");
    EXPECT_EQ(Shown(suggester.Suggest(u"qu", u"", {})),
              (std::vector<std::u16string>{u"quixotic", u"quite", u"quick"}));
    suggester.ForgetLearned();
    EXPECT_EQ(Shown(suggester.Suggest(u"qu", u"", {})),
              (std::vector<std::u16string>{u"quite", u"question", u"quick"}));
}

TEST_F(SuggesterTest, TheWordsThatFollowedThePreviousWordAreOfferedAsSpelled) {
    Learn(u"the Program and the Program and the progress ");
    EXPECT_EQ(Shown(suggester.Suggest(u"", u"The", {})),
              (std::vector<std::u16string>{u"Program", u"progress"}));
    // With letters typed they come first, in the typed case.
    EXPECT_EQ(Shown(suggester.Suggest(u"pro", u"the", {}))[0], u"program");
    EXPECT_EQ(Shown(suggester.Suggest(u"pro", u"", {}))[0], u"program");
    EXPECT_EQ(Shown(suggester.Suggest(u"prog", u"the", {})),
              (std::vector<std::u16string>{u"program", u"progress"}));
}

TEST_F(SuggesterTest, MacrosAreMergedByTheirScore) {
    const MacroCandidate macros[] = {{u"qa", u"quality assurance"}};
    auto suggestions = suggester.Suggest(u"q", u"", macros);
    ASSERT_EQ(suggestions.size(), 3u);
    EXPECT_EQ(suggestions[1].macroKey, u"qa"); // between the list's first and second word
    EXPECT_EQ(suggestions[1].shown, u"quality assurance");
    Learn(u"question question question question question ");
    suggestions = suggester.Suggest(u"q", u"", macros);
    EXPECT_EQ(Shown(suggestions),
              (std::vector<std::u16string>{u"quite", u"question", u"quality assurance"}));
}

// --- the macro store's side -------------------------------------------------------------------

class RecordingWords : public TypedWordPort {
public:
    void OnTypedWordChanged() override { ++changes; }
    void OnWordEnded(const EndedWord& word) override { ended.push_back(word.word); }
    int changes = 0;
    std::vector<std::u16string> ended;
};

class NullApplication : public MacroStorePort {
public:
    void OnMacroMatchChanged() override {}
    void OpenMacroScribe(std::uint8_t, const std::u16string&) override {}
};

HookEvent Event(std::uint32_t message, std::uint32_t wParam) {
    HookEvent event;
    event.window = 0x1234;
    event.message = message;
    event.wParam = wParam;
    return event;
}

class TypedWordStoreTest : public ::testing::Test {
protected:
    TypedWordStoreTest() {
        store.ReplaceMacros({{u"Quo", u"quod erat"}, {u"qa", u"quality"}, {u"sig", u"Signed"}});
        store.SetOutput(&output, &target);
        store.SetTypedWordPort(&words);
    }
    void Type(std::u16string_view text) {
        for (char16_t ch : text)
            store.OnHookEvent(Event(hookmsg::kChar, ch));
    }
    NullApplication application;
    MacroStore store{application};
    RecordingWords words;
    testing::FakeKeyboardTarget target;
    OutputState state;
    KeystrokeOutput output{target, target, state};
};

TEST_F(TypedWordStoreTest, TheWordFollowsTheMacroMatchersResets) {
    Type(u"the qu");
    EXPECT_EQ(store.TypedWord(), u"qu");
    EXPECT_EQ(store.PreviousWord(), u"the");
    EXPECT_EQ(words.ended, (std::vector<std::u16string>{u"the"}));
    EXPECT_GT(words.changes, 0);
    for (const HookEvent& reset : {Event(hookmsg::kSetFocus, 0), Event(hookmsg::kKeyDown, 0x25)}) {
        Type(u"the qu");
        store.OnHookEvent(reset);
        EXPECT_EQ(store.TypedWord(), u"");
        EXPECT_EQ(store.PreviousWord(), u"");
    }
    Type(u"partial");
    store.ResetMatch(); // a click elsewhere: the word is not learned
    Type(u" ");
    EXPECT_EQ(std::count(words.ended.begin(), words.ended.end(), u"partial"), 0);
}

TEST_F(TypedWordStoreTest, MacrosAreFoundByTheBeginningOfTheirKeys) {
    Type(u"q");
    const auto found = store.MacrosBeginningWithTypedKey(5);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].key, u"qa");
    EXPECT_EQ(found[1].key, u"Quo");
    EXPECT_EQ(store.MacrosBeginningWithTypedKey(1).size(), 1u);
    Type(u"U");
    EXPECT_EQ(store.MacrosBeginningWithTypedKey(5).at(0).content, u"quod erat");
    Type(u" ");
    EXPECT_TRUE(store.MacrosBeginningWithTypedKey(5).empty());
}

TEST_F(TypedWordStoreTest, ATapOnAMacroRecallsItAndItsEchoIsNotLearned) {
    target.text = u"qu";
    Type(u"qu");
    EXPECT_FALSE(store.RecallSuggestedMacro(u"qa")); // no longer begins with what is typed
    ASSERT_TRUE(store.RecallSuggestedMacro(u"Quo"));
    EXPECT_EQ(target.text, u"quod erat");
    Type(u"\b\bquod erat");
    EXPECT_FALSE(store.IsSending());
    EXPECT_TRUE(words.ended.empty());
    EXPECT_EQ(store.TypedWord(), u"");
}

} // namespace
} // namespace gw
