/*
 * Parses JSON in two steps: a pass over the raw text that follows strings, comments and brackets
 * to enforce the depth and member limits, then the library's event parser, which builds the tree
 * through DomReader. The first pass does not judge syntax; malformed text that stays within the
 * limits is left for the parser to reject. Both report positions as lines and columns counted in
 * bytes, and the caller's value is replaced only on success.
 */
#include "engine/core/BoundedJson.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/Printable.h"
#include "engine/core/RegularFile.h"

namespace gm {
namespace {

using Json = nlohmann::ordered_json;

std::string At(std::size_t line, std::size_t column, std::string_view message) {
    return fmt::format("line {}, column {}: {}", line, column, message);
}

// One pass over the text before the parser sees it: the parser builds every level it meets, and an
// object's members are found by a scan of the ones before, so depth and member counts are checked
// here first.
bool CheckShape(std::string_view text, const JsonLimits& limits, std::string& error) {
    struct Level {
        bool object;
        std::size_t members;
    };
    std::vector<Level> levels;
    std::size_t line = 1, column = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it are not counted.
            if (c == '\\') {
                ++i;
                ++column;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '/':
            // Stops just before the newline, so the top of the loop still sees it and counts the
            // line.
            if (limits.comments && i + 1 < text.size() && text[i + 1] == '/') {
                while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
            } else if (limits.comments && i + 1 < text.size() && text[i + 1] == '*') {
                for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                    if (text[i] == '\n') ++line, column = 0;
                ++i;
            }
            break;
        case '{':
        case '[':
            // Members are counted by commas, and n commas separate n + 1 members, hence the start
            // at 1. With a limit of 3, the third comma raises the count to 4 and fails.
            levels.push_back({c == '{', 1});
            // The new level is already on the stack, so a limit of 2 accepts [[]] and refuses a
            // third bracket.
            if (static_cast<int>(levels.size()) > limits.maxDepth) {
                error = At(line, column, fmt::format("nested deeper than {} levels", limits.maxDepth));
                return false;
            }
            break;
        case '}':
        case ']':
            // A stray or mismatched closing bracket is passed over here; the parser reports it.
            if (!levels.empty()) levels.pop_back();
            break;
        case ',':
            // Lists have no limit on their length, only objects do.
            if (!levels.empty() && levels.back().object && ++levels.back().members > limits.maxMembers) {
                error = At(line, column, fmt::format("an object with more than {} members", limits.maxMembers));
                return false;
            }
            break;
        default: break;
        }
    }
    return true;
}

// Where the parser stopped, from the byte it had read up to.
std::pair<std::size_t, std::size_t> LineColumn(std::string_view text, std::size_t bytes) {
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
        if (text[i] == '\n') ++line, column = 0;
        else ++column;
    }
    return {line, column};
}

// The library's tree builder, with its error turned into "line L, column C: what".
class DomReader : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false turns the library's exceptions off, so a failure shows in the return value and
    // is_errored().
    DomReader(Json& root, std::string_view text) : json_sax_dom_parser(root, false), text_(text) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        std::string_view what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        if (auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
        // Cuts the library's own position as well, leaving "syntax error ...", since At puts the
        // line and column in front again.
        if (auto column = what.find(", column "); column != std::string_view::npos)
            if (auto colon = what.find(": ", column); colon != std::string_view::npos) what.remove_prefix(colon + 2);
        auto [line, column] = LineColumn(text_, position);
        message = At(line, column, what);
        // The base must still be told: it sets the flag behind is_errored() and returns false,
        // which stops the parse.
        return json_sax_dom_parser::parse_error(position, std::string(), ex);
    }

    std::string message;

private:
    std::string_view text_;
};

} // namespace

bool ParseBoundedJson(std::string_view text, const JsonLimits& limits, Json& out, std::string& error) {
    // Tested first, so the passes below run over a bounded text.
    if (text.size() > limits.maxBytes) {
        error = fmt::format("larger than {} bytes", limits.maxBytes);
        return false;
    }
    if (!CheckShape(text, limits, error)) return false;
    Json root;
    DomReader reader(root, text);
    // The true makes the parser refuse anything but white space, or comments where allowed, after
    // the document.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json, true,
                                    limits.comments);
    if (!ok || reader.is_errored()) {
        // The library's message can quote pieces of the document, so it goes through Printable
        // before it is shown.
        error = Printable(reader.message.empty() ? std::string("not valid JSON") : reader.message);
        return false;
    }
    out = std::move(root);
    return true;
}

bool ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error) {
    std::string reason;
    if (RegularFile::Read(path, maxBytes, text, reason)) return true;
    // A size message already reads as a full sentence part and matches the one from
    // ParseBoundedJson; other reasons need the prefix.
    error = reason.starts_with("larger than") ? reason : "cannot be read: " + reason;
    return false;
}

} // namespace gm
