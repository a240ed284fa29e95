#include "diag/json.h"

namespace bw {

namespace {

bool IsJsonSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// A plain cursor over the text; no recursion anywhere, so deep or long input costs only
// one pass and never the stack.
struct Reader {
    std::u16string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    char16_t Peek() const { return text[pos]; }
    void SkipSpace() {
        while (!AtEnd() && IsJsonSpace(Peek())) ++pos;
    }

    // pos is on the opening quote.
    bool ReadString(std::u16string& out) {
        ++pos;
        while (!AtEnd()) {
            char16_t c = text[pos++];
            if (c == u'"') return true;
            if (c != u'\\') {
                out.push_back(c);
                continue;
            }
            if (AtEnd()) return false;
            char16_t e = text[pos++];
            switch (e) {
                case u'b': out.push_back(u'\b'); break;
                case u'f': out.push_back(u'\f'); break;
                case u'n': out.push_back(u'\n'); break;
                case u'r': out.push_back(u'\r'); break;
                case u't': out.push_back(u'\t'); break;
                case u'u': {
                    if (text.size() - pos < 4) return false;
                    unsigned unit = 0;
                    for (int k = 0; k < 4; ++k) {
                        int h = HexValue(text[pos + k]);
                        if (h < 0) return false;
                        unit = unit * 16 + static_cast<unsigned>(h);
                    }
                    pos += 4;
                    out.push_back(static_cast<char16_t>(unit));
                    break;
                }
                default: out.push_back(e); break;
            }
        }
        return false;
    }

    void ReadBare(std::u16string& out) {
        size_t start = pos;
        while (!AtEnd()) {
            char16_t c = Peek();
            if (IsJsonSpace(c) || c == u',' || c == u'}') break;
            ++pos;
        }
        out.assign(text.substr(start, pos - start));
    }
};

}  // namespace

void AppendJsonString(std::u16string& out, std::u16string_view text) {
    static const char16_t kHex[] = u"0123456789abcdef";
    out.push_back(u'"');
    for (char16_t c : text) {
        if (c == u'"' || c == u'\\') {
            out.push_back(u'\\');
            out.push_back(c);
        } else if (c < 0x20) {
            out.append(u"\\u00");
            out.push_back(kHex[(c >> 4) & 0xF]);
            out.push_back(kHex[c & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back(u'"');
}

std::u16string JsonString(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + 2);
    AppendJsonString(out, text);
    return out;
}

std::optional<JsonObject> ParseJsonObject(std::u16string_view text) {
    Reader r{text};
    if (!r.AtEnd() && r.Peek() == 0xFEFF) ++r.pos;
    r.SkipSpace();
    if (r.AtEnd() || r.Peek() != u'{') return std::nullopt;
    ++r.pos;
    JsonObject object;
    for (;;) {
        r.SkipSpace();
        if (r.AtEnd()) return std::nullopt;
        if (r.Peek() == u'}') return object;
        if (r.Peek() != u'"') return std::nullopt;
        std::u16string key;
        if (!r.ReadString(key)) return std::nullopt;
        r.SkipSpace();
        if (r.AtEnd() || r.Peek() != u':') return std::nullopt;
        ++r.pos;
        r.SkipSpace();
        std::u16string value;
        if (r.AtEnd()) {
            return std::nullopt;
        } else if (r.Peek() == u'"') {
            if (!r.ReadString(value)) return std::nullopt;
        } else if (r.Peek() == u'[' || r.Peek() == u'{') {
            return std::nullopt;
        } else {
            r.ReadBare(value);
        }
        object.insert_or_assign(std::move(key), std::move(value));
        r.SkipSpace();
        if (r.AtEnd()) return std::nullopt;
        char16_t c = r.Peek();
        ++r.pos;
        if (c == u'}') return object;
        if (c != u',') return std::nullopt;
    }
}

std::u16string_view JsonField(const JsonObject& object, std::u16string_view key) {
    auto it = object.find(std::u16string(key));
    if (it == object.end()) return {};
    return it->second;
}

}  // namespace bw
