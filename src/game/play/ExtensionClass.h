// ExtensionClass.h — text helpers of the play screen: the scrambled letter row and invariant casing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Letters are single bytes: the word list holds lower-case a to z only. Casing changes ASCII letters
// and leaves every other byte as it is, whatever the locale.
class ExtensionClass {
public:
    // The letters of the first entry (surrounding white space removed) in an order that spells none of
    // the entries as stored. Every attempt of one call draws from one generator made from the seed
    // source. When no order avoids every entry (a one-letter word, one letter repeated, or every order
    // an answer), the letters come back as stored and one line is logged. An empty list gives "".
    static std::string Shuffle(const std::vector<std::string>& strs);

    static std::string ToUpperInvariant(std::string_view text);
    static std::string ToLowerInvariant(std::string_view text);
    static char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
    static char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
};
