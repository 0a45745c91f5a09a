// The Unicode line-break conformance test run through the pair-table analysis. The test data is
// the copy in data/ of the Unicode version the class table was made from. The pair-table
// method of UAX #14 predates several rules of the current algorithm, so some cases are decided
// differently; those are listed in LineBreakSkips.txt, grouped by the rule that decides them in
// the reference, each group with its reason. A differing case that is not listed fails; a listed
// case that now agrees is reported.
//
// To rewrite the list after a change: LINEBREAK_WRITE_SKIPS=1 htmltext_linebreak_test

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "toolkit/htmltext/LineBreak.h"

namespace htmltext {
namespace {

// The file as the skip list names it, and where it is read from.
const char* kTestFileName = "tests/toolkit/htmltext/data/LineBreakTest.txt";
const char* kTestFile = LINEBREAK_TEST_DATA;

// Why the pair-table method decides the cases of a reference rule differently.
const std::string kCB =
    "CB: the table allows a break on both sides of an object (U+FFFC), the "
    "reference applies the rule before LB20 first";
const std::string kSpCm =
    "legacy SP CM: the pair table takes a mark after a space as a letter and "
    "breaks before the space; the reference breaks after it (LB18)";
const std::map<std::string, std::string> kReasons = {
    {"7.01", kSpCm},
    {"18.0", kSpCm},
    {"7.02", kCB},
    {"9.0", kCB + " (also before a combining mark, which LB9 attaches)"},
    {"11.01", kCB},
    {"11.02", kCB},
    {"12.0", kCB},
    {"12.1", kCB},
    {"13.01", kCB},
    {"13.02", kCB},
    {"14.0", kCB},
    {"19.01", kCB},
    {"19.02", kCB},
    {"8.1",
     "LB8a ZWJ: the table has no ZWJ class (ZWJ is CM), so a ZWJ at the start is a lone "
     "CM that breaks before the next character"},
    {"21.1", "LB21a HL (HY|BA) x: the table has no HL class (HL is AL)"},
    {"21.2", "LB21b SY x HL: the table has no HL class (HL is AL), and SY AL breaks"},
    {"22.0",
     "LB22 x IN: the table, as UAX #14 before Unicode 6.1, breaks before IN after most "
     "classes"},
    {"23.13",
     "LB23a EM x PO: EM is a supplementary code point; its UTF-16 units are classed SG "
     "and count as AL"},
    {"24.03",
     "LB24 (AL|HL) x (PR|PO): newer than the table, which breaks between a letter and a "
     "following prefix or postfix"},
    {"30.01",
     "LB10 and LB30: a mark at the start of a text keeps its own class CM in the table, "
     "which breaks before OP; the reference takes it as AL (AL x OP)"},
    {"30.13",
     "LB30a regional indicators pair up: RI are supplementary code points, classed per "
     "UTF-16 unit as SG and counted as AL, so they never break between themselves"},
    {"30.21",
     "LB30b EB x EM: EM is a supplementary code point, classed per UTF-16 unit as SG "
     "(AL), and ID AL breaks"},
    {"999.0",
     "LB31 break everywhere else, where the table still joins: supplementary code points "
     "(RI, EM, ...) are classed per UTF-16 unit as SG and count as AL (LB30a/30b); CL x AL and "
     "IS x NU are joined by the table without the newer CP class and numeric context (LB25, LB30); "
     "(AL|NU) x OP is joined even for East Asian wide OP (LB30); (BA|HY) x GL is joined (LB12a "
     "before Unicode 6.1); a mark after a space or at the start counts as its own CM row"},
};

struct TCase {
    int line;
    std::u16string text;
    std::vector<int> lastUnit;       // index of the last UTF-16 unit of each code point
    std::vector<bool> breaks;        // expected break after each code point but the last
    std::vector<std::string> rules;  // the reference's rule at each of those positions
};

// The header line the test data must start with: the version of the class table's source
// ("LineBreak-15.0.0.txt" takes "# LineBreakTest-15.0.0.txt").
std::string ExpectedHeader() {
    std::string source = LineBreakTableSource();
    source.insert(source.find('-'), "Test");
    return "# " + source;
}

// The cases of the test data, or a failure when it is missing or of another Unicode version.
::testing::AssertionResult ReadCases(std::vector<TCase>& cases) {
    std::ifstream in(kTestFile);
    if (!in) return ::testing::AssertionFailure() << kTestFile << " is missing";
    std::string line;
    std::getline(in, line);
    if (line != ExpectedHeader())
        return ::testing::AssertionFailure()
               << kTestFile << " starts with \"" << line << "\", wanted \"" << ExpectedHeader()
               << "\" (the version of the class table)";
    int number = 1;
    std::regex ruleRe(R"(\[(\d+\.\d+)\])");
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        auto hash = line.find('#');
        std::istringstream data(line.substr(0, hash));
        std::string comment = hash == std::string::npos ? "" : line.substr(hash);
        TCase c;
        c.line = number;
        std::string token;
        bool first = true;
        while (data >> token) {
            if (token == "\xC3\x97" || token == "\xC3\xB7") {  // × and ÷
                if (!first && !c.lastUnit.empty()) c.breaks.push_back(token == "\xC3\xB7");
                first = false;
                continue;
            }
            unsigned long cp = std::stoul(token, nullptr, 16);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                c.text.push_back(char16_t(0xD800 + (cp >> 10)));
                c.text.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
            } else {
                c.text.push_back(char16_t(cp));
            }
            c.lastUnit.push_back(int(c.text.size()) - 1);
        }
        if (!c.breaks.empty()) c.breaks.pop_back();  // the end of the text always breaks
        for (auto it = std::sregex_iterator(comment.begin(), comment.end(), ruleRe);
             it != std::sregex_iterator(); ++it)
            c.rules.push_back((*it)[1]);
        // rules[0] is the start of text; rules[k + 1] decides the boundary after code point k.
        if (!c.rules.empty()) c.rules.erase(c.rules.begin());
        cases.push_back(std::move(c));
    }
    return ::testing::AssertionSuccess();
}

// The rule of the first boundary the analysis decides differently, or "" when all agree.
std::string FirstDifference(const TCase& c) {
    TBreakClassArray classes;
    TBreakActionArray actions;
    std::vector<int> starts;
    AnalyzeBreaks(c.text, classes, actions, starts);
    for (size_t k = 0; k < c.breaks.size(); ++k) {
        bool ours = BreakAllowed(actions[c.lastUnit[k]]);
        if (ours != c.breaks[k]) return k < c.rules.size() ? c.rules[k] : "?";
    }
    return "";
}

std::map<int, std::string> ReadSkips(const std::string& path) {
    std::map<int, std::string> skips;  // line -> rule
    std::ifstream in(path);
    std::string line, rule;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("rule ", 0) == 0) {
            rule = line.substr(5, line.find(':') - 5);
            continue;
        }
        std::istringstream nums(line);
        int n;
        while (nums >> n) skips[n] = rule;
    }
    return skips;
}

TEST(LineBreak, TableComesFromUnicode15) {
    EXPECT_STREQ(LineBreakTableSource(), "LineBreak-15.0.0.txt");
    EXPECT_EQ(BreakClassOf(u'a'), bcAL);
    EXPECT_EQ(BreakClassOf(u' '), bcSP);
    EXPECT_EQ(BreakClassOf(u'\u2028'), bcBK);
    EXPECT_EQ(BreakClassOf(u'\uFFFC'), bcCB);
    EXPECT_EQ(BreakClassOf(char16_t(0xD800)), bcSG);
    EXPECT_EQ(BreakClassOf(u'\u4E00'), bcID);
    EXPECT_EQ(BreakClassOf(u'\u3041'), bcNS);  // CJ, mapped to NS
    EXPECT_EQ(BreakClassOf(u'\u05D0'), bcAL);  // HL, mapped to AL
    EXPECT_EQ(BreakClassOf(u'\u200D'), bcCM);  // ZWJ, mapped to CM
    EXPECT_EQ(BreakClassOf(u'\u0E01'), bcSA);
    EXPECT_EQ(BreakClassOf(u'\uFFFF'), bcXX);
}

TEST(LineBreak, ParagraphsAndExplicitBreaks) {
    TBreakClassArray classes;
    TBreakActionArray actions;
    std::vector<int> starts;
    AnalyzeBreaks(u"ab cd\r\nef\u2028g", classes, actions, starts);
    EXPECT_EQ(starts, (std::vector<int>{0, 7, 10}));
    EXPECT_EQ(actions[1], baProhibited);  // before the space
    EXPECT_EQ(actions[2], baIndirect);    // after it
    EXPECT_EQ(actions[5], baProhibited);  // CR before LF
    EXPECT_EQ(actions[6], baExplicit);
    EXPECT_EQ(actions[9], baExplicit);
    EXPECT_EQ(actions[10], baExplicit);  // the end
    AnalyzeBreaks(u"", classes, actions, starts);
    EXPECT_EQ(starts, (std::vector<int>{0}));
}

TEST(LineBreak, ConformanceWithTheSkipList) {
    std::vector<TCase> cases;
    ASSERT_TRUE(ReadCases(cases));
    ASSERT_GT(cases.size(), 7000u);

    if (std::getenv("LINEBREAK_WRITE_SKIPS")) {
        std::map<std::string, std::vector<int>> byRule;
        for (const auto& c : cases) {
            std::string rule = FirstDifference(c);
            if (!rule.empty()) byRule[rule].push_back(c.line);
        }
        std::ofstream out(LINEBREAK_SKIPS);
        out << "# Cases of " << kTestFileName
            << " (by line number) that the pair-table analysis\n"
               "# decides differently, grouped by the rule of the reference at the first\n"
               "# difference. Written by LINEBREAK_WRITE_SKIPS=1 htmltext_linebreak_test.\n";
        for (const auto& [rule, lines] : byRule) {
            auto reason = kReasons.find(rule);
            out << "\nrule " << rule << ": "
                << (reason == kReasons.end() ? "NO REASON GIVEN" : reason->second) << "\n";
            for (size_t i = 0; i < lines.size(); ++i)
                out << lines[i] << ((i + 1) % 16 == 0 || i + 1 == lines.size() ? "\n" : " ");
        }
        GTEST_SKIP() << "skip list written to " << LINEBREAK_SKIPS;
    }

    std::map<int, std::string> skips = ReadSkips(LINEBREAK_SKIPS);
    ASSERT_FALSE(skips.empty());
    int agree = 0, skipped = 0, nowPass = 0;
    for (const auto& c : cases) {
        std::string rule = FirstDifference(c);
        auto skip = skips.find(c.line);
        if (rule.empty()) {
            ++agree;
            if (skip != skips.end()) {
                ++nowPass;
                std::cout << "skip-list case now agrees: line " << c.line << "\n";
            }
        } else if (skip == skips.end()) {
            ADD_FAILURE() << "line " << c.line << " differs at rule " << rule;
        } else {
            ++skipped;
        }
    }
    for (const auto& [line, rule] : skips)
        EXPECT_TRUE(kReasons.count(rule)) << "rule " << rule << " has no reason";
    std::cout << cases.size() << " cases: " << agree << " agree, " << skipped
              << " differ as listed, " << nowPass << " listed but now agree\n";
}

}  // namespace
}  // namespace htmltext
