// TextLayout.cpp — markup runs and greedy line breaking for labels.
#include "backends/desktop/TextLayout.h"

#include <cctype>

namespace desktop {

namespace {
    // Turns label markup into runs of one weight and breaks them greedily into lines. ParseMarkup
    // makes the runs; BreakLines cuts them into words, spaces and newlines and feeds these in
    // order to a Breaker, which fills the last line until a word no longer fits. Widths come from
    // the caller's measure function, in whatever units it uses. Finish moves the lines out, so a
    // Breaker serves for one text.
    bool StartsWithTag(std::string_view text, std::size_t at, std::string_view tag)
    {
        if (text.size() - at < tag.size())
            return false;
        // Only the text is lowered, so `tag` must be given in lower case; "<B>" then matches
        // "<b>".
        for (std::size_t i = 0; i < tag.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[at + i])) != tag[i])
                return false;
        return true;
    }

    // Keeps two rules for run lists: no empty runs, and no two neighbours of the same weight. Text
    // of one weight is thus measured and drawn in one piece.
    void Append(std::vector<TextRun>& runs, std::string_view text, bool bold)
    {
        if (text.empty())
            return;
        if (!runs.empty() && runs.back().bold == bold)
            runs.back().text += text;
        else
            runs.push_back({ std::string(text), bold });
    }

    // A word, a stretch of spaces or a line break, possibly made of runs of both weights.
    struct Atom {
        enum class Kind { Word, Space, Newline } kind;
        std::vector<TextRun> parts;
    };

    bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Whether a line may end after `at` inside a word: after a '/' or '?', so that a link wraps at
    // its path and query ("…example/apps/" then "letterloom") rather than mid-name. Not between the
    // slashes of "//", and not in a figure such as "1/2".
    bool BreaksAfter(const std::string& text, std::size_t at)
    {
        if (at + 1 >= text.size())
            return false;
        char c = text[at], next = text[at + 1];
        if (c == '?')
            return true;
        if (c != '/' || next == '/')
            return false;
        // "1/2" stays whole, while "a/2" may break after the slash.
        return !(at > 0 && IsDigit(text[at - 1]) && IsDigit(next));
    }

    // The runs are joined first, with a weight kept per byte, so that a word whose weight changes
    // midway stays one atom with two parts. "a/b c" gives "a/", "b", " ", "c".
    std::vector<Atom> Atoms(const std::vector<TextRun>& runs)
    {
        std::string text;
        std::vector<bool> bold;
        for (const auto& run : runs) {
            text += run.text;
            bold.insert(bold.end(), run.text.size(), run.bold);
        }
        std::vector<Atom> atoms;
        bool breakBefore = false; // The previous character allows a line to end after it.
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            Atom::Kind kind = c == '\n'                ? Atom::Kind::Newline
                : (c == ' ' || c == '\t' || c == '\r') ? Atom::Kind::Space
                                                       : Atom::Kind::Word;
            // Dropped, so "\r\n" counts as one line break.
            if (c == '\r')
                continue;
            char ch = c == '\t' ? ' ' : c;
            // Newlines are never merged, so two in a row leave a blank line between them.
            if (kind == Atom::Kind::Newline || atoms.empty() || atoms.back().kind != kind
                || (kind == Atom::Kind::Word && breakBefore))
                atoms.push_back({ kind, {} });
            if (kind != Atom::Kind::Newline)
                Append(atoms.back().parts, std::string_view(&ch, 1), bold[i]);
            breakBefore = kind == Atom::Kind::Word && BreaksAfter(text, i);
        }
        return atoms;
    }

    int Width(const std::vector<TextRun>& parts, const TextMeasure& measure)
    {
        int w = 0;
        for (const auto& p : parts)
            w += measure(p.text, p.bold);
        return w;
    }

    // Length of a UTF-8 sequence by its first byte, for example 3 for 0xE2. A stray or invalid
    // byte counts as 1, so the caller's loop still moves on.
    std::size_t CodepointLength(unsigned char lead)
    {
        if (lead < 0x80)
            return 1;
        if ((lead >> 5) == 0x6)
            return 2;
        if ((lead >> 4) == 0xE)
            return 3;
        if ((lead >> 3) == 0x1E)
            return 4;
        return 1;
    }

    struct Glyph {
        std::string text;
        bool bold;
    };

    std::vector<Glyph> Codepoints(const std::vector<TextRun>& parts)
    {
        std::vector<Glyph> out;
        for (const auto& p : parts)
            for (std::size_t i = 0; i < p.text.size();) {
                // A sequence cut short by the end of its run is taken as far as it goes.
                std::size_t n
                    = std::min(CodepointLength(static_cast<unsigned char>(p.text[i])), p.text.size() - i);
                out.push_back({ p.text.substr(i, n), p.bold });
                i += n;
            }
        return out;
    }

    // There is always at least one line, and the last is the one being filled. `lineWidth` is the
    // sum of the widths put on it. The measure function is held by reference and must outlive the
    // breaker.
    class Breaker {
    public:
        Breaker(int wrapWidth, const TextMeasure& measure)
            : wrap(wrapWidth)
            , measure(measure)
        {
            lines.emplace_back();
        }

        void Newline()
        {
            lines.emplace_back();
            lineWidth = 0;
            wrapped = false;
            // Spaces before a newline are dropped; clearing `wrapped` lets spaces after it stay as
            // an indent.
            pendingSpace.clear();
        }

        // Spaces wait until the next word is placed, so those at a wrap or at the end of the text
        // never reach a line.
        void Space(const std::vector<TextRun>& parts)
        {
            for (const auto& p : parts)
                Append(pendingSpace, p.text, p.bold);
        }

        // With wrap 100, a line at 60 and a space of 5, a word of 30 joins it (95), while one of
        // 40 would make 105 and moves to a new line without the space.
        void Word(const std::vector<TextRun>& parts)
        {
            int w = Width(parts, measure);
            bool empty = Current().runs.empty();
            std::vector<TextRun> space = (empty && wrapped) ? std::vector<TextRun> {} : pendingSpace;
            pendingSpace.clear();
            int spaceWidth = Width(space, measure);
            if (wrap <= 0 || lineWidth + spaceWidth + w <= wrap) {
                Put(space, spaceWidth);
                Put(parts, w);
                return;
            }
            // On an empty line only the indent can be given up: the word is tried again on the
            // same line without it.
            if (!empty || !space.empty()) {
                // Move to a fresh line, dropping the spaces at the break.
                if (!empty)
                    Wrap();
                if (w <= wrap) {
                    Put(parts, w);
                    return;
                }
            }
            // Wider than a whole line, and by now the current line is empty.
            SplitWord(parts);
        }

        std::vector<TextLine> Finish()
        {
            // Measure each line again as it will be drawn: whole runs keep their kerning.
            for (auto& line : lines)
                line.width = Width(line.runs, measure);
            return std::move(lines);
        }

    private:
        TextLine& Current() { return lines.back(); }

        void Put(const std::vector<TextRun>& parts, int w)
        {
            for (const auto& p : parts)
                Append(Current().runs, p.text, p.bold);
            lineWidth += w;
        }

        void Wrap()
        {
            lines.emplace_back();
            lineWidth = 0;
            wrapped = true;
        }

        // A word wider than the whole width: as many characters per line as fit (at least one).
        void SplitWord(const std::vector<TextRun>& parts)
        {
            // With wrap 50 and characters 12 wide, ten characters split into 4, 4 and 2, as a
            // fifth would reach 60. Each trial is measured whole, so kerning counts.
            std::vector<Glyph> glyphs = Codepoints(parts);
            std::size_t i = 0;
            while (i < glyphs.size()) {
                std::vector<TextRun> piece;
                int pieceWidth = 0;
                std::size_t j = i;
                while (j < glyphs.size()) {
                    std::vector<TextRun> trial = piece;
                    Append(trial, glyphs[j].text, glyphs[j].bold);
                    int tw = Width(trial, measure);
                    // j > i lets the first character through even if it is wider than the line;
                    // without it the loop would never advance.
                    if (lineWidth + tw > wrap && j > i)
                        break;
                    piece = std::move(trial);
                    pieceWidth = tw;
                    ++j;
                }
                if (!Current().runs.empty() && lineWidth + pieceWidth > wrap) {
                    Wrap();
                    continue;
                }
                Put(piece, pieceWidth);
                i = j;
                // No wrap after the last piece, so the next word can follow it on the same line.
                if (i < glyphs.size())
                    Wrap();
            }
        }

        int wrap;
        const TextMeasure& measure;
        std::vector<TextLine> lines;
        std::vector<TextRun> pendingSpace;
        int lineWidth = 0;
        bool wrapped = false; // The current line began at a wrap, not at a paragraph start.
    };
}

// "a <b>b</b>" gives "a " regular and "b" bold. Any other '<' stays as text, and with `bold` set
// the tags are removed but change nothing.
std::vector<TextRun> ParseMarkup(std::string_view text, bool bold)
{
    std::vector<TextRun> runs;
    int depth = 0;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            int change = StartsWithTag(text, i, "<b>") ? 1 : StartsWithTag(text, i, "</b>") ? -1 : 0;
            if (change != 0) {
                Append(runs, text.substr(start, i - start), bold || depth > 0);
                if (change > 0)
                    ++depth;
                else if (depth > 0)
                    --depth;
                i += change > 0 ? 3 : 4;
                start = i;
                continue;
            }
        }
        ++i;
    }
    // An unclosed "<b>" holds to the end of the text.
    Append(runs, text.substr(start), bold || depth > 0);
    return runs;
}

std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, int wrapWidth, const TextMeasure& measure)
{
    bool any = false;
    for (const auto& r : runs)
        any = any || !r.text.empty();
    // Nothing but tags gives no lines at all, whereas a lone newline gives two lines without runs.
    if (!any)
        return {};
    Breaker breaker(wrapWidth, measure);
    for (const auto& atom : Atoms(runs)) {
        switch (atom.kind) {
        case Atom::Kind::Newline:
            breaker.Newline();
            break;
        case Atom::Kind::Space:
            breaker.Space(atom.parts);
            break;
        case Atom::Kind::Word:
            breaker.Word(atom.parts);
            break;
        }
    }
    return breaker.Finish();
}

} // namespace desktop
