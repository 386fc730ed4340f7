// Lists the functions of C++ sources whose body has more lines than allowed, and fails when
// there is one. A body is counted from the line of its opening brace to the line of its
// closing one; lambdas and local classes are part of the function they stand in.
//
// usage: function_length <most lines> <source>...
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

// The source with comments and the contents of string and character literals blanked out
// (line breaks kept), so that only the code's own braces are left.
std::string codeOnly(const std::string& in) {
    std::string out = in;
    size_t i = 0;
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    while (i < in.size()) {
        if (in.compare(i, 2, "//") == 0) {
            const size_t end = in.find('\n', i);
            blank(i, end == std::string::npos ? in.size() : end);
            i = end == std::string::npos ? in.size() : end;
        } else if (in.compare(i, 2, "/*") == 0) {
            const size_t end = in.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? in.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (in[i] == 'R' && in.compare(i + 1, 1, "\"") == 0) {
            // A raw string: R"delimiter( ... )delimiter"
            const size_t open = in.find('(', i + 2);
            const std::string close = ")" + in.substr(i + 2, open - i - 2) + "\"";
            const size_t end = in.find(close, open);
            const size_t stop = end == std::string::npos ? in.size() : end + close.size();
            blank(i + 1, stop);
            i = stop;
        } else if (in[i] == '"' || (in[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(in[i - 1]))))) {
            // A literal; a quote between digits is a digit separator (1'000).
            const char quote = in[i];
            size_t k = i + 1;
            while (k < in.size() && in[k] != quote && in[k] != '\n') k += in[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Whether the code before an opening brace (back to the last ';', '{' or '}') heads a function:
// a parameter list, maybe with qualifiers or a constructor's initializers after it, and no
// statement keyword that takes a parenthesised condition.
bool headsFunction(const std::string& head) {
    static const std::regex statement(R"(^\s*(if|for|while|switch|catch|else\s+if|do)\b)");
    static const std::regex function(R"(\)\s*((const|noexcept|override|final|mutable|volatile|&|&&)\s*)*(->[^;{}]*)?$)");
    static const std::regex initializers(R"(\)\s*:\s*[\s\S]*\)$)");
    static const std::regex lambda(R"(\[[^\]]*\]\s*(\([^)]*\))?\s*(mutable\s*)?(->[^{]*)?$)");
    static const std::regex other(R"((^|[^\w])(class|struct|union|enum|namespace)\b)");
    if (std::regex_search(head, statement) || std::regex_search(head, lambda)) return false;
    if (std::regex_search(head, other) && !std::regex_search(head, function)) return false;
    return std::regex_search(head, function) || std::regex_search(head, initializers);
}

struct Long {
    size_t line = 0, lines = 0;
    std::string name;
};

std::vector<Long> longFunctions(const std::string& path, size_t most) {
    std::ifstream f(path, std::ios::binary);
    const std::string code = codeOnly(std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()));
    std::vector<Long> found;
    size_t line = 1, depth = 0, headStart = 0;
    size_t functionDepth = 0, functionLine = 0;  // functionDepth 0: outside any function
    std::string functionName;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '\n') ++line;
        if (c == ';' || c == '}' || c == '{') {
            if (c == '{') {
                ++depth;
                if (functionDepth == 0) {
                    const std::string head = code.substr(headStart, i - headStart);
                    if (headsFunction(head)) {
                        functionDepth = depth;
                        functionLine = line;
                        const size_t paren = head.find('(');
                        std::string name = head.substr(0, paren);
                        name = name.substr(name.find_first_not_of(" \t\n"));
                        functionName = std::regex_replace(name, std::regex(R"(\s+)"), " ");
                    }
                }
            } else if (c == '}') {
                if (functionDepth != 0 && depth == functionDepth) {
                    const size_t lines = line - functionLine + 1;
                    if (lines > most) found.push_back({functionLine, lines, functionName});
                    functionDepth = 0;
                }
                if (depth > 0) --depth;
            }
            headStart = i + 1;
        }
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: function_length <most lines> <source>...\n");
        return 2;
    }
    const size_t most = std::strtoul(argv[1], nullptr, 10);
    int longOnes = 0;
    for (int a = 2; a < argc; ++a)
        for (const Long& l : longFunctions(argv[a], most)) {
            std::printf("%s:%zu: %s: %zu lines (at most %zu)\n", argv[a], l.line, l.name.c_str(), l.lines, most);
            ++longOnes;
        }
    return longOnes == 0 ? 0 : 1;
}
