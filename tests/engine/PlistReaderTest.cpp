/*
 * Checks that PlistReader turns property-list text into Value trees and refuses bad input with a
 * message that names the file and the place of the fault. One sample document covers the value
 * kinds, a table of broken texts covers the messages, and files in a temporary folder cover the
 * typed readers. Failure shows as an empty result plus text in the error string, so the tests
 * check both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/PlistReader.h"

namespace {

using engine::PlistReader;

// Holds the awkward forms on purpose: spaces around an integer, an exponent in a real, an empty
// string and an empty array as self-closed elements, and data broken over indented lines.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>point.png</key>
        <dict>
            <key>frame</key><string>{{2,2},{40,40}}</string>
            <key>rotated</key><false/>
            <key>trimmed</key><true/>
            <key>x</key><integer> -12 </integer>
            <key>scale</key><real>0.5</real>
            <key>big</key><real>1e3</real>
        </dict>
    </dict>
    <key>levels</key>
    <array><integer>1</integer><string/><array/></array>
    <key>when</key><date>2020-01-01T00:00:00Z</date>
    <key>blob</key><data>
        AAEC
        AwQ=
    </data>
</dict>
</plist>
)";

TEST(PlistReaderTest, ReadsEveryKindOfValue) {
    std::string error;
    const auto root = PlistReader::parse(kSheet, "sheet.plist", &error);
    // The lookups below dereference the result, so the test has to stop here if parsing failed.
    ASSERT_TRUE(root) << error;
    const engine::Value* frame = root->find("frames")->find("point.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->find("frame")->asString(), "{{2,2},{40,40}}");
    EXPECT_EQ(*frame->find("rotated")->getBool(), false);
    EXPECT_EQ(*frame->find("trimmed")->getBool(), true);
    EXPECT_EQ(*frame->find("x")->getInt(), -12);
    EXPECT_DOUBLE_EQ(*frame->find("scale")->getDouble(), 0.5);
    EXPECT_DOUBLE_EQ(*frame->find("big")->getDouble(), 1000.0);
    const engine::ValueVector& levels = *root->find("levels")->getVector();
    // Stops before the elements are indexed. The empty string and the empty array must count as
    // entries and not be dropped.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].asInt(), 1);
    EXPECT_EQ(*levels[1].getString(), "");
    EXPECT_TRUE(levels[2].getVector()->empty());
    // Dates and data have no type of their own here and arrive as strings. The data stays encoded,
    // with its line breaks and indentation removed.
    EXPECT_EQ(root->find("when")->asString(), "2020-01-01T00:00:00Z");
    EXPECT_EQ(root->find("blob")->asString(), "AAECAwQ=");
}

// Each broken file must be refused with the line and the place of the fault.
TEST(PlistReaderTest, ErrorsNameTheFileTheLineAndThePlace) {
    struct Case {
        const char* text;      // the broken file
        const char* expected;  // what the error must contain
    };
    const Case cases[] = {
        {"<plist>\n<dict>\n<key>a</key>\n<integer>1</integer>\n</plist>", "broken.plist:5:"},
        {"<plist><dict>\n<key>a</key>\n<integer>x1</integer></dict></plist>",
         "broken.plist:3: plist/dict/a: <integer> \"x1\" is not a whole number"},
        {"<plist><dict>\n<key>a</key><array>\n<real>nan</real></array></dict></plist>",
         "broken.plist:3: plist/dict/a/array[0]: <real>"},
        {"<plist><dict>\n<key>a</key></dict></plist>",
         "broken.plist:2: plist/dict: key \"a\" has no value"},
        {"<plist><dict><string>v</string><key>a</key></dict></plist>",
         "expected <key>, found <string>"},
        {"<plist><dict><key>a</key><true/>\n<key>a</key><false/></dict></plist>",
         "broken.plist:2: plist/dict: key \"a\" appears twice"},
        {"<plist><dict/><dict/></plist>", "exactly one value"},
        {"<plist><float>1</float></plist>", "unknown element <float>"},
        {"<plist><integer>99999999999</integer></plist>", "out of range"},
        {"", "broken.plist:1: No document element"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PlistReader::parse(c.text, "broken.plist", &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "text: " << c.text << "\nerror: " << error;
    }
}

TEST(PlistReaderTest, StringDictionariesRefuseOtherValues) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tl_plist_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto good = folder / "text_en.xml";
    const auto bad = folder / "bad.xml";
    // Both streams are temporaries that close at the end of their statement, so the files are on
    // disk before the reader opens them.
    std::ofstream(good) << "<plist><dict><key>start</key><string>Start</string>"
                           "<key>empty</key><string></string></dict></plist>";
    std::ofstream(bad) << "<plist><dict><key>n</key><integer>1</integer></dict></plist>";

    std::string error;
    const auto strings = PlistReader::readStringDictionary(good, &error);
    ASSERT_TRUE(strings) << error;
    EXPECT_EQ(strings->at("start"), "Start");
    // An empty string is a valid entry and must not be treated as missing.
    EXPECT_EQ(strings->at("empty"), "");
    EXPECT_FALSE(PlistReader::readStringDictionary(bad, &error));
    // The place here follows the file name directly, without the line number that parse errors
    // carry.
    EXPECT_NE(error.find("bad.xml: plist/dict/n"), std::string::npos) << error;
    // The same good file fails as a vector because its root is a dictionary: the typed readers
    // check the kind of the root, not just the syntax.
    EXPECT_FALSE(PlistReader::readVector(good, &error));
    EXPECT_NE(error.find("not an <array>"), std::string::npos) << error;
    EXPECT_FALSE(PlistReader::readMap(folder / "none.xml", &error));
    EXPECT_NE(error.find("none.xml"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

// A property list built to exhaust the reader: far deeper or far larger than any real one is
// refused with the place of the fault, never a crash.
TEST(PlistReaderTest, NestingAndSizeAreBounded) {
    for (const std::string container : {"array", "dict"}) {
        // 2000 already has to be refused, so the limit lies below it. 100000 is there to show that
        // the depth of the input does not become depth of the call stack.
        for (const int depth : {2000, 100000}) {
            std::string text = "<plist>\n";
            for (int i = 0; i < depth; ++i)
                text += container == "array" ? "<array>" : "<dict><key>k</key>";
            for (int i = 0; i < depth; ++i) text += container == "array" ? "</array>" : "</dict>";
            text += "</plist>";
            std::string error;
            EXPECT_FALSE(PlistReader::parse(text, "deep.plist", &error)) << container << depth;
            EXPECT_NE(error.find("deep.plist:2: plist/"), std::string::npos) << error;
            EXPECT_NE(error.find("nested more than"), std::string::npos) << error;
        }
    }
    std::string error;
    // One byte over the limit. Blank text would otherwise fail for having no element, so the
    // message about size shows that the length is checked first.
    const std::string huge(PlistReader::kMaxTextBytes + 1, ' ');
    EXPECT_FALSE(PlistReader::parse(huge, "huge.plist", &error));
    EXPECT_NE(error.find("huge.plist:"), std::string::npos) << error;
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace
