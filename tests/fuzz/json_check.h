// A strict check of whole JSON texts (RFC 8259 grammar, any nesting), independent of the
// program's own flat reader: the state the settings page is sent must be valid JSON.
#pragma once

#include <string_view>

namespace bw::fuzz {

// Walks the text once from left to right with a single cursor, building nothing. Value picks a
// rule by the next character and calls itself for what objects and arrays hold; each rule moves
// the cursor past what it accepts. After a failure the cursor is left where it stopped, so callers
// give up at the first false. Only a view is held, so the text must outlive the check.
class JsonCheck {
public:
    // True when text is exactly one JSON value, blanks around it allowed.
    static bool Valid(std::u16string_view text) {
        JsonCheck c{text};
        c.Blank();
        if (!c.Value(0)) return false;
        c.Blank();
        return c.pos_ == text.size();
    }

private:
    explicit JsonCheck(std::u16string_view t) : t_(t) {}

    bool More() const { return pos_ < t_.size(); }
    // Zero at the end matches no character the rules look for, so they can peek without a bounds
    // check.
    char16_t Peek() const { return More() ? t_[pos_] : 0; }
    bool Eat(char16_t c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    void Blank() {
        while (More() && (Peek() == u' ' || Peek() == u'\t' || Peek() == u'\n' || Peek() == u'\r')) ++pos_;
    }
    bool Word(std::u16string_view w) {
        // Near the end substr gives a shorter piece, so a cut-off "tru" simply compares unequal.
        if (t_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    bool Digits() {
        const size_t start = pos_;
        while (Peek() >= u'0' && Peek() <= u'9') ++pos_;
        return pos_ > start;
    }
    bool Number() {
        Eat(u'-');
        // A leading zero stands alone: in "01" the number ends after the 0, and the 1 left over
        // makes the text invalid.
        if (!Eat(u'0') && !Digits()) return false;
        if (Eat(u'.') && !Digits()) return false;
        if (Eat(u'e') || Eat(u'E')) {
            if (!Eat(u'+')) Eat(u'-');
            if (!Digits()) return false;
        }
        return true;
    }
    bool String() {
        if (!Eat(u'"')) return false;
        while (More()) {
            const char16_t c = t_[pos_++];
            if (c == u'"') return true;
            if (c < 0x20) return false;
            if (c != u'\\') continue;
            const char16_t e = Peek();
            // After a backslash that ends the text this steps one past the end; the zero just
            // peeked is no known escape, so false is returned before the cursor is used again.
            ++pos_;
            if (e == u'u') {
                for (int k = 0; k < 4; ++k) {
                    const char16_t h = Peek();
                    const bool hex = (h >= u'0' && h <= u'9') || (h >= u'a' && h <= u'f') ||
                                     (h >= u'A' && h <= u'F');
                    if (!hex) return false;
                    ++pos_;
                }
            } else if (std::u16string_view(u"\"\\/bfnrt").find(e) == std::u16string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool Value(int depth) {
        // Bounds the recursion. The outermost value has depth 0, so 65 arrays inside one another
        // pass and a 66th is refused.
        if (depth > 64) return false;
        switch (Peek()) {
            case u'{': {
                ++pos_;
                Blank();
                if (Eat(u'}')) return true;
                do {
                    Blank();
                    if (!String()) return false;
                    Blank();
                    if (!Eat(u':')) return false;
                    Blank();
                    // A comma must be followed by another member: {"a":1,} fails because String
                    // finds no quote.
                    if (!Value(depth + 1)) return false;
                    Blank();
                } while (Eat(u','));
                return Eat(u'}');
            }
            case u'[': {
                ++pos_;
                Blank();
                if (Eat(u']')) return true;
                do {
                    Blank();
                    if (!Value(depth + 1)) return false;
                    Blank();
                } while (Eat(u','));
                return Eat(u']');
            }
            case u'"': return String();
            case u't': return Word(u"true");
            case u'f': return Word(u"false");
            case u'n': return Word(u"null");
            // Everything else lands here, the end of the text too, and fails unless a digit or a
            // minus sign starts it.
            default: return Number();
        }
    }

    std::u16string_view t_;
    size_t pos_ = 0;
};

}  // namespace bw::fuzz
