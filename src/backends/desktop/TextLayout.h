// TextLayout.h — label text as drawn: <b> markup split into runs, and lines broken to a width.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct TextRun {
    std::string text;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

struct TextLine {
    std::vector<TextRun> runs; // Adjacent runs differ in weight.
    int width = 0;
};

// Width in pixels of `text` in the regular or bold face.
using TextMeasure = std::function<int(std::string_view text, bool bold)>;

// Splits `<b>...</b>` markup (nestable, either case) into runs; `bold` is the label's own weight, so
// markup inside a bold label stays bold. Any other '<' is text. An unmatched "</b>" is dropped.
std::vector<TextRun> ParseMarkup(std::string_view text, bool bold);

// Lines at each '\n'; with `wrapWidth` > 0 also between words so that no line is wider than the width,
// after a '/' or '?' inside a word (links wrap at their parts), and inside a word only when the
// word alone is wider. Spaces at a wrapped line's ends are dropped;
// spaces the text starts a paragraph with are kept. Empty text gives no lines.
std::vector<TextLine> BreakLines(const std::vector<TextRun>& runs, int wrapWidth, const TextMeasure& measure);

} // namespace desktop
