#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A Windows FILETIME: 100-nanosecond intervals since 1 January 1601 (UTC),
// low double word first.
struct FileTime {
    uint32_t lowDateTime;
    uint32_t highDateTime;
};

// The module's product facts, read once per process into a fixed record of
// 708 bytes. The record is also stored byte for byte as the default value of
// the settings key, so its layout is a stored format: do not reorder fields.
// Every text field is one byte longer than the most characters copied into
// it and zero-filled, so each text stays NUL-terminated.
struct ProductInfo {
    char CompanyName[31];
    char CompanyURL[101];
    char CompanyRegURL[101];
    char CompanyEmail[31];
    char LegalCopyright[101];
    char OriginalFilename[31];
    char ProductName[41];
    char ProductId[21];
    char ProductEdition[21];
    char ProductURL[101];
    char FileDescription[101];
    uint8_t reserved[3];
    uint32_t versionMajor;
    uint32_t versionMinor;
    uint32_t versionBuild;
    uint32_t versionRevision;
    FileTime moduleCreationTime;

    static constexpr size_t kRecordSize = 708;

    // Fills a zeroed record. The platform hands one in: the Windows module
    // reads its version resource; without one the values built into the
    // program are used.
    using Source = void (*)(ProductInfo& record);

    // The record of this process, built on first use and kept.
    static const ProductInfo& instance();
    // Chooses where the record comes from. Call it before the first
    // `instance`; a record already built is forgotten and read again.
    static void setSource(Source source);
    // The values built into the program, and the program file's time.
    static void fillBuiltIn(ProductInfo& record);
    // Where that time comes from: the platform hands in how to read the
    // program file's creation time (or its last change); without one, and
    // when it answers zero, the time is zero. A record already built is
    // forgotten and read again.
    using TimeSource = FileTime (*)();
    static void setProgramTimeSource(TimeSource source);

    // Copies at most N - 1 bytes of `text` (or `length` bytes, whichever is
    // less) into a zeroed text field; the rest of the field stays zero.
    template <size_t N>
    static void setText(char (&field)[N], const char* text, size_t length) {
        copyText(field, N, text, length);
    }
    static void copyText(char* field, size_t fieldSize, const char* text, size_t length);

    // The stored form: the fields in order, integers little-endian.
    void serialize(uint8_t (&out)[kRecordSize]) const;
};

static_assert(sizeof(ProductInfo) == ProductInfo::kRecordSize, "the product record is 708 bytes");
static_assert(offsetof(ProductInfo, CompanyURL) == 31, "record layout");
static_assert(offsetof(ProductInfo, CompanyRegURL) == 132, "record layout");
static_assert(offsetof(ProductInfo, CompanyEmail) == 233, "record layout");
static_assert(offsetof(ProductInfo, LegalCopyright) == 264, "record layout");
static_assert(offsetof(ProductInfo, OriginalFilename) == 365, "record layout");
static_assert(offsetof(ProductInfo, ProductName) == 396, "record layout");
static_assert(offsetof(ProductInfo, ProductId) == 437, "record layout");
static_assert(offsetof(ProductInfo, ProductEdition) == 458, "record layout");
static_assert(offsetof(ProductInfo, ProductURL) == 479, "record layout");
static_assert(offsetof(ProductInfo, FileDescription) == 580, "record layout");
static_assert(offsetof(ProductInfo, reserved) == 681, "record layout");
static_assert(offsetof(ProductInfo, versionMajor) == 684, "record layout");
static_assert(offsetof(ProductInfo, versionMinor) == 688, "record layout");
static_assert(offsetof(ProductInfo, versionBuild) == 692, "record layout");
static_assert(offsetof(ProductInfo, versionRevision) == 696, "record layout");
static_assert(offsetof(ProductInfo, moduleCreationTime) == 700, "record layout");
static_assert(std::is_trivially_copyable<ProductInfo>::value && std::is_standard_layout<ProductInfo>::value,
              "the product record is stored byte for byte");
