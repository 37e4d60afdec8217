/*
 * Reads asset bundles from memory or from a file, and builds them. Parse and ReadFile both send
 * the header and index through ParseIndex, then compare every asset with its CRC-32 before they
 * return an archive. Storage then holds either the bytes or the open file, and Data and
 * ContentHash choose between them by whether its path is empty. BundleWriter works in two stages:
 * Add collects assets, and Build resolves their references and lays out the same format that
 * ParseIndex takes apart, so a change to the layout has to be made in both.
 */
#include "platform/assets/bundle_archive.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace lark::assets {

namespace {

// File layout, little-endian throughout:
//   header  magic "LARKBNDL", u16 version, u16 flags (0), u32 asset count, u64 file size,
//           u32 index size, u32 index CRC-32
//   index   u16 bundle-name length, name; then per asset: u8 type, u8 reserved (0),
//           u16 name length, name, u32 reference count, u32 per reference, u64 data offset from
//           the start of the file, u64 data size, u32 data CRC-32
//   data    the assets' bytes, in index order, without padding
constexpr std::string_view kMagic = "LARKBNDL";
constexpr std::uint16_t kFormatVersion = 1;
// The sum of the header fields: 8 + 2 + 2 + 4 + 8 + 4 + 4. ReadFile reads this much before it
// knows how long the index is.
constexpr std::size_t kHeaderBytes = 32;

std::span<const std::byte> AsBytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

void PutU8(std::string& out, std::uint8_t value) {
    out.push_back(static_cast<char>(value));
}

template <typename T>
void PutLittle(std::string& out, T value) {
    // Shifting instead of copying memory gives the same file on every host: a 16-bit 0x0102 is
    // written as 02 01. Widening to 64 bits first keeps each shift within the type's width.
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    }
}

// Reads the index without ever stepping past its end.
class Reader {
public:
    // Both arguments are kept as views, so the text behind them has to outlive the reader.
    Reader(std::string_view data, std::string_view what) : data_(data), what_(what) {}

    template <typename T>
    T Little() {
        Need(sizeof(T));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // The step through unsigned char matters where char is signed: a byte of 0x80 would
            // otherwise widen to a negative number and fill the higher bits with ones.
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(data_[at_ + i])) << (8 * i);
        }
        at_ += sizeof(T);
        return static_cast<T>(value);
    }

    std::string Text(std::size_t size) {
        Need(size);
        std::string text(data_.substr(at_, size));
        at_ += size;
        return text;
    }

    bool AtEnd() const { return at_ == data_.size(); }

private:
    void Need(std::size_t size) const {
        // Written as a subtraction because at_ never passes the end, whereas at_ + size could wrap
        // round for a huge size and seem to fit.
        if (data_.size() - at_ < size) {
            throw BundleError(std::string(what_) + ": the index ends early");
        }
    }

    std::string_view data_;
    std::string_view what_;
    std::size_t at_ = 0;
};

// MD5, fed in pieces, so that a file can be hashed without holding all of it.
class Md5 {
public:
    // Completes a partly filled block first, then hashes whole blocks straight from the input and
    // keeps the rest. After 100 bytes one block is done and 36 wait; 30 more complete the second
    // block with 28 and leave 2. Between calls pendingSize_ is below 64.
    void Update(std::span<const std::byte> data) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        std::size_t left = data.size();
        total_ += left;
        if (pendingSize_ > 0) {
            const std::size_t take = std::min(left, kBlock - pendingSize_);
            std::memcpy(pending_.data() + pendingSize_, bytes, take);
            pendingSize_ += take;
            bytes += take;
            left -= take;
            if (pendingSize_ < kBlock) {
                return;
            }
            Block(pending_.data());
            pendingSize_ = 0;
        }
        for (; left >= kBlock; bytes += kBlock, left -= kBlock) {
            Block(bytes);
        }
        std::memcpy(pending_.data(), bytes, left);
        pendingSize_ = left;
    }

    Hash128 Final() {
        // Taken before the padding goes through Update, which adds to total_ as well; the length
        // written must be that of the message alone.
        const std::uint64_t bits = total_ * 8;
        std::string tail(1, static_cast<char>(0x80));
        // Pads until 8 bytes are left in a block for the length. With 60 bytes waiting there is no
        // room, so the padding runs on to 120 and the length ends a second block at 128. This
        // changes the running state, so Final can be called once per object.
        while ((pendingSize_ + tail.size()) % kBlock != kBlock - 8) {
            tail.push_back('\0');
        }
        PutLittle<std::uint64_t>(tail, bits);
        Update(AsBytes(tail));
        Hash128 hash;
        for (std::size_t w = 0; w < 4; ++w) {
            for (std::size_t i = 0; i < 4; ++i) {
                hash.bytes[w * 4 + i] = static_cast<std::uint8_t>(state_[w] >> (8 * i));
            }
        }
        return hash;
    }

private:
    static constexpr std::size_t kBlock = 64;
    static constexpr std::array<std::uint32_t, 64> kShift = {
        7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
        14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
        4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

    // Built on first use and then shared; initialisation of a local static is thread-safe. Entry i
    // is the whole part of |sin(i + 1)| times 2 to the power of 32, with the angle in radians.
    static const std::array<std::uint32_t, 64>& Constants() {
        static const auto table = [] {
            std::array<std::uint32_t, 64> k{};
            for (std::size_t i = 0; i < k.size(); ++i) {
                k[i] =
                    static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
            }
            return k;
        }();
        return table;
    }

    // One of the 64 steps, with its round's function, word and rotation fixed when it is compiled:
    // every bundle read from the cache is hashed, and a loop that picks them as it goes is slow.
    template <std::size_t I>
    static void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                     const std::uint32_t* m, const std::uint32_t* k) {
        std::uint32_t f = 0;
        if constexpr (I < 16) {
            f = (b & c) | (~b & d);
        } else if constexpr (I < 32) {
            f = (d & b) | (~d & c);
        } else if constexpr (I < 48) {
            f = b ^ c ^ d;
        } else {
            f = c ^ (b | ~d);
        }
        // Each round walks the 16 message words in its own order: step 17 takes word (5 * 17 + 1)
        // % 16 = 6 and step 33 takes word (3 * 33 + 5) % 16 = 8.
        constexpr std::size_t kWord = I < 16   ? I
                                      : I < 32 ? (5 * I + 1) % 16
                                      : I < 48 ? (3 * I + 5) % 16
                                               : (7 * I) % 16;
        // The sums are meant to wrap at 32 bits, which unsigned arithmetic guarantees; a wider or
        // signed type here would change the hash.
        a = b + std::rotl(f + a + k[I] + m[kWord], static_cast<int>(kShift[I]));
    }

    void Block(const unsigned char* p) {
        const std::uint32_t* k = Constants().data();
        std::array<std::uint32_t, 16> words{};
        std::uint32_t* m = words.data();
        for (std::size_t i = 0; i < 16; ++i) {
            m[i] = std::uint32_t(p[i * 4]) | std::uint32_t(p[i * 4 + 1]) << 8 |
                   std::uint32_t(p[i * 4 + 2]) << 16 | std::uint32_t(p[i * 4 + 3]) << 24;
        }
        // The four working words take turns as the one a step writes.
        std::array<std::uint32_t, 4> v = state_;
        // Expands to steps 0 to 63, and the comma fold runs them strictly from left to right,
        // which matters since each uses the result of the one before. Step 0 writes v[0], step 1
        // writes v[3], then v[2] and v[1], so the words change roles without being copied.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (Step<I>(v[(4 - I % 4) % 4], v[(5 - I % 4) % 4], v[(6 - I % 4) % 4], v[(7 - I % 4) % 4], m, k),
             ...);
        }(std::make_index_sequence<64>{});
        for (std::size_t w = 0; w < 4; ++w) {
            state_[w] += v[w];
        }
    }

    std::array<std::uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<unsigned char, kBlock> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

// The CRC-32 tables for eight bytes at a time: table k gives the CRC of a byte followed by k zero
// bytes, so one step folds eight bytes with eight lookups and no dependency between them.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 holds the CRC of each single byte, lowest bit first. Entry 128 shifts down to 1 in seven
// rounds, and the eighth shifts that bit out and leaves 0xEDB88320.
CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        tables[0][i] = c;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t previous = tables[k - 1][i];
            // Runs the previous table's entry through one more zero byte, the same step as the
            // byte loop in ExtendCrc with a zero input.
            tables[k][i] = tables[0][previous & 0xFF] ^ (previous >> 8);
        }
    }
    return tables;
}

// Extends a running CRC-32 (before its final inversion) by the bytes.
std::uint32_t ExtendCrc(std::uint32_t crc, std::span<const std::byte> data) {
    static const CrcTables tables = MakeCrcTables();
    // Plain pointers, for the same reason as in the hash above.
    const std::uint32_t* t0 = tables[0].data();
    const std::uint32_t* t1 = tables[1].data();
    const std::uint32_t* t2 = tables[2].data();
    const std::uint32_t* t3 = tables[3].data();
    const std::uint32_t* t4 = tables[4].data();
    const std::uint32_t* t5 = tables[5].data();
    const std::uint32_t* t6 = tables[6].data();
    const std::uint32_t* t7 = tables[7].data();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::size_t left = data.size();
    constexpr std::size_t kStep = 8;
    for (; left >= kStep; bytes += kStep, left -= kStep) {
        // The running CRC is four bytes wide, so it mixes into the first four bytes only. The
        // first byte has seven more after it in this step and uses t7, the last has none and uses
        // t0.
        const std::uint32_t low = crc ^ (std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                         std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
        crc = t7[low & 0xFF] ^ t6[(low >> 8) & 0xFF] ^ t5[(low >> 16) & 0xFF] ^ t4[low >> 24] ^ t3[bytes[4]] ^
              t2[bytes[5]] ^ t1[bytes[6]] ^ t0[bytes[7]];
    }
    for (; left > 0; ++bytes, --left) {
        crc = t0[(crc ^ *bytes) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

// Serves as the start value and as the mask of the final inversion, so every use of ExtendCrc has
// to apply it at both ends.
constexpr std::uint32_t kCrcStart = 0xFFFFFFFFu;

// The position in this table is the type's number in the file and in AssetType, so the order must
// follow the enum. Position 0 is no type: IsValidType refuses it and AssetTypeFromName starts
// looking at 1.
constexpr std::array<std::string_view, 9> kTypeNames = {"",      "text",   "json",   "audio",   "picture",
                                                        "model", "motion", "binary", "linelist"};

bool IsValidType(std::uint8_t type) {
    return type >= 1 && type < kTypeNames.size();
}

}  // namespace

std::string_view AssetTypeName(AssetType type) {
    auto index = static_cast<std::size_t>(type);
    return index < kTypeNames.size() ? kTypeNames[index] : std::string_view{};
}

std::optional<AssetType> AssetTypeFromName(std::string_view name) {
    for (std::size_t i = 1; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name) {
            return static_cast<AssetType>(i);
        }
    }
    return std::nullopt;
}

std::string Hash128::ToHex() const {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (auto byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

// Takes exactly 32 digits in either case, while ToHex writes lower case. Each pair makes one byte:
// "7f" is 7 * 16 + 15 = 127. A wrong length or any other character gives nothing, never a partly
// filled hash.
std::optional<Hash128> Hash128::FromHex(std::string_view text) {
    if (text.size() != 32) {
        return std::nullopt;
    }
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    Hash128 hash;
    for (std::size_t i = 0; i < 16; ++i) {
        int high = digit(text[i * 2]);
        int low = digit(text[i * 2 + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        hash.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return hash;
}

Hash128 Hash128::Of(std::span<const std::byte> data) {
    Md5 md5;
    md5.Update(data);
    return md5.Final();
}

Hash128 Hash128::Of(std::string_view data) {
    return Of(AsBytes(data));
}

bool Hash128::IsZero() const {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::uint32_t Crc32(std::span<const std::byte> data) {
    return ExtendCrc(kCrcStart, data) ^ kCrcStart;
}

std::uint32_t Crc32(std::string_view data) {
    return Crc32(AsBytes(data));
}

bool IsSafeFileName(std::string_view name) {
    // Refusing a leading dot covers "." and ".." along with dot files.
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Compared as unsigned so that bytes from 0x80 up, as in UTF-8 names, do not turn negative
        // and count as control characters.
        auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

// Slashes may divide the name, but each part has to pass IsSafeFileName. "a/b" passes; "/a",
// "a//b" and "a/" fail on an empty part, and "a/../b" fails on the dots.
bool IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        auto slash = name.find('/', start);
        auto part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsSafeFileName(part)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

// Where an archive's bytes are: all in memory, or in a file that is read as assets are asked for.
struct BundleArchive::Storage {
    std::string bytes;
    // Empty while the archive is in memory. The methods decide by this field where the bytes are,
    // so it may be set only together with an open file.
    std::filesystem::path path;
    std::uint64_t fileSize = 0;
    // Guards the file's single read position and the cached hash.
    std::mutex mutex;
    std::ifstream file;
    std::optional<Hash128> hash;
};

namespace {

// Where the index size stands in the header: after the magic, version, flags, asset count and file
// size, 8 + 2 + 2 + 4 + 8.
constexpr std::size_t kIndexSizeAt = 24;
// Files are read and checked in pieces of this size, so that a large one never sits in memory.
constexpr std::size_t kReadPiece = 256 * 1024;

std::uint32_t ReadLittle32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// Reads size bytes at offset, handing each piece to `use`; false when the file ends first.
template <class Use>
bool ReadPieces(std::ifstream& file, std::uint64_t offset, std::uint64_t size, Use use) {
    // Clears the failure a previous short read may have left; with it still set, neither the seek
    // nor the reads would work.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    std::string piece;
    while (size > 0) {
        // The last piece is only as long as what remains: 600 KiB come as 256, 256 and 88. The
        // buffer is reused, so `use` must not keep the view it is given.
        piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, kReadPiece)));
        if (!file.read(piece.data(), static_cast<std::streamsize>(piece.size()))) {
            return false;
        }
        use(std::string_view(piece));
        size -= piece.size();
    }
    return true;
}

}  // namespace

// Needs the header and the complete index in head, but no asset data. Each value is checked before
// anything relies on it, and any failure throws BundleError. The archive it returns has no storage
// yet; the caller checks the assets' contents and attaches it.
BundleArchive BundleArchive::ParseIndex(std::string_view head, std::uint64_t fileSize) {
    if (head.size() < kHeaderBytes || head.substr(0, kMagic.size()) != kMagic) {
        throw BundleError("bundle archive: not a bundle (no LARKBNDL header)");
    }
    Reader header(head.substr(kMagic.size(), kHeaderBytes - kMagic.size()), "bundle archive");
    auto version = header.Little<std::uint16_t>();
    auto flags = header.Little<std::uint16_t>();
    auto count = header.Little<std::uint32_t>();
    auto declaredSize = header.Little<std::uint64_t>();
    auto indexSize = header.Little<std::uint32_t>();
    auto indexCrc = header.Little<std::uint32_t>();
    if (version != kFormatVersion || flags != 0) {
        throw BundleError("bundle archive: format version " + std::to_string(version) +
                          " is not one this build reads");
    }
    if (declaredSize != fileSize) {
        throw BundleError("bundle archive: " + std::to_string(fileSize) + " bytes where the header says " +
                          std::to_string(declaredSize) + " (truncated or padded)");
    }
    // The index checksum does not cover the header, so the count is limited here before it is used
    // to reserve memory.
    if (count > kMaxAssets) {
        throw BundleError("bundle archive: " + std::to_string(count) + " assets is more than the limit");
    }
    // The index must fit both the file and the part handed in. ReadFile passes the bare header
    // when the declared index is too long for the file, and counts on this check to report it.
    if (indexSize > fileSize - kHeaderBytes || indexSize > head.size() - kHeaderBytes) {
        throw BundleError("bundle archive: the index runs past the end of the file");
    }
    std::string_view index = head.substr(kHeaderBytes, indexSize);
    if (Crc32(index) != indexCrc) {
        throw BundleError("bundle archive: the index is corrupt (checksum mismatch)");
    }

    BundleArchive archive;
    Reader reader(index, "bundle archive");
    archive.name_ = reader.Text(reader.Little<std::uint16_t>());
    if (!IsSafeFileName(archive.name_)) {
        throw BundleError("bundle archive: the bundle name '" + archive.name_ + "' is not a safe file name");
    }
    const std::string what = "bundle '" + archive.name_ + "'";
    const std::uint64_t dataStart = kHeaderBytes + indexSize;
    archive.assets_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        BundleAsset asset;
        auto type = reader.Little<std::uint8_t>();
        // Reads past the reserved byte; leaving this out would shift every later field by one.
        reader.Little<std::uint8_t>();
        asset.name = reader.Text(reader.Little<std::uint16_t>());
        if (!IsValidType(type)) {
            throw BundleError(what + ": asset '" + asset.name + "' has the unknown type " +
                              std::to_string(type));
        }
        asset.type = static_cast<AssetType>(type);
        if (!IsSafeAssetName(asset.name)) {
            throw BundleError(what + ": the asset name '" + asset.name + "' is not safe");
        }
        auto refCount = reader.Little<std::uint32_t>();
        // Limits how many numbers the loop below collects for one asset.
        if (refCount > count) {
            throw BundleError(what + ": asset '" + asset.name + "' has more references than assets");
        }
        for (std::uint32_t r = 0; r < refCount; ++r) {
            auto ref = reader.Little<std::uint32_t>();
            // Compared with the total and not with i, so an asset may refer to one that comes
            // later. References can then index assets_ without a check of its own.
            if (ref >= count) {
                throw BundleError(what + ": asset '" + asset.name + "' references a missing asset");
            }
            asset.references.push_back(ref);
        }
        asset.offset = reader.Little<std::uint64_t>();
        asset.size = reader.Little<std::uint64_t>();
        asset.crc = reader.Little<std::uint32_t>();
        // The order of the tests matters: once the offset is known to be within the file, the
        // subtraction cannot wrap, while offset + size could. An empty asset may lie exactly at
        // the end of the file.
        if (asset.offset < dataStart || asset.offset > fileSize || asset.size > fileSize - asset.offset) {
            throw BundleError(what + ": asset '" + asset.name + "' lies outside the file");
        }
        archive.assets_.push_back(std::move(asset));
    }
    if (!reader.AtEnd()) {
        throw BundleError(what + ": the index has bytes past its last asset");
    }
    // The keys are views of the names inside assets_, so this waits until the vector has stopped
    // growing. Type and name together form the key, so a text and a picture may share a name.
    std::map<std::pair<AssetType, std::string_view>, std::uint32_t> seen;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto& asset = archive.assets_[i];
        if (!seen.emplace(std::pair{asset.type, std::string_view(asset.name)}, i).second) {
            throw BundleError(what + ": the asset '" + asset.name + "' appears twice");
        }
    }
    return archive;
}

BundleArchive BundleArchive::Parse(std::string bytes) {
    if (bytes.size() > kMaxArchiveBytes) {
        throw BundleError("bundle archive: " + std::to_string(bytes.size()) +
                          " bytes is more than the limit of " + std::to_string(kMaxArchiveBytes));
    }
    BundleArchive archive = ParseIndex(bytes, bytes.size());
    for (const auto& asset : archive.assets_) {
        if (Crc32(std::string_view(bytes).substr(asset.offset, asset.size)) != asset.crc) {
            throw BundleError("bundle '" + archive.name_ + "': asset '" + asset.name +
                              "' is corrupt (checksum mismatch)");
        }
    }
    // The bytes are moved only now, after the last check that views them.
    archive.storage_ = std::make_shared<Storage>();
    archive.storage_->bytes = std::move(bytes);
    return archive;
}

// Turns a BundleError into an empty result and, if asked, its message; other exceptions still
// reach the caller. The error text is left untouched on success.
std::optional<BundleArchive> BundleArchive::TryParse(std::string bytes, std::string* error) {
    try {
        return Parse(std::move(bytes));
    } catch (const BundleError& e) {
        if (error) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

BundleArchive BundleArchive::ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        throw BundleError(path.string() + ": cannot read the bundle (" + ec.message() + ")");
    }
    if (size > kMaxArchiveBytes) {
        throw BundleError(path.string() + ": " + std::to_string(size) +
                          " bytes is more than the limit of a bundle");
    }
    auto storage = std::make_shared<Storage>();
    storage->path = path;
    storage->fileSize = size;
    std::ifstream& in = storage->file;
    // The checks and every later read go through this one open file, which stays what it was
    // even when the cache removes or replaces the name.
    in.open(path, std::ios::binary);
    if (!in) {
        throw BundleError(path.string() + ": cannot read the bundle");
    }
    try {
        std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderBytes)), '\0');
        if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) {
            throw BundleError("cannot read the bundle");
        }
        // A file shorter than a header skips this and goes to ParseIndex as it is, which refuses
        // it as not a bundle.
        if (head.size() == kHeaderBytes) {
            const std::uint64_t indexSize = ReadLittle32(head, kIndexSizeAt);
            if (indexSize <= size - kHeaderBytes) {
                head.resize(kHeaderBytes + indexSize);
                if (!in.read(head.data() + kHeaderBytes, static_cast<std::streamsize>(indexSize))) {
                    throw BundleError("cannot read the bundle");
                }
            }
        }
        BundleArchive archive = ParseIndex(head, size);
        for (const auto& asset : archive.assets_) {
            std::uint32_t crc = kCrcStart;
            const bool read = ReadPieces(in, asset.offset, asset.size, [&crc](std::string_view piece) {
                crc = ExtendCrc(crc, AsBytes(piece));
            });
            if (!read) {
                throw BundleError("cannot read the bundle");
            }
            if ((crc ^ kCrcStart) != asset.crc) {
                throw BundleError("bundle '" + archive.name_ + "': asset '" + asset.name +
                                  "' is corrupt (checksum mismatch)");
            }
        }
        archive.storage_ = std::move(storage);
        return archive;
    } catch (const BundleError& e) {
        // Adds the path to errors from ParseIndex and the checks in this block, which do not know
        // it. The errors thrown above the try name it themselves.
        throw BundleError(path.string() + ": " + e.what());
    }
}

std::string BundleArchive::Data(const BundleAsset& asset) const {
    if (!storage_) {
        return {};
    }
    if (storage_->path.empty()) {
        return std::string(std::string_view(storage_->bytes).substr(asset.offset, asset.size));
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(asset.size));
    // Seeking and reading must happen as one step, or two threads would move each other's position
    // in the shared file. The in-memory branch only copies and takes no lock.
    std::lock_guard lock(storage_->mutex);
    const bool read = ReadPieces(storage_->file, asset.offset, asset.size,
                                 [&data](std::string_view piece) { data += piece; });
    // Checked when the archive was read; a file changed since then gives nothing wrong.
    if (!read || Crc32(data) != asset.crc) {
        throw BundleError(storage_->path.string() + ": asset '" + asset.name + "' no longer reads as it did");
    }
    return data;
}

// Covers the whole bundle, header and index included. It is worked out on first request and kept;
// the lock is held meanwhile, so a second caller waits and then gets the stored value. A failed
// read throws and stores nothing.
Hash128 BundleArchive::ContentHash() const {
    if (!storage_) {
        return Hash128::Of(std::string_view{});
    }
    std::lock_guard lock(storage_->mutex);
    if (!storage_->hash) {
        if (storage_->path.empty()) {
            storage_->hash = Hash128::Of(storage_->bytes);
        } else {
            Md5 md5;
            if (!ReadPieces(storage_->file, 0, storage_->fileSize,
                            [&md5](std::string_view piece) { md5.Update(AsBytes(piece)); })) {
                throw BundleError(storage_->path.string() + ": cannot read the bundle");
            }
            storage_->hash = md5.Final();
        }
    }
    return *storage_->hash;
}

// Writes nothing: the file must already hold the same bytes, which are not compared here, though
// Data checks an asset's CRC-32 when it reads it. If the file cannot be opened, the archive stays
// in memory.
void BundleArchive::MoveToFile(const std::filesystem::path& path) {
    if (!storage_ || !storage_->path.empty()) {
        return;
    }
    auto storage = std::make_shared<Storage>();
    storage->file.open(path, std::ios::binary);
    if (!storage->file) {
        return;
    }
    storage->path = path;
    storage->fileSize = storage_->bytes.size();
    // The content is taken to be the same, so a hash already worked out is carried over and the
    // file need not be read for it.
    storage->hash = storage_->hash;
    storage_ = std::move(storage);
}

// Empty for an archive that reads from a file. The view points into the storage, so it must not be
// used after MoveToFile has replaced that.
std::string_view BundleArchive::Bytes() const {
    return storage_ ? std::string_view(storage_->bytes) : std::string_view{};
}

const BundleAsset* BundleArchive::Find(std::string_view name, AssetType type) const {
    auto it = std::find_if(assets_.begin(), assets_.end(),
                           [&](const BundleAsset& a) { return a.type == type && a.name == name; });
    return it == assets_.end() ? nullptr : &*it;
}

// Where several types share the name, the one first in the index is returned. The pointer leads
// into assets_ and lasts only as long as that does.
const BundleAsset* BundleArchive::Find(std::string_view name) const {
    auto it =
        std::find_if(assets_.begin(), assets_.end(), [&](const BundleAsset& a) { return a.name == name; });
    return it == assets_.end() ? nullptr : &*it;
}

std::vector<const BundleAsset*> BundleArchive::FindAll(AssetType type) const {
    std::vector<const BundleAsset*> found;
    for (const auto& asset : assets_) {
        if (asset.type == type) {
            found.push_back(&asset);
        }
    }
    return found;
}

// The asset has to come from this archive, since its references are positions in this archive's
// own list.
std::vector<const BundleAsset*> BundleArchive::References(const BundleAsset& asset) const {
    std::vector<const BundleAsset*> found;
    for (auto index : asset.references) {
        found.push_back(&assets_[index]);
    }
    return found;
}

BundleWriter::BundleWriter(std::string bundleName) : bundleName_(std::move(bundleName)) {
    if (!IsSafeFileName(bundleName_)) {
        throw BundleError("bundle name '" + bundleName_ + "' is not a safe file name");
    }
}

// Returns the asset's position, which is also its index in the finished bundle. References are
// given by type and name and looked up in Build, so they may name assets that are added later.
std::uint32_t BundleWriter::Add(AssetType type, std::string name, std::string data,
                                std::vector<std::pair<AssetType, std::string>> references) {
    if (!IsSafeAssetName(name)) {
        throw BundleError("bundle '" + bundleName_ + "': the asset name '" + name + "' is not safe");
    }
    for (const auto& p : pending_) {
        if (p.type == type && p.name == name) {
            throw BundleError("bundle '" + bundleName_ + "': the " + std::string(AssetTypeName(type)) + " '" +
                              name + "' is added twice");
        }
    }
    if (pending_.size() >= kMaxAssets) {
        throw BundleError("bundle '" + bundleName_ + "': more than " + std::to_string(kMaxAssets) +
                          " assets");
    }
    pending_.push_back({type, std::move(name), std::move(data), std::move(references)});
    return static_cast<std::uint32_t>(pending_.size() - 1);
}

std::string BundleWriter::Build() const {
    std::map<std::pair<AssetType, std::string_view>, std::uint32_t> indexOf;
    for (std::uint32_t i = 0; i < pending_.size(); ++i) {
        indexOf.emplace(std::pair{pending_[i].type, std::string_view(pending_[i].name)}, i);
    }
    // The size is needed before the index is written, since each entry holds an absolute data
    // offset. A bundle "ui" with one asset "a" and no references takes 4 + 29 = 33 bytes, so its
    // data starts at 32 + 33 = 65. The terms must match the fields written below one for one.
    std::uint64_t indexSize = 2 + bundleName_.size();
    for (const auto& p : pending_) {
        indexSize += 1 + 1 + 2 + p.name.size() + 4 + 4 * p.references.size() + 8 + 8 + 4;
    }
    std::string index;
    PutLittle<std::uint16_t>(index, static_cast<std::uint16_t>(bundleName_.size()));
    index += bundleName_;
    std::uint64_t offset = kHeaderBytes + indexSize;
    for (const auto& p : pending_) {
        PutU8(index, static_cast<std::uint8_t>(p.type));
        PutU8(index, 0);
        PutLittle<std::uint16_t>(index, static_cast<std::uint16_t>(p.name.size()));
        index += p.name;
        PutLittle<std::uint32_t>(index, static_cast<std::uint32_t>(p.references.size()));
        for (const auto& [type, name] : p.references) {
            auto it = indexOf.find({type, std::string_view(name)});
            if (it == indexOf.end()) {
                throw BundleError("bundle '" + bundleName_ + "': '" + p.name + "' references the missing " +
                                  std::string(AssetTypeName(type)) + " '" + name + "'");
            }
            PutLittle<std::uint32_t>(index, it->second);
        }
        PutLittle<std::uint64_t>(index, offset);
        PutLittle<std::uint64_t>(index, p.data.size());
        PutLittle<std::uint32_t>(index, Crc32(p.data));
        offset += p.data.size();
    }
    // By now offset has passed every asset and equals the size of the whole file, which is what
    // the header records.
    if (offset > kMaxArchiveBytes || index.size() > UINT32_MAX) {
        throw BundleError("bundle '" + bundleName_ + "': " + std::to_string(offset) +
                          " bytes is more than the limit");
    }
    std::string out(kMagic);
    PutLittle<std::uint16_t>(out, kFormatVersion);
    PutLittle<std::uint16_t>(out, 0);
    PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(pending_.size()));
    PutLittle<std::uint64_t>(out, offset);
    PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(index.size()));
    PutLittle<std::uint32_t>(out, Crc32(index));
    out += index;
    // Same order as the loop that gave out the offsets, and with nothing in between; otherwise the
    // entries would point at the wrong bytes.
    for (const auto& p : pending_) {
        out += p.data;
    }
    return out;
}

}  // namespace lark::assets
