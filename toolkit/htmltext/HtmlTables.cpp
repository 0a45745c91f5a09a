/*
 * Turns the names and literals of the markup into values: entity names into characters, colour
 * texts into platform colours, bullet names into a character with a relative size, and digit
 * strings into integers. The entity table is searched by halves and so depends on its order, while
 * the colour and bullet tables are scanned from the top and need none. Colour and bullet names are
 * folded with LowerAscii before the scan; hexadecimal colours go through UpperCase instead,
 * because HexDigit accepts capitals alone. The tables are compile-time constants and no call
 * leaves state behind for the next.
 */
#include "toolkit/htmltext/HtmlTables.h"

#include <algorithm>
#include <iterator>

namespace htmltext {

namespace {

// An entity maps to a single UTF-16 unit, so a character that needs a surrogate pair cannot be
// entered here.
struct TEntity {
    // Spelled without the ampersand and the semicolon, so a caller has to strip both before
    // LookupEntity.
    std::u16string_view name;
    char16_t ch;
};

// Sorted by name (code unit order) for a binary search.
constexpr TEntity kEntities[] = {
    {u"AElig", 0x00C6},   {u"Aacute", 0x00C1},  {u"Acirc", 0x00C2},    {u"Agrave", 0x00C0},
    {u"Alpha", 0x0391},   {u"Aring", 0x00C5},   {u"Atilde", 0x00C3},   {u"Auml", 0x00C4},
    {u"Beta", 0x0392},    {u"Ccedil", 0x00C7},  {u"Chi", 0x03A7},      {u"Dagger", 0x2021},
    {u"Delta", 0x0394},   {u"ETH", 0x00D0},     {u"Eacute", 0x00C9},   {u"Ecirc", 0x00CA},
    {u"Egrave", 0x00C8},  {u"Epsilon", 0x0395}, {u"Eta", 0x0397},      {u"Euml", 0x00CB},
    {u"Gamma", 0x0393},   {u"Iacute", 0x00CD},  {u"Icirc", 0x00CE},    {u"Igrave", 0x00CC},
    {u"Iota", 0x0399},    {u"Iuml", 0x00CF},    {u"Kappa", 0x039A},    {u"Lambda", 0x039B},
    {u"Mu", 0x039C},      {u"Ntilde", 0x00D1},  {u"Nu", 0x039D},       {u"OElig", 0x0152},
    {u"Oacute", 0x00D3},  {u"Ocirc", 0x00D4},   {u"Ograve", 0x00D2},   {u"Omega", 0x03A9},
    {u"Omicron", 0x039F}, {u"Oslash", 0x00D8},  {u"Otilde", 0x00D5},   {u"Ouml", 0x00D6},
    {u"Phi", 0x03A6},     {u"Pi", 0x03A0},      {u"Prime", 0x2033},    {u"Psi", 0x03A8},
    {u"Rho", 0x03A1},     {u"Scaron", 0x0160},  {u"Sigma", 0x03A3},    {u"THORN", 0x00DE},
    {u"Tau", 0x03A4},     {u"Theta", 0x0398},   {u"Uacute", 0x00DA},   {u"Ucirc", 0x00DB},
    {u"Ugrave", 0x00D9},  {u"Upsilon", 0x03A5}, {u"Uuml", 0x00DC},     {u"Xi", 0x039E},
    {u"Yacute", 0x00DD},  {u"Yuml", 0x0178},    {u"Zeta", 0x0396},     {u"aacute", 0x00E1},
    {u"acirc", 0x00E2},   {u"acute", 0x00B4},   {u"aelig", 0x00E6},    {u"agrave", 0x00E0},
    {u"alefsym", 0x2135}, {u"alpha", 0x03B1},   {u"amp", 0x0026},      {u"and", 0x2227},
    {u"ang", 0x2220},     {u"apos", 0x0027},    {u"aring", 0x00E5},    {u"asymp", 0x2248},
    {u"atilde", 0x00E3},  {u"auml", 0x00E4},    {u"bdquo", 0x201E},    {u"beta", 0x03B2},
    {u"brvbar", 0x00A6},  {u"bull", 0x2022},    {u"cap", 0x2229},      {u"ccedil", 0x00E7},
    {u"cedil", 0x00B8},   {u"cent", 0x00A2},    {u"chi", 0x03C7},      {u"circ", 0x02C6},
    {u"clubs", 0x2663},   {u"cong", 0x2245},    {u"copy", 0x00A9},     {u"crarr", 0x21B5},
    {u"cup", 0x222A},     {u"curren", 0x00A4},  {u"dArr", 0x21D3},     {u"dagger", 0x2020},
    {u"darr", 0x2193},    {u"deg", 0x00B0},     {u"delta", 0x03B4},    {u"diams", 0x2666},
    {u"divide", 0x00F7},  {u"eacute", 0x00E9},  {u"ecirc", 0x00EA},    {u"egrave", 0x00E8},
    {u"empty", 0x2205},   {u"emsp", 0x2003},    {u"ensp", 0x2002},     {u"epsilon", 0x03B5},
    {u"equiv", 0x2261},   {u"eta", 0x03B7},     {u"eth", 0x00F0},      {u"euml", 0x00EB},
    {u"euro", 0x20AC},    {u"exist", 0x2203},   {u"fnof", 0x0192},     {u"forall", 0x2200},
    {u"frac12", 0x00BD},  {u"frac14", 0x00BC},  {u"frac34", 0x00BE},   {u"frasl", 0x2044},
    {u"gamma", 0x03B3},   {u"ge", 0x2265},      {u"gt", 0x003E},       {u"hArr", 0x21D4},
    {u"harr", 0x2194},    {u"hearts", 0x2665},  {u"hellip", 0x2026},   {u"iacute", 0x00ED},
    {u"icirc", 0x00EE},   {u"iexcl", 0x00A1},   {u"igrave", 0x00EC},   {u"image", 0x2111},
    {u"infin", 0x221E},   {u"int", 0x222B},     {u"iota", 0x03B9},     {u"iquest", 0x00BF},
    {u"isin", 0x2208},    {u"iuml", 0x00EF},    {u"kappa", 0x03BA},    {u"lArr", 0x21D0},
    {u"lambda", 0x03BB},  {u"lang", 0x2329},    {u"laquo", 0x00AB},    {u"larr", 0x2190},
    {u"lceil", 0x2308},   {u"ldquo", 0x201C},   {u"le", 0x2264},       {u"lfloor", 0x230A},
    {u"lowast", 0x2217},  {u"loz", 0x25CA},     {u"lrm", 0x200E},      {u"lsaquo", 0x2039},
    {u"lsquo", 0x2018},   {u"lt", 0x003C},      {u"macr", 0x00AF},     {u"mdash", 0x2014},
    {u"micro", 0x00B5},   {u"middot", 0x00B7},  {u"minus", 0x2212},    {u"mu", 0x03BC},
    {u"nabla", 0x2207},   {u"nbsp", 0x00A0},    {u"ndash", 0x2013},    {u"ne", 0x2260},
    {u"ni", 0x220B},      {u"not", 0x00AC},     {u"notin", 0x2209},    {u"nsub", 0x2284},
    {u"ntilde", 0x00F1},  {u"nu", 0x03BD},      {u"oacute", 0x00F3},   {u"ocirc", 0x00F4},
    {u"oelig", 0x0153},   {u"ograve", 0x00F2},  {u"oline", 0x203E},    {u"omega", 0x03C9},
    {u"omicron", 0x03BF}, {u"oplus", 0x2295},   {u"or", 0x2228},       {u"ordf", 0x00AA},
    {u"ordm", 0x00BA},    {u"oslash", 0x00F8},  {u"otilde", 0x00F5},   {u"otimes", 0x2297},
    {u"ouml", 0x00F6},    {u"para", 0x00B6},    {u"part", 0x2202},     {u"permil", 0x2030},
    {u"perp", 0x22A5},    {u"phi", 0x03C6},     {u"pi", 0x03C0},       {u"piv", 0x03D6},
    {u"plusmn", 0x00B1},  {u"pound", 0x00A3},   {u"prime", 0x2032},    {u"prod", 0x220F},
    {u"prop", 0x221D},    {u"psi", 0x03C8},     {u"quot", 0x0022},     {u"rArr", 0x21D2},
    {u"radic", 0x221A},   {u"rang", 0x232A},    {u"raquo", 0x00BB},    {u"rarr", 0x2192},
    {u"rceil", 0x2309},   {u"rdquo", 0x201D},   {u"real", 0x211C},     {u"reg", 0x00AE},
    {u"rfloor", 0x230B},  {u"rho", 0x03C1},     {u"rlm", 0x200F},      {u"rsaquo", 0x203A},
    {u"rsquo", 0x2019},   {u"sbquo", 0x201A},   {u"scaron", 0x0161},   {u"sdot", 0x22C5},
    {u"sect", 0x00A7},    {u"shy", 0x00AD},     {u"sigma", 0x03C3},    {u"sigmaf", 0x03C2},
    {u"sim", 0x223C},     {u"spades", 0x2660},  {u"sub", 0x2282},      {u"sube", 0x2286},
    {u"sum", 0x2211},     {u"sup", 0x2283},     {u"sup1", 0x00B9},     {u"sup2", 0x00B2},
    {u"sup3", 0x00B3},    {u"supe", 0x2287},    {u"szlig", 0x00DF},    {u"tau", 0x03C4},
    {u"there4", 0x2234},  {u"theta", 0x03B8},   {u"thetasym", 0x03D1}, {u"thinsp", 0x2009},
    {u"thorn", 0x00FE},   {u"tilde", 0x02DC},   {u"times", 0x00D7},    {u"trade", 0x2122},
    {u"uArr", 0x21D1},    {u"uacute", 0x00FA},  {u"uarr", 0x2191},     {u"ucirc", 0x00FB},
    {u"ugrave", 0x00F9},  {u"uml", 0x00A8},     {u"upsih", 0x03D2},    {u"upsilon", 0x03C5},
    {u"uuml", 0x00FC},    {u"weierp", 0x2118},  {u"xi", 0x03BE},       {u"yacute", 0x00FD},
    {u"yen", 0x00A5},     {u"yuml", 0x00FF},    {u"zeta", 0x03B6},     {u"zwj", 0x200D},
    {u"zwnj", 0x200C},
};

struct TNamedColor {
    std::u16string_view name;
    platform::Color color;
};

// Names must be entered in lower case, since ParseColorValue folds its input and then compares
// exactly; an entry with a capital would never match. A name of two words matches with exactly one
// space between them. The values are not those of CSS: "pink" is 255, 0, 255 here and "light blue"
// is pure blue. If a name were entered twice, the first entry would win.
constexpr TNamedColor kColors[] = {
    {u"clred", platform::RGBColor(255, 0, 0)},
    {u"clblack", platform::RGBColor(0, 0, 0)},
    {u"clblue", platform::RGBColor(0, 0, 255)},
    {u"clgreen", platform::RGBColor(0, 128, 0)},
    {u"claqua", platform::RGBColor(0, 255, 255)},
    {u"clyellow", platform::RGBColor(255, 255, 0)},
    {u"clfuchsia", platform::RGBColor(255, 0, 255)},
    {u"clwhite", platform::RGBColor(255, 255, 255)},
    {u"cllime", platform::RGBColor(0, 255, 0)},
    {u"clsilver", platform::RGBColor(192, 192, 192)},
    {u"clgray", platform::RGBColor(128, 128, 128)},
    {u"clolive", platform::RGBColor(128, 128, 0)},
    {u"clnavy", platform::RGBColor(0, 0, 128)},
    {u"clpurple", platform::RGBColor(128, 0, 128)},
    {u"clteal", platform::RGBColor(0, 128, 128)},
    {u"clmaroon", platform::RGBColor(128, 0, 0)},
    {u"red", platform::RGBColor(255, 0, 0)},
    {u"white", platform::RGBColor(255, 255, 255)},
    {u"turquoise", platform::RGBColor(0, 255, 255)},
    {u"light grey", platform::RGBColor(192, 192, 192)},
    {u"light blue", platform::RGBColor(0, 0, 255)},
    {u"dark grey", platform::RGBColor(128, 128, 128)},
    {u"dark blue", platform::RGBColor(0, 0, 160)},
    {u"black", platform::RGBColor(0, 0, 0)},
    {u"light purple", platform::RGBColor(255, 0, 128)},
    {u"orange", platform::RGBColor(255, 128, 64)},
    {u"yellow", platform::RGBColor(255, 255, 0)},
    {u"pastel green", platform::RGBColor(0, 255, 0)},
    {u"pink", platform::RGBColor(255, 0, 255)},
    {u"dark purple", platform::RGBColor(128, 0, 128)},
    {u"brown", platform::RGBColor(128, 64, 0)},
    {u"burgundy", platform::RGBColor(128, 0, 0)},
    {u"forest green", platform::RGBColor(128, 128, 0)},
    {u"grass green", platform::RGBColor(64, 128, 128)},
    {u"clbackground", platform::SystemColor(1)},
    {u"clactivecaption", platform::SystemColor(2)},
    {u"clinactivecaption", platform::SystemColor(3)},
    {u"clmenu", platform::SystemColor(4)},
    {u"clwindow", platform::SystemColor(5)},
    {u"clwindowframe", platform::SystemColor(6)},
    {u"clmenutext", platform::SystemColor(7)},
    {u"clwindowtext", platform::SystemColor(8)},
    {u"clcaptiontext", platform::SystemColor(9)},
    {u"clactiveborder", platform::SystemColor(10)},
    {u"clinactiveborder", platform::SystemColor(11)},
    {u"clappworkspace", platform::SystemColor(12)},
    {u"clhighlight", platform::SystemColor(13)},
    {u"clhighlighttext", platform::SystemColor(14)},
    {u"clbtnface", platform::SystemColor(15)},
    {u"clbtnshadow", platform::SystemColor(16)},
    {u"clgraytext", platform::SystemColor(17)},
    {u"clbtntext", platform::SystemColor(18)},
    {u"clinactivecaptiontext", platform::SystemColor(19)},
    {u"clbtnhighlight", platform::SystemColor(20)},
    {u"cl3ddkshadow",
     platform::SystemColor(17)},  // as in the toolkit's own table, so texts look the same
    {u"cl3dlight", platform::SystemColor(22)},
    {u"clinfotext", platform::SystemColor(23)},
    {u"clinfobk", platform::SystemColor(24)},
};

struct TNamedBullet {
    std::u16string_view name;
    TBullet bullet;
};

// Lower case for the same reason as the colour names. The number is a factor on the text's font
// height: at height 12, 0.75 gives 9 and 17.0 / 12.0 gives 17. "disc", "circle" and "square" have
// to stay in the table, because TStyleStackItemTagUL::UpdateStyle relies on finding them.
constexpr TNamedBullet kBullets[] = {
    {u"disc", {u'\u2022', 17.0 / 12.0}},   {u"bullet", {u'\u2022', 17.0 / 12.0}},
    {u"endash", {u'\u2013', 1}},           {u"emdash", {u'\u2014', 1}},
    {u"square", {u'\u25A0', 0.75}},        {u"box", {u'\u25A0', 1}},
    {u"smallblacksquare", {u'\u25AA', 1}}, {u"circle", {u'\u25CB', 5.0 / 6.0}},
    {u"opencircle", {u'\u25CB', 1}},       {u"whitesquare", {u'\u25A1', 1}},
    {u"smallwhitesquare", {u'\u25AB', 1}}, {u"round", {u'\u25CF', 1}},
    {u"blackcircle", {u'\u25CF', 1}},      {u"whitebullet", {u'\u25E6', 1}},
    {u"triangle", {u'\u2023', 1}},         {u"point", {u'\u203A', 1}},
};

// Gives 0 to 15, or -1 for any other unit, the small letters a to f included.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// A pair of hexadecimal digits at pos; shorter or malformed pairs read as 0.
unsigned HexPair(std::u16string_view s, size_t pos) {
    // For "#FF8", four units long, the pair at 1 reads as 255, while the pairs at 3 and 5 would
    // run past the end and give 0. Adding to pos, rather than subtracting from the size, keeps the
    // unsigned arithmetic from wrapping on short texts.
    if (pos + 2 > s.size()) return 0;
    int hi = HexDigit(s[pos]), lo = HexDigit(s[pos + 1]);
    // One bad digit voids the whole pair: "G1" gives 0, not 1.
    if (hi < 0 || lo < 0) return 0;
    return unsigned(hi * 16 + lo);
}

}  // namespace

// The name must not be folded beforehand, as "Dagger" and "dagger" are different characters. An
// empty result tells the caller that the name is unknown, so it can decide what to do with the
// text.
std::optional<char16_t> LookupEntity(std::u16string_view name) {
    auto it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                               [](const TEntity& e, std::u16string_view n) { return e.name < n; });
    // lower_bound stops at the first entry not below the name, which need not be equal: "am" lands
    // on "amp". The end must be ruled out first, because it cannot be dereferenced.
    if (it != std::end(kEntities) && it->name == name) return it->ch;
    return std::nullopt;
}

// Taken from the array itself, so it follows when entries are added or removed.
size_t EntityCount() {
    return std::size(kEntities);
}

// Upper case of the scripts the program's texts use (Latin, Greek, Cyrillic); the same on every
// platform, unlike towupper under the C locale.
char16_t UpperChar(char16_t c) {
    // ASCII is settled here; units from 0x80 on that fit none of the ranges below come back
    // unchanged, for example 0xDF, the sharp s, which has no single capital in Latin-1.
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    // 0xF7 is the division sign, which sits among the letters; without the exception it would turn
    // into 0xD7, the multiplication sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 0x20);
    // The capital of this letter lies outside Latin-1, so the fixed distance of 0x20 does not
    // apply.
    if (c == 0xFF) return 0x178;
    // In these two ranges the capital has the even code and the small letter follows it: 0x101
    // becomes 0x100, and 0x100 stays.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? char16_t(c - 1) : c;
    // Here the parity is the other way round, with the capital on the odd code: 0x13A becomes
    // 0x139. Treating these ranges like the ones above would turn capitals into unrelated letters.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : char16_t(c - 1);
    // 0x3C2 is the final sigma; 0x20 below it there is no letter, so it is left as it is.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return char16_t(c - 0x20);
    if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
    // The capitals of this block are 0x50 lower instead of 0x20: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
    return c;
}

// Works unit by unit, so the result has the length of the input and positions in it stay valid;
// ParseColorValue depends on that for its fixed pair positions. Surrogates pass through untouched.
std::u16string UpperCase(std::u16string_view s) {
    std::u16string r(s);
    for (auto& c : r) c = UpperChar(c);
    return r;
}

// Folds A to Z and nothing else, which is enough for the table names, as they are plain ASCII.
std::u16string LowerAscii(std::u16string_view s) {
    std::u16string r(s);
    for (auto& c : r)
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return r;
}

// The leading '#' alone decides between the two forms. Surrounding spaces are not removed, so "
// red" counts as an unknown name, and so does an empty value.
platform::Color ParseColorValue(std::u16string_view value) {
    if (!value.empty() && value[0] == u'#') {
        std::u16string up = UpperCase(value);
        // The pairs start after the '#', at 1, 3 and 5, in the order red, green, blue; "#ff8000"
        // gives 255, 128, 0. Units after the seventh are ignored.
        return platform::RGBColor(HexPair(up, 1), HexPair(up, 3), HexPair(up, 5));
    }
    std::u16string lower = LowerAscii(value);
    for (const auto& c : kColors)
        if (c.name == lower) return c.color;
    return platform::clBlack;
}

// Returns a copy of the entry, or nothing for an unknown name, so that a caller can tell the two
// apart, unlike with colours.
std::optional<TBullet> LookupBullet(std::u16string_view name) {
    std::u16string lower = LowerAscii(name);
    for (const auto& b : kBullets)
        if (b.name == lower) return b.bullet;
    return std::nullopt;
}

// Returns def for malformed and for out-of-range text alike; spaces are malformed too, so " 12"
// gives def.
int StrToIntDef(std::u16string_view s, int def) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    // Reached with an empty text and with a lone sign; neither holds a digit.
    if (i == s.size()) return def;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9') return def;
        v = v * 10 + (s[i] - u'0');
        // The limit is one above the largest int so that "-2147483648" can still pass. Testing
        // after each digit keeps v small enough that the next multiplication cannot overflow,
        // however long the text is.
        if (v > 2147483648LL) return def;
    }
    if (negative) v = -v;
    // Catches the one value the loop lets through but a positive int cannot hold: "2147483648"
    // gives def.
    if (v > 2147483647LL) return def;
    return int(v);
}

}  // namespace htmltext
