#include "platform/assets/bundle_archive.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <map>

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
constexpr std::size_t kHeaderBytes = 32;

std::span<const std::byte> AsBytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

void PutU8(std::string& out, std::uint8_t value) {
    out.push_back(static_cast<char>(value));
}

template <typename T>
void PutLittle(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    }
}

// Reads the index without ever stepping past its end.
class Reader {
public:
    Reader(std::string_view data, std::string_view what) : data_(data), what_(what) {}

    template <typename T>
    T Little() {
        Need(sizeof(T));
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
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
        if (data_.size() - at_ < size) {
            throw BundleError(std::string(what_) + ": the index ends early");
        }
    }

    std::string_view data_;
    std::string_view what_;
    std::size_t at_ = 0;
};

struct Md5 {
    std::array<std::uint32_t, 64> k{};
    static constexpr std::array<std::uint32_t, 64> kShift = {
        7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
        14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
        4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

    Md5() {
        for (std::size_t i = 0; i < k.size(); ++i) {
            k[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
        }
    }

    Hash128 Digest(std::span<const std::byte> data) const {
        std::uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
        std::string tail(reinterpret_cast<const char*>(data.data()) + (data.size() / 64) * 64,
                         data.size() % 64);
        tail.push_back(static_cast<char>(0x80));
        while (tail.size() % 64 != 56) {
            tail.push_back('\0');
        }
        PutLittle<std::uint64_t>(tail, static_cast<std::uint64_t>(data.size()) * 8);
        // Plain pointers and shifts in the loop: every bundle read from the cache is hashed, and
        // an unoptimised build would otherwise make a call of each index and rotation.
        const std::uint32_t* constants = k.data();
        const std::uint32_t* shifts = kShift.data();
        auto block = [&](const unsigned char* p) {
            std::array<std::uint32_t, 16> words{};
            std::uint32_t* m = words.data();
            for (std::size_t i = 0; i < 16; ++i) {
                m[i] = std::uint32_t(p[i * 4]) | std::uint32_t(p[i * 4 + 1]) << 8 |
                       std::uint32_t(p[i * 4 + 2]) << 16 | std::uint32_t(p[i * 4 + 3]) << 24;
            }
            std::uint32_t a = a0, b = b0, c = c0, d = d0;
            for (std::uint32_t i = 0; i < 64; ++i) {
                std::uint32_t f = 0, g = 0;
                if (i < 16) {
                    f = (b & c) | (~b & d);
                    g = i;
                } else if (i < 32) {
                    f = (d & b) | (~d & c);
                    g = (5 * i + 1) % 16;
                } else if (i < 48) {
                    f = b ^ c ^ d;
                    g = (3 * i + 5) % 16;
                } else {
                    f = c ^ (b | ~d);
                    g = (7 * i) % 16;
                }
                f = f + a + constants[i] + m[g];
                a = d;
                d = c;
                c = b;
                b = b + ((f << shifts[i]) | (f >> (32 - shifts[i])));
            }
            a0 += a;
            b0 += b;
            c0 += c;
            d0 += d;
        };
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        for (std::size_t at = 0; at + 64 <= data.size(); at += 64) {
            block(bytes + at);
        }
        for (std::size_t at = 0; at < tail.size(); at += 64) {
            block(reinterpret_cast<const unsigned char*>(tail.data()) + at);
        }
        Hash128 hash;
        std::uint32_t words[] = {a0, b0, c0, d0};
        for (std::size_t w = 0; w < 4; ++w) {
            for (std::size_t i = 0; i < 4; ++i) {
                hash.bytes[w * 4 + i] = static_cast<std::uint8_t>(words[w] >> (8 * i));
            }
        }
        return hash;
    }
};

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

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
    static const Md5 md5;
    return md5.Digest(data);
}

Hash128 Hash128::Of(std::string_view data) {
    return Of(AsBytes(data));
}

bool Hash128::IsZero() const {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::uint32_t Crc32(std::span<const std::byte> data) {
    static const auto table = MakeCrcTable();
    // Plain pointers, for the same reason as in the hash above.
    const std::uint32_t* entries = table.data();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < data.size(); ++i) {
        crc = entries[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Crc32(std::string_view data) {
    return Crc32(AsBytes(data));
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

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

BundleArchive BundleArchive::Parse(std::string bytes) {
    if (bytes.size() > kMaxArchiveBytes) {
        throw BundleError("bundle archive: " + std::to_string(bytes.size()) +
                          " bytes is more than the limit of " + std::to_string(kMaxArchiveBytes));
    }
    if (bytes.size() < kHeaderBytes || std::string_view(bytes).substr(0, kMagic.size()) != kMagic) {
        throw BundleError("bundle archive: not a bundle (no LARKBNDL header)");
    }
    Reader header(std::string_view(bytes).substr(kMagic.size(), kHeaderBytes - kMagic.size()),
                  "bundle archive");
    auto version = header.Little<std::uint16_t>();
    auto flags = header.Little<std::uint16_t>();
    auto count = header.Little<std::uint32_t>();
    auto fileSize = header.Little<std::uint64_t>();
    auto indexSize = header.Little<std::uint32_t>();
    auto indexCrc = header.Little<std::uint32_t>();
    if (version != kFormatVersion || flags != 0) {
        throw BundleError("bundle archive: format version " + std::to_string(version) +
                          " is not one this build reads");
    }
    if (fileSize != bytes.size()) {
        throw BundleError("bundle archive: " + std::to_string(bytes.size()) +
                          " bytes where the header says " + std::to_string(fileSize) +
                          " (truncated or padded)");
    }
    if (count > kMaxAssets) {
        throw BundleError("bundle archive: " + std::to_string(count) + " assets is more than the limit");
    }
    if (indexSize > bytes.size() - kHeaderBytes) {
        throw BundleError("bundle archive: the index runs past the end of the file");
    }
    std::string_view index = std::string_view(bytes).substr(kHeaderBytes, indexSize);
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
    std::map<std::pair<AssetType, std::string_view>, std::uint32_t> seen;
    archive.assets_.reserve(count);
    std::vector<std::uint32_t> crcs;
    crcs.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        BundleAsset asset;
        auto type = reader.Little<std::uint8_t>();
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
        if (refCount > count) {
            throw BundleError(what + ": asset '" + asset.name + "' has more references than assets");
        }
        for (std::uint32_t r = 0; r < refCount; ++r) {
            auto ref = reader.Little<std::uint32_t>();
            if (ref >= count) {
                throw BundleError(what + ": asset '" + asset.name + "' references a missing asset");
            }
            asset.references.push_back(ref);
        }
        asset.offset = reader.Little<std::uint64_t>();
        asset.size = reader.Little<std::uint64_t>();
        crcs.push_back(reader.Little<std::uint32_t>());
        if (asset.offset < dataStart || asset.offset > bytes.size() ||
            asset.size > bytes.size() - asset.offset) {
            throw BundleError(what + ": asset '" + asset.name + "' lies outside the file");
        }
        archive.assets_.push_back(std::move(asset));
    }
    if (!reader.AtEnd()) {
        throw BundleError(what + ": the index has bytes past its last asset");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto& asset = archive.assets_[i];
        if (!seen.emplace(std::pair{asset.type, std::string_view(asset.name)}, i).second) {
            throw BundleError(what + ": the asset '" + asset.name + "' appears twice");
        }
        if (Crc32(std::string_view(bytes).substr(asset.offset, asset.size)) != crcs[i]) {
            throw BundleError(what + ": asset '" + asset.name + "' is corrupt (checksum mismatch)");
        }
    }
    archive.bytes_ = std::make_shared<const std::string>(std::move(bytes));
    return archive;
}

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
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        throw BundleError(path.string() + ": cannot read the bundle");
    }
    try {
        return Parse(std::move(bytes));
    } catch (const BundleError& e) {
        throw BundleError(path.string() + ": " + e.what());
    }
}

const BundleAsset* BundleArchive::Find(std::string_view name, AssetType type) const {
    auto it = std::find_if(assets_.begin(), assets_.end(),
                           [&](const BundleAsset& a) { return a.type == type && a.name == name; });
    return it == assets_.end() ? nullptr : &*it;
}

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

std::vector<const BundleAsset*> BundleArchive::References(const BundleAsset& asset) const {
    std::vector<const BundleAsset*> found;
    for (auto index : asset.references) {
        found.push_back(&assets_[index]);
    }
    return found;
}

std::string_view BundleArchive::Data(const BundleAsset& asset) const {
    return std::string_view(*bytes_).substr(asset.offset, asset.size);
}

BundleWriter::BundleWriter(std::string bundleName) : bundleName_(std::move(bundleName)) {
    if (!IsSafeFileName(bundleName_)) {
        throw BundleError("bundle name '" + bundleName_ + "' is not a safe file name");
    }
}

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
    for (const auto& p : pending_) {
        out += p.data;
    }
    return out;
}

}  // namespace lark::assets
