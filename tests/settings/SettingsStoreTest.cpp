/*
 * Checks how integer settings are read and written and how the product record is laid out in
 * bytes, with a map in memory as the store. The fixture installs a product source and a backend
 * through static setters before each of its tests and removes both afterwards. SettingsStore then
 * opens a key by product id, and that key works straight on the map, so a test can plant raw
 * values first and inspect the stored bytes later. A test that changes the product id or version
 * installs the source again before relying on the new value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "settings/ProductInfo.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsStore.h"

namespace {

// A store in memory that answers like the registry.
class MemoryBackend : public SettingsBackend {
public:
    struct Stored {
        uint32_t type;
        std::vector<uint8_t> data;
    };
    std::map<std::string, Stored> values;  // "" is the default value
    bool keyExists = false;
    bool canOpen = true;
    int opens = 0;
    std::string lastProductId;

    // Holds no values itself: what one key sets, the next one finds in the owner's map. The
    // backend must therefore outlive its keys.
    class Key : public SettingsKey {
    public:
        explicit Key(MemoryBackend& owner) : owner_(owner) {}
        SettingsQuery query(const char* name, uint32_t& type, uint8_t* data, uint32_t capacity,
                            uint32_t& size) override {
            auto it = owner_.values.find(name);
            if (it == owner_.values.end()) return SettingsQuery::NotFound;
            type = it->second.type;
            // The size is reported before the capacity check, so a caller told TooLarge still
            // learns how many bytes the value has.
            size = uint32_t(it->second.data.size());
            if (size > capacity) return SettingsQuery::TooLarge;
            // An empty vector may have a null data(), which memcpy must not be given even for zero
            // bytes.
            if (size) std::memcpy(data, it->second.data.data(), size);
            return SettingsQuery::Found;
        }
        bool set(const char* name, uint32_t type, const uint8_t* data, uint32_t size) override {
            owner_.values[name] = Stored{type, std::vector<uint8_t>(data, data + size)};
            return true;
        }

    private:
        MemoryBackend& owner_;
    };

    std::unique_ptr<SettingsKey> openKey(const char* productId) override {
        // Counted before canOpen is looked at, so refused attempts count too and zero means the
        // backend was not asked at all.
        ++opens;
        lastProductId = productId;
        if (!canOpen) return nullptr;
        keyExists = true;
        return std::make_unique<Key>(*this);
    }

    // With `terminate` false the last stored byte is the last character, so a reader has only the
    // size to tell it where to stop.
    void putText(const std::string& name, const std::string& text, bool terminate = true) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        if (terminate) bytes.push_back(0);
        values[name] = Stored{kSettingsText, bytes};
    }
    // Stores the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
    // The type is free, so four good bytes can be planted under a type that is not a number.
    void putWord(const std::string& name, uint32_t type, uint32_t word) {
        values[name] = Stored{type, {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)}};
    }
};

// testSource receives nothing but the record to fill, so tests steer it through these two globals.
uint32_t gTestVersion = 1;
const char* gTestProductId = "TestProduct";

void testSource(ProductInfo& r) {
    ProductInfo::setText(r.ProductId, gTestProductId, std::strlen(gTestProductId));
    ProductInfo::setText(r.ProductName, "Test", 4);
    r.versionMajor = gTestVersion;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // The globals are reset before the source is installed, so an id or version left by an earlier
    // test cannot reach this one.
    void SetUp() override {
        gTestVersion = 1;
        gTestProductId = "TestProduct";
        ProductInfo::setSource(&testSource);
        SettingsStore::setBackend(&backend);
    }
    // The backend is a member and dies with the fixture, so the static store must let go of its
    // address here.
    void TearDown() override {
        SettingsStore::setBackend(nullptr);
        ProductInfo::setSource(nullptr);
    }
    MemoryBackend backend;
};

// Blanks and one sign may lead, and digits count up to the first other character. Without a digit
// the result is 0, as for "- 5", where a blank follows the sign. Values out of range are clamped:
// 2147483648 gives 2147483647.
TEST(SettingsStoreParse, LeadingNumberOfAText) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"3", 3},
        {" \t-2x", -2},
        {"+17 apples", 17},
        {"abc", 0},
        {"-", 0},
        {"", 0},
        {"  ", 0},
        {"- 5", 0},
        {"0042", 42},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"99999999999999999999999", INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsStore::parseText(reinterpret_cast<const uint8_t*>(c.text), uint32_t(std::strlen(c.text))),
                  c.expected)
            << '"' << c.text << '"';
    }
}

TEST(SettingsStoreParse, StopsAtTheEndOfTheDataWithoutATerminator) {
    const uint8_t digits[] = {'1', '2', '3', '4'};
    // Four digits are there but a size of 2 admits only '1' and '2', giving 12. A null pointer
    // gives 0 even with a size of 4.
    EXPECT_EQ(SettingsStore::parseText(digits, 2), 12);
    EXPECT_EQ(SettingsStore::parseText(digits, 0), 0);
    EXPECT_EQ(SettingsStore::parseText(nullptr, 4), 0);
}

// Text is parsed, a number needs its four bytes, and other types fall back to the caller's
// default. The default 9 differs from what each planted value would itself give, so a 9 shows that
// the value was turned down.
TEST_F(SettingsStoreTest, ReadRulesByKindOfValue) {
    backend.putText("Text", " -2x");
    backend.putText("NoDigits", "none");
    backend.putText("Unterminated", "77", false);
    backend.putWord("Word", kSettingsNumber, 0xFFFFFFFFu);
    backend.putWord("Binary", kSettingsBinary, 5);
    backend.putWord("BigEndian", 5, 5);
    // The type is right, but two bytes cannot make a 32-bit number.
    backend.values["Short"] = MemoryBackend::Stored{kSettingsNumber, {7, 0}};
    backend.putText("Long", std::string(300, '9'));
    backend.putText("Fits", std::string(258, '0') + "");  // 258 digits and the NUL: 259 bytes

    EXPECT_EQ(SettingsStore::readInt("Text", 9), -2);
    EXPECT_EQ(SettingsStore::readInt("NoDigits", 9), 0);
    EXPECT_EQ(SettingsStore::readInt("Unterminated", 9), 77);
    EXPECT_EQ(SettingsStore::readInt("Word", 9), -1);
    EXPECT_EQ(SettingsStore::readInt("Binary", 9), 9);
    EXPECT_EQ(SettingsStore::readInt("BigEndian", 9), 9);
    EXPECT_EQ(SettingsStore::readInt("Short", 9), 9);
    // With its NUL the text takes 301 bytes. It is refused for its length, as the parser would
    // have clamped the nines to INT32_MAX.
    EXPECT_EQ(SettingsStore::readInt("Long", 9), 9);
    // Zero instead of 9 shows that the 259 bytes were accepted and parsed.
    EXPECT_EQ(SettingsStore::readInt("Fits", 9), 0);
    EXPECT_EQ(SettingsStore::readInt("Absent", -1), -1);
}

TEST_F(SettingsStoreTest, WritesA32BitNumber) {
    SettingsStore::writeInt("LastWalked", -1);
    ASSERT_EQ(backend.values.count("LastWalked"), 1u);
    EXPECT_EQ(backend.values["LastWalked"].type, kSettingsNumber);
    EXPECT_EQ(backend.values["LastWalked"].data, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(SettingsStore::readInt("LastWalked", 5), -1);
}

TEST_F(SettingsStoreTest, ProductRecordIsWrittenOnceAsTheDefaultValue) {
    // Reading an absent setting is enough to get the product record stored.
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 0), 0);
    ASSERT_EQ(backend.values.count(""), 1u);
    // A copy, because the map entry is replaced further down while the first bytes are still
    // needed for comparison.
    const MemoryBackend::Stored first = backend.values[""];
    EXPECT_EQ(first.type, kSettingsBinary);
    // Asserted before the memcmp, which would read past the end of a shorter vector.
    ASSERT_EQ(first.data.size(), 708u);
    uint8_t expected[ProductInfo::kRecordSize];
    ProductInfo::instance().serialize(expected);
    EXPECT_EQ(0, std::memcmp(first.data.data(), expected, sizeof expected));

    // A new version of the product leaves the stored record alone.
    gTestVersion = 2;
    ProductInfo::setSource(&testSource);
    // Makes sure the version did change, or the comparison after the write would prove nothing.
    ASSERT_EQ(ProductInfo::instance().versionMajor, 2u);
    SettingsStore::writeInt("TemplateId", 41);
    EXPECT_EQ(backend.values[""].data, first.data);

    // So does a default value of any other content.
    backend.values[""] = MemoryBackend::Stored{kSettingsText, {'x', 0}};
    SettingsStore::readInt("TemplateId", 0);
    EXPECT_EQ(backend.values[""].type, kSettingsText);
}

TEST_F(SettingsStoreTest, KeyIsNamedAfterTheProductIdCutTo20Characters) {
    gTestProductId = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ProductInfo::setSource(&testSource);
    SettingsStore::readInt("TemplateId", 0);
    // The 26 letters are cut after T, the twentieth. The second id has exactly 20 characters and
    // passes whole.
    EXPECT_EQ(backend.lastProductId, "ABCDEFGHIJKLMNOPQRST");
    gTestProductId = "ABCDEFGHIJKLMNOPQRST";
    ProductInfo::setSource(&testSource);
    SettingsStore::readInt("TemplateId", 0);
    EXPECT_EQ(backend.lastProductId, "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(SettingsStoreTest, WithoutAProductIdThereIsNoKey) {
    gTestProductId = "";
    ProductInfo::setSource(&testSource);
    // Planted so that a store that opened the key anyway would return 44 and not the default 3.
    backend.putWord("TemplateId", kSettingsNumber, 44);
    EXPECT_EQ(SettingsStore::readInt("TemplateId", 3), 3);
    SettingsStore::writeInt("FullScreen", 1);
    EXPECT_EQ(backend.opens, 0);
    EXPECT_EQ(backend.values.count("FullScreen"), 0u);
}

TEST_F(SettingsStoreTest, AKeyThatCannotBeOpenedGivesDefaultsAndDropsWrites) {
    backend.canOpen = false;
    EXPECT_EQ(SettingsStore::readInt("DirectX", 0), 0);
    SettingsStore::writeInt("DirectX", 1);
    // Empty also means that no product record was stored.
    EXPECT_TRUE(backend.values.empty());
}

TEST(ProductInfoRecord, StoredFormIsLittleEndianAtTheRecordOffsets) {
    ProductInfo r;
    std::memset(&r, 0, sizeof r);
    ProductInfo::setText(r.CompanyName, "Plenkor and a name that is far too long to fit", 47);
    ProductInfo::setText(r.ProductId, "Tilbex1", 7);
    r.versionMajor = 0x01020304;
    r.versionRevision = 7;
    r.moduleCreationTime.lowDateTime = 0xAABBCCDD;
    r.moduleCreationTime.highDateTime = 0x11223344;
    uint8_t bytes[ProductInfo::kRecordSize];
    r.serialize(bytes);
    // The first 30 characters end with "far", and byte 30 holds the NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes)), std::string("Plenkor and a name that is far").substr(0, 30));
    EXPECT_EQ(bytes[30], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 437)), "Tilbex1");
    // The low byte of 0x01020304 comes first, so 684 holds 04 and 687 holds 01.
    EXPECT_EQ(bytes[684], 0x04);
    EXPECT_EQ(bytes[687], 0x01);
    EXPECT_EQ(bytes[696], 7);
    // The low half of the time fills bytes 700 to 703 and the high half 704 to 707, each with its
    // low byte first.
    EXPECT_EQ(bytes[700], 0xDD);
    EXPECT_EQ(bytes[703], 0xAA);
    EXPECT_EQ(bytes[704], 0x44);
    EXPECT_EQ(bytes[707], 0x11);
    for (int i = 681; i < 684; ++i) EXPECT_EQ(bytes[i], 0);
}

TEST(ProductInfoRecord, BuiltInValuesFitTheirFields) {
    ProductInfo::setSource(nullptr);
    const ProductInfo& info = ProductInfo::instance();
    EXPECT_STREQ(info.ProductName, "Museum of Tilbex");
    // Keys are named after at most 20 characters of the id, so a built-in id within that length is
    // used uncut.
    EXPECT_GT(std::strlen(info.ProductId), 0u);
    EXPECT_LE(std::strlen(info.ProductId), 20u);
    EXPECT_EQ(info.versionMajor, 1u);
}

}  // namespace
