// Text with bytes above 0x7F (UTF-8 beyond ASCII) reads and writes byte for byte the same
// whether char is signed (x86-64) or unsigned (arm64, every phone): the readers classify and
// compare bytes as unsigned char. The arm64 build runs these under an emulator as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/PlistReader.h"
#include "support/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::PlistReader;

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body +
           "</plist>\n";
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(HighBytes, PropertyListTextsKeepEveryByte) {
    // A no-break space (C2 A0), a next-line mark (C2 85) and an ideographic space (E3 80 80)
    // are bytes above 0x7F, not the ASCII spaces the reader lays out data with.
    const std::string value = "\xC2\xA0\xE4\xB8\xAD\xE6\x96\x87\xC2\x85\xE3\x80\x80";
    std::string error;
    const auto parsed = PlistReader::parse(
        plist("<dict><key>\xE6\x96\x87</key><string>" + value + "</string></dict>"), "test",
        &error);
    ASSERT_TRUE(parsed) << error;
    const engine::ValueMap* map = parsed->getMap();
    ASSERT_TRUE(map);
    const auto found = map->find("\xE6\x96\x87");
    ASSERT_NE(found, map->end());
    ASSERT_TRUE(found->second.getString());
    EXPECT_EQ(*found->second.getString(), value);
}

TEST(HighBytes, NumbersWithBytesAboveAsciiAroundThemAreRefused) {
    // Only ASCII white space may surround a number; a byte above 0x7F is never taken for it.
    for (const char* number : {"\xC2\xA0"
                               "12",
                               "12\xC2\xA0", "12\xE3\x80\x80",
                               "\xC2\x85"
                               "12"}) {
        std::string error;
        EXPECT_FALSE(PlistReader::parse(plist(std::string("<integer>") + number + "</integer>"),
                                        "test", &error))
            << number;
    }
    std::string error;
    const auto spaced = PlistReader::parse(plist("<integer>\t12 \n</integer>"), "test", &error);
    ASSERT_TRUE(spaced) << error;
    ASSERT_TRUE(spaced->getInt());
    EXPECT_EQ(*spaced->getInt(), 12);
}

TEST(HighBytes, StoreFileIsTheSameBytesOnEveryProcessor) {
    // Keys are ordered bytewise as unsigned (E9 after 'z'), and the checksum covers the bytes as
    // unsigned: the file a phone writes is the file this machine writes and reads back.
    const auto file = testsupport::tempDir() / "high-bytes-store.txt";
    std::filesystem::remove(file);
    {
        KeyValueStore store(file);
        store.setInt("\xE9\x87\x91\xE5\xB8\x81", 250);
        store.setBool("z", true);
        store.setInt("a", 1);
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(readAll(file),
              "tangloom-store 1\nint a 1\nbool z true\nint \xE9\x87\x91\xE5\xB8\x81 250\n"
              "end 3 8a9d2c4b\n");
    const KeyValueStore again(file);
    EXPECT_EQ(again.source(), KeyValueStore::Source::Main);
    EXPECT_EQ(again.getInt("\xE9\x87\x91\xE5\xB8\x81", 0), 250);
}

}  // namespace
