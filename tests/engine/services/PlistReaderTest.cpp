/*
 * Checks the property list reader and writer against tables of documents and values. Bad input has
 * to give an empty result and an error text that starts with a line number; good input has to give
 * an equal Value tree. Two helpers carry the accepting tests: one puts the XML header and plist
 * root around a fragment, the other parses and shows the reader's error if that fails. The round
 * trip test sends the writer's output back through the reader, so a fault in either one fails it.
 * One test changes the numeric locale of the whole process and has to put it back.
 */
#include "engine/services/PlistReader.h"

#include "engine/services/PlistWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>

using stage::PlistReader;
using stage::PlistWriter;
using stage::Value;
using stage::ValueMap;
using stage::ValueVector;

namespace {

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// The expectation is not fatal, so on a failed parse the test goes on with a default Value instead
// of dereferencing an empty result. The trace then holds both the reader's error and the whole
// document.
Value parseOk(const std::string& text) {
    std::string error;
    auto v = PlistReader::parse(text, &error);
    EXPECT_TRUE(v) << error << "\n" << text;
    return v ? *v : Value();
}

} // namespace

// Every malformed shape is refused with the line where the fault is and a reason naming it.
TEST(PlistReader, RejectsMalformedDocumentsWithLineAndReason) {
    // The line counts from 1 and is where the reader places the fault; the reason is only a part
    // of the message, so the wording around it may change.
    struct Case {
        std::string text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"<plist>\n<dict>\n<key>a</key>\n<string>x</string>\n", 4, "malformed XML"}, // EOF inside
        {"<plist>\n<array>\n</dict>\n</plist>", 3, "malformed XML"},                 // mismatched
        {"<plist>\n<!-- never closed\n</plist>", 3, "malformed XML"},
        {"<plist>\n<string><![CDATA[open</string>\n</plist>", 3, "malformed XML"},
        {"<plist>\n\n<Dict/>\n</plist>", 3, "unknown element <Dict>"},
        {"<plist>\n<foo>1</foo>\n</plist>", 2, "unknown element <foo>"},
        {"<plist>\n</plist>", 1, "holds no value"},
        {"<plist/>", 1, "holds no value"},
        {"<plist>\n<true/>\n<false/>\n</plist>", 3, "more than one value"},
        {"<plist>\n<dict>\n<string>x</string>\n</dict>\n</plist>", 3, "where a <key> belongs"},
        {"<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>", 3, "key \"a\" has no value"},
        {"<plist>\n<dict>\n<key>a</key>\n<key>b</key><true/>\n</dict>\n</plist>", 4, "key \"a\" has no value"},
        {"<plist>\n<array>\n<key>a</key>\n</array>\n</plist>", 3, "<key> inside <array>"},
        {"<plist>\n<string>caf&eacute;</string>\n</plist>", 2, "unknown entity &eacute;"},
        {"<plist>\n<string>fish & chips</string>\n</plist>", 2, "does not start an entity"},
        {"<plist>\n<string>&#xD800;</string>\n</plist>", 2, "bad character reference"},
        {"<plist>\n<string>&#0;</string>\n</plist>", 2, "bad character reference"},
        {"<plist>\n<string>a<!-- c -->b</string>\n</plist>", 2, "comment"},
        {"<plist>\n<string><b/></string>\n</plist>", 2, "holds an element <b>"},
        {"<plist>\n<integer></integer>\n</plist>", 2, "no digits"},
        {"<plist>\n<integer/>\n</plist>", 2, "no digits"},
        {"<plist>\n<integer>42abc</integer>\n</plist>", 2, "not a whole number"},
        {"<plist>\n<integer>3.7</integer>\n</plist>", 2, "not a whole number"},
        {"<plist>\n<integer>42 </integer>\n</plist>", 2, "not a whole number"},
        {"<plist>\n<integer>0x</integer>\n</plist>", 2, "no digits"},
        {"<plist>\n<integer>18446744073709551616</integer>\n</plist>", 2, "out of range"},
        {"<plist>\n<integer>9223372036854775808</integer>\n</plist>", 2, "out of range"},
        {"<plist>\n<integer>-9223372036854775809</integer>\n</plist>", 2, "out of range"},
        {"<plist>\n<real></real>\n</plist>", 2, "<real> is empty"},
        {"<plist>\n<real>abc</real>\n</plist>", 2, "not a number"},
        {"<plist>\n<real>0,5</real>\n</plist>", 2, "not a number"},
        {"<plist>\n<real>1.5 </real>\n</plist>", 2, "not a number"},
        {"<plist>\n<real>1e400</real>\n</plist>", 2, "out of range"},
        {"<plist>\n<date>2020-05-06T07:08:09.5Z</date>\n</plist>", 2, "YYYY-MM-DDTHH:MM:SSZ"},
        {"<plist>\n<date>2020-05-06T07:08:09</date>\n</plist>", 2, "YYYY-MM-DDTHH:MM:SSZ"},
        {"<plist>\n<date> 2020-05-06T07:08:09Z</date>\n</plist>", 2, "YYYY-MM-DDTHH:MM:SSZ"},
        {"<plist>\n<date>2020-13-06T07:08:09Z</date>\n</plist>", 2, "out of range"},
        {"<plist>\n<date/>\n</plist>", 2, "YYYY-MM-DDTHH:MM:SSZ"},
        {"<plist>\n<data/>\n</plist>", 2, "<data> is empty"},
        {"<plist>\n<data>SGVs\xC3\xA9</data>\n</plist>", 2, "non-ASCII"},
        {"<plist>\n<true>yes</true>\n</plist>", 2, "<true> must be empty"},
        {"<plist>\n<false> </false>\n</plist>", 2, "<false> must be empty"},
        {"<plist>\n<dict>\n<key>a</key>\n<true/>\nstray\n</dict>\n</plist>", 4, "text \""},
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<plist><true/></plist>", 1, "unsupported encoding"},
        {"<plist>\n<true/>\n</plist>\n<plist><true/></plist>", 4, "second root"},
        {"", 1, "malformed XML"},
        {std::string("<plist>\n<string>a\0b</string>\n</plist>", 37), 2, "NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(PlistReader::parse(c.text, &error));
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Tests both sides of the limit: exactly kMaxDepth arrays parse and one more is refused, so the
// plist element around them does not count as a level. The message spells out the limit as 512 and
// has to change along with the constant.
TEST(PlistReader, RejectsNestingBeyondTheLimit) {
    // Builds balanced markup, so depth is the only thing that can be wrong with it. A depth of 2
    // gives two opening array tags, two closing ones and nothing between.
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<array>";
        for (int i = 0; i < depth; ++i) s += "</array>";
        return "<plist>" + s + "</plist>";
    };
    std::string error;
    EXPECT_TRUE(PlistReader::parse(nested(PlistReader::kMaxDepth), &error)) << error;
    EXPECT_FALSE(PlistReader::parse(nested(PlistReader::kMaxDepth + 1), &error));
    EXPECT_NE(error.find("nesting deeper than 512"), std::string::npos) << error;
    // Far deeper than any stack would survive if it were followed recursively.
    EXPECT_FALSE(PlistReader::parse(nested(200000), &error));
}

// The shapes real files contain, from every kind of writer.
TEST(PlistReader, AcceptsWhatRealFilesContain) {
    struct Case {
        std::string text;
        Value want;
    };
    // Several rows fix choices that a rewrite could easily change. The integer 010 is decimal 10
    // and not octal 8, 0x1F is 31, and a minus sign may be followed by a space. A carriage return
    // inside a string is kept and not folded into the line feed. Dates count seconds from the
    // start of 2001 UTC, so one minute and forty seconds past it is 100, and the start of 1970 is
    // 11323 days earlier, -978307200. The exclamation mark inside data is skipped, while a
    // non-ASCII byte there is an error in the table of refusals.
    const Case cases[] = {
        {"<dict><key>a</key><integer>1</integer></dict>", Value(ValueMap{{"a", Value(1)}})}, // bare root
        {"\xEF\xBB\xBF<plist><true/></plist>", Value(true)},                                 // UTF-8 BOM
        {"<!DOCTYPE plist SYSTEM \"file://localhost/System/Library/DTDs/PropertyList.dtd\">\n"
         "<plist version=\"0.9\"><false/></plist>",
         Value(false)},
        {wrap("<!-- c --><dict><!-- c --><key>k</key><!-- c --><string>v</string><?pi x?></dict><!-- c -->"),
         Value(ValueMap{{"k", Value("v")}})},
        {wrap("<array><string/><string></string><array/><dict/><true></true></array>"),
         Value(ValueVector{Value(""), Value(""), Value(ValueVector{}), Value(ValueMap{}), Value(true)})},
        {wrap("<string>  keep \t spaces\r\n and CR LF  </string>"), Value("  keep \t spaces\r\n and CR LF  ")},
        {wrap("<string>&lt;&gt;&amp;&apos;&quot;&#65;&#x263A;&#x1F431;</string>"), Value("<>&'\"A\u263a\U0001F431")},
        {wrap("<string><![CDATA[<raw & stuff>]]> and more</string>"), Value("<raw & stuff> and more")},
        {wrap("<dict><key/><string>empty key</string></dict>"), Value(ValueMap{{"", Value("empty key")}})},
        {wrap("<dict><key>d</key><integer>1</integer><key>d</key><integer>2</integer></dict>"),
         Value(ValueMap{{"d", Value(2)}})}, // the last duplicate wins
        {wrap("<array><integer> 42</integer><integer>- 7</integer><integer>010</integer><integer>0x1F</integer>"
              "<integer>-9223372036854775808</integer><integer>+3</integer></array>"),
         Value(ValueVector{Value(42), Value(-7), Value(10), Value(31), Value(INT64_MIN), Value(3)})},
        {wrap("<array><real>197</real><real>-1</real><real> 0.5</real><real>1e3</real><real>.25</real>"
              "<real>0.99000000953674316</real><real>-INF</real></array>"),
         Value(ValueVector{Value(197.0), Value(-1.0), Value(0.5), Value(1000.0), Value(0.25),
                           Value(0.99000000953674316), Value(-HUGE_VAL)})},
        {wrap("<date>2001-01-01T00:01:40Z</date>"), Value(Value::Date{100})},
        {wrap("<date>1970-01-01T00:00:00Z</date>"), Value(Value::Date{-978307200})},
        {wrap("<data>\n\tSGVs\n\tbG8=\n</data>"), Value(Value::Data{'H', 'e', 'l', 'l', 'o'})},
        {wrap("<data>SGV!sbG8=</data>"), Value(Value::Data{'H', 'e', 'l', 'l', 'o'})},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xE9</string></plist>", Value("caf\u00e9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseOk(c.text), c.want);
    }
    // NaN is not equal to itself, so it cannot go in the table, which compares with equality.
    EXPECT_TRUE(std::isnan(parseOk(wrap("<real>nan</real>")).asDouble()));
}

TEST(PlistReader, ReadsUtf16WithLineNumbersIntact) {
    // Starts with the little-endian byte order mark, then writes each 16-bit unit low byte first,
    // whatever the byte order of the machine running the test. U+00E9 becomes the bytes E9 00.
    auto toUtf16le = [](const std::u16string& s) {
        std::string out = "\xFF\xFE";
        for (char16_t c : s) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        return out;
    };
    EXPECT_EQ(parseOk(toUtf16le(u"<plist>\n<string>\u00e9\U0001F431</string>\n</plist>")), Value("\u00e9\U0001F431"));
    std::string error;
    EXPECT_FALSE(PlistReader::parse(
        toUtf16le(u"<plist>\n<dict>\n<key>k</key>\n<integer>x</integer>\n</dict>\n</plist>"), &error));
    EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
}

// Under a locale with a decimal comma, the C library's own conversions read 0.5 as 0 and print
// 0.25 with a comma. Reader and writer must both keep the point.
TEST(PlistReader, NumbersIgnoreTheCLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since a later setlocale call may overwrite the string that the query
    // returned.
    std::string saved = old ? old : "C";
    const char* comma = nullptr;
    // A name that is not installed returns null and leaves the locale as it was, so skipping the
    // test after the loop needs no restoring.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
    Value v = parseOk(wrap("<real>0.5</real>"));
    auto written = PlistWriter::write(Value(0.25));
    // Restored before the checks below, because a failing ASSERT leaves the function at once and
    // later tests would then run with the decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(v.asDouble(), 0.5);
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("<real>0.25</real>"), std::string::npos);
}

// The path comes first in both messages, so a log line is enough to find the file. A missing file
// and a folder both count as not openable, and the folder also gets the reason in brackets.
TEST(PlistReader, FileErrorsNameTheFile) {
    std::string error;
    EXPECT_FALSE(PlistReader::parseFile("/nonexistent/GameData.plist", &error));
    EXPECT_NE(error.find("/nonexistent/GameData.plist: cannot open"), std::string::npos) << error;
    // A folder where a file should be is an error like any other, not an exception.
    std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_FALSE(PlistReader::parseFile(folder, &error));
    EXPECT_NE(error.find(folder + ": cannot open (not a regular file)"), std::string::npos) << error;
}

// The values sit where text loses information most easily: 0.1 needs enough digits to come back as
// the same double, 5e-324 is the smallest positive double, and a carriage return or an ampersand
// has to survive XML. The data entries differ in length, 200 bytes and 1 byte, and the last key
// needs escaping itself. Null is absent because the writer refuses it.
TEST(PlistWriter, RoundTripsEveryType) {
    ValueMap m{
        {"b", Value(true)},
        {"f", Value(false)},
        {"i", Value(INT64_MIN)},
        {"r", Value(0.1)},
        {"tiny", Value(5e-324)},
        {"inf", Value(HUGE_VAL)},
        {"s", Value("<tag> & \"q\" \r\n\t \u263a")},
        {"when", Value(Value::Date{-1.0})}, // a second before the epoch
        {"later", Value(Value::Date{789012345})},
        {"bytes", Value(Value::Data(200, 0xA5))},
        {"few", Value(Value::Data{1})},
        {"list", Value(ValueVector{Value(1), Value(ValueVector{}), Value(ValueMap{})})},
        {"a&b<c>", Value(ValueMap{{"deep", Value(ValueVector{Value("x")})}})},
    };
    std::string error;
    auto text = PlistWriter::write(Value(m), &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC", 0), 0u);
    // Compares the whole tree at once, so a lost key, a changed type or a rounded number fails
    // here.
    EXPECT_EQ(parseOk(*text), Value(m));
}

// The error has to lead to the offending value by its path: outer[1] is the second element of the
// array under the key outer. The bell character is valid UTF-8 but not allowed in XML 1.0, so it
// is refused for another reason than the broken byte sequences.
TEST(PlistWriter, RefusesWhatItCannotWrite) {
    struct Case {
        Value value;
        const char* where;
    };
    const Case cases[] = {
        {Value(ValueMap{{"k", Value()}}), "k: a null value"},
        {Value(ValueMap{{"outer", Value(ValueVector{Value(1), Value("bell\x07")})}}), "outer[1]: string"},
        {Value(ValueMap{{"bad\xFF", Value(1)}}), "key is not valid UTF-8"},
        {Value("\xED\xA0\x80"), "not valid UTF-8"}, // an encoded surrogate
        {Value("\xC0\xAF"), "not valid UTF-8"},     // overlong
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(PlistWriter::write(c.value, &error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}
