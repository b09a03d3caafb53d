// Spell checking word by word, as the spelling marks of a story need it: correct and misspelled
// English and German words through the installed dictionaries, and guesses for a misspelling.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_main.hpp"
#include "shell/system_spell_checker.hpp"

namespace {

shell::SystemSpellChecker& checker() {
    static shell::SystemSpellChecker instance(shell::find_dictionaries(shell::system_dictionary_folder),
                                              std::nullopt, "en");
    return instance;
}

std::vector<std::string> words(bool german) {
    static const char* const english[] = {"the",  "quick", "brown", "fox",         "jumps",   "over",
                                          "lazy", "dog",   "hosue", "typesetting", "kerning", "recieve"};
    static const char* const deutsch[] = {"der",    "schnelle", "braune", "Fuchs", "springt", "über",
                                          "Straße", "Strase",   "Grüße",  "Satz",  "Schrift", "Hauss"};
    std::vector<std::string> list;
    const std::size_t count = bench::scaled(12'000, 12);
    for (std::size_t i = 0; i < count; ++i) list.emplace_back(german ? deutsch[i % 12] : english[i % 12]);
    return list;
}

void check_words(benchmark::State& state, bool german) {
    const std::vector<std::string> list = words(german);
    const char* language = german ? "de-DE" : "en-US";
    checker().check_word("warm", language);  // the dictionary opens outside the timing
    for (auto _ : state) {
        std::size_t correct = 0;
        for (const std::string& word : list) correct += checker().check_word(word, language) ? 1 : 0;
        benchmark::DoNotOptimize(correct);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * list.size()));
}

void BM_CheckEnglishWords(benchmark::State& state) {
    check_words(state, false);
}
BENCHMARK(BM_CheckEnglishWords)->Unit(benchmark::kMillisecond);

void BM_CheckGermanWords(benchmark::State& state) {
    check_words(state, true);
}
BENCHMARK(BM_CheckGermanWords)->Unit(benchmark::kMillisecond);

void BM_GuessesForAMisspelling(benchmark::State& state) {
    checker().check_word("warm", "en");
    for (auto _ : state) benchmark::DoNotOptimize(checker().word_guesses("recieve", "en"));
}
BENCHMARK(BM_GuessesForAMisspelling)->Unit(benchmark::kMillisecond);

}  // namespace
