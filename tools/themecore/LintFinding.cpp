/*
 * Turns findings into printed text and puts them in order. lintFindingLine and lintFindingsJson
 * both pass file names and messages through one escape routine, which copies well-formed UTF-8 as
 * it is and rewrites control characters, backslashes and stray bytes. Neither printer sorts, so a
 * caller who wants files grouped and errors first runs sortLintFindings before printing.
 */
#include "tools/themecore/LintFinding.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace themecore {

namespace {

// Length of the well-formed UTF-8 sequence starting at text[at], or 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are not well-formed).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The second byte's range narrows for four leads: E0 and F0 raise its floor to shut out
    // overlong forms, ED lowers its ceiling to shut out surrogates, and F4 does so to stop at
    // U+10FFFF.
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed; this test must come before
    // the reads of the later bytes.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
    return length;
}

void appendHex(std::string& out, const char* format, unsigned char c) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, c);
    out += escaped;
}

// Escapes for both forms: in JSON control characters take JSON's own form.
std::string escape(std::string_view text, bool json) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const std::size_t length = utf8SequenceLength(text, i)) {
                out.append(text.substr(i, length));
                i += length;
            } else {
                // JSON has no \x escape, so the backslash itself is doubled: a stray byte FF is
                // written \\xff, which a JSON reader turns back into \xff, the display form. Only
                // one byte is consumed, so a good sequence right after it is still recognised.
                appendHex(out, json ? "\\\\x%02x" : "\\x%02x", c);
                ++i;
            }
            continue;
        }
        if (c == '\\') {
            out += "\\\\";
        } else if (json && c == '"') {
            out += "\\\"";
        } else if (c < 0x20 || c == 0x7f) {
            appendHex(out, json ? "\\u%04x" : "\\x%02x", c);
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string escapeForDisplay(std::string_view text) {
    return escape(text, false);
}

std::string lintFindingLine(const LintFinding& finding) {
    return escapeForDisplay(finding.file) + ":" + std::to_string(finding.line) + ": " +
           (finding.error ? "error" : "warning") + ": " + escapeForDisplay(finding.message);
}

std::string lintFindingsJson(const std::vector<LintFinding>& findings) {
    std::string out = "[";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const LintFinding& f = findings[i];
        out += i ? ",\n" : "\n";
        out += "  {\"file\": \"" + escape(f.file, true) + "\", \"line\": " + std::to_string(f.line) +
               ", \"severity\": \"" + (f.error ? "error" : "warning") + "\", \"message\": \"" +
               escape(f.message, true) + "\"}";
    }
    out += findings.empty() ? "]\n" : "\n]\n";
    return out;
}

void sortLintFindings(std::vector<LintFinding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const LintFinding& a, const LintFinding& b) {
        // The error flags are swapped between the two sides, so true sorts before false: an error
        // against a warning in the same file compares false < true and comes first. The stable
        // sort keeps findings with equal keys in the order they were reported.
        return std::forward_as_tuple(a.file, b.error, a.line) <
               std::forward_as_tuple(b.file, a.error, b.line);
    });
}

}  // namespace themecore
