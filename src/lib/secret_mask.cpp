#include "lib/secret_mask.h"

#include <cctype>
#include <cstring>

namespace tarvex {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool lineEnd(char c) { return c == '\r' || c == '\n'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string lowered(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = lower(c);
    return out;
}

bool abbreviates(const std::string& name, const char* word, size_t least) {
    return name.size() >= least && name.size() <= std::strlen(word) && name.compare(0, name.size(), word, name.size()) == 0;
}

// gbak and isql take "-pa" (not "-p", their page size) up to "-password", and
// "-u" up to "-user"; other tools spell the user "-user_name" or "-username".
bool secretSwitch(const std::string& name) {
    return abbreviates(name, "password", 2) || abbreviates(name, "user", 1) || name == "user_name" ||
           name == "username";
}

// The value from `at`: a quoted one to its closing quote, else up to a blank.
size_t valueEnd(const std::string& text, size_t at) {
    if (text[at] == '"') {
        const size_t close = text.find('"', at + 1);
        const size_t line = text.find_first_of("\r\n", at);
        return close == std::string::npos || close > line ? (line == std::string::npos ? text.size() : line) : close + 1;
    }
    while (at < text.size() && !blank(text[at]) && !lineEnd(text[at])) ++at;
    return at;
}

std::string maskSwitches(const std::string& text) {
    const std::string low = lowered(text);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const bool starts = text[i] == '-' && (i == 0 || blank(text[i - 1]) || lineEnd(text[i - 1]) ||
                                               text[i - 1] == '"' || text[i - 1] == '(');
        if (!starts) {
            out += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && (std::isalpha(static_cast<unsigned char>(low[end])) || low[end] == '_')) ++end;
        if (!secretSwitch(low.substr(i + 1, end - i - 1)) ||
            (end < text.size() && !blank(text[end]) && !lineEnd(text[end]) && text[end] != '=' && text[end] != ':')) {
            out += text.substr(i, end - i);
            i = end;
            continue;
        }
        size_t value = end;
        if (value < text.size() && (text[value] == '=' || text[value] == ':')) ++value;
        else
            while (value < text.size() && blank(text[value])) ++value;
        // A switch with no value of its own (the next is another switch) hides nothing.
        if (value >= text.size() || lineEnd(text[value]) || text[value] == '-') {
            out += text.substr(i, value - i);
            i = value;
            continue;
        }
        out += text.substr(i, value - i) + kMasked;
        i = valueEnd(text, value);
    }
    return out;
}

// "set ISC_PASSWORD=x", "SET "ISC_USER=x"": the value runs to the line's end,
// a closing quote or the next command of the line.
std::string maskVariables(const std::string& text) {
    std::string out = text;
    for (const char* name : {"isc_password", "isc_user"}) {
        const std::string low = lowered(out);
        std::string next;
        size_t from = 0;
        for (size_t at = low.find(name); at != std::string::npos; at = low.find(name, at + 1)) {
            size_t eq = at + std::strlen(name);
            while (eq < low.size() && blank(low[eq])) ++eq;
            if (eq >= low.size() || low[eq] != '=') continue;
            size_t value = eq + 1;
            while (value < out.size() && blank(out[value])) ++value;
            size_t end = out.find_first_of("\r\n&|\"", value);
            if (end == std::string::npos) end = out.size();
            while (end > value && blank(out[end - 1])) --end;
            if (end == value) continue;
            next += out.substr(from, value - from) + kMasked;
            from = end;
        }
        out = next + out.substr(from);
    }
    return out;
}

// "ftp://user:password@host" keeps its scheme and host.
std::string maskAddresses(const std::string& text) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
        const size_t user = at + 3;
        const size_t stop = text.find_first_of("/@ \t\r\n\"'<>", user);
        if (stop == std::string::npos || text[stop] != '@' || text.find(':', user) >= stop || user < from) continue;
        out += text.substr(from, user - from) + kMasked;
        from = stop;
    }
    return out + text.substr(from);
}

}  // namespace

std::string maskSecrets(const std::string& text) { return maskAddresses(maskVariables(maskSwitches(text))); }

}  // namespace tarvex
