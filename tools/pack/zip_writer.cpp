/*
 * Builds a whole ZIP archive in memory in one pass over the entries. Each entry's local header,
 * name and body go straight to the output, while its directory record gathers in a second string
 * that is appended after the last entry, followed by the end record. With a password, each body is
 * encrypted by a cipher started afresh for that entry, so entries can be read independently.
 */
#include "zip_writer.h"

#include "platform/assets/bundle_archive.h"

#include <array>
#include <cstdint>

namespace lark::pack {

namespace {

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kUtf8Flag = 0x0800;
// Years since 1980, month and day packed into 16 bits, here 33. The time fields are written as 0,
// midnight.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest ZIP date
constexpr std::size_t kHeaderBytes = 12;

// Table for the reflected CRC-32, built once on first use. Entry 128 shifts down to 1 in seven
// rounds, and the eighth makes it 0xEDB88320.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    return table;
}

// A stream cipher whose three keys change with each byte, so bytes must go through in file order
// and one object serves one entry.
class ZipCrypto {
public:
    explicit ZipCrypto(const std::string& password) {
        for (unsigned char c : password) {
            Update(c);
        }
    }
    unsigned char Encrypt(unsigned char plain) {
        std::uint32_t temp = (keys_[2] | 2) & 0xFFFF;
        auto cipher = static_cast<unsigned char>(plain ^ ((temp * (temp ^ 1)) >> 8));
        // The keys advance on the plain byte, which a reader also has once it has decrypted this
        // one.
        Update(plain);
        return cipher;
    }

private:
    static std::uint32_t Step(std::uint32_t crc, unsigned char c) {
        return CrcTable()[(crc ^ c) & 0xFF] ^ (crc >> 8);
    }
    // The order matters: each key is mixed from the new value of the one before. The arithmetic
    // wraps at 32 bits, as the format expects.
    void Update(unsigned char c) {
        keys_[0] = Step(keys_[0], c);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
        keys_[2] = Step(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
    }
    std::array<std::uint32_t, 3> keys_{0x12345678u, 0x23456789u, 0x34567890u};
};

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

// Entries keep their order, and repeated names are written as given. The fields limit names to
// 65535 bytes, entries to 65534 and the archive to under 4 GiB; the caller must stay within that.
std::string WriteZip(const std::vector<std::pair<std::string, std::string>>& entries,
                     const std::string& password) {
    std::string out;
    std::string central;
    const bool encrypt = !password.empty();
    const std::uint16_t flags = kUtf8Flag | (encrypt ? kEncryptedFlag : 0);
    for (const auto& [name, content] : entries) {
        // Taken over the plain content, since readers check it after decrypting.
        std::uint32_t crc = assets::Crc32(content);
        std::string body;
        if (encrypt) {
            // The header's first bytes only need to differ between archives; take them from the
            // content so that packing stays reproducible. Its last byte lets readers check the key.
            auto seed = assets::Hash128::Of(name + '\n' + content).bytes;
            ZipCrypto cipher(password);
            for (std::size_t i = 0; i + 1 < kHeaderBytes; ++i) {
                body.push_back(static_cast<char>(cipher.Encrypt(seed[i])));
            }
            body.push_back(static_cast<char>(cipher.Encrypt(static_cast<unsigned char>(crc >> 24))));
            for (unsigned char c : content) {
                body.push_back(static_cast<char>(cipher.Encrypt(c)));
            }
        } else {
            body = content;
        }
        // Noted before the local header is written, because the directory record must point at
        // that header's first byte.
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        Put(out, 0x04034b50, 4);
        Put(out, kVersion, 2);
        Put(out, flags, 2);
        Put(out, 0, 2);  // stored
        Put(out, 0, 2);
        Put(out, kDosDate, 2);
        Put(out, crc, 4);
        // The stored size includes the encryption header: 100 bytes of content give 112 here and
        // 100 in the next field.
        Put(out, static_cast<std::uint32_t>(body.size()), 4);
        Put(out, static_cast<std::uint32_t>(content.size()), 4);
        Put(out, static_cast<std::uint32_t>(name.size()), 2);
        Put(out, 0, 2);
        out += name;
        out += body;

        // Repeats the local header's values, which must agree with it, and adds the offset.
        Put(central, 0x02014b50, 4);
        Put(central, kVersion, 2);
        Put(central, kVersion, 2);
        Put(central, flags, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, kDosDate, 2);
        Put(central, crc, 4);
        Put(central, static_cast<std::uint32_t>(body.size()), 4);
        Put(central, static_cast<std::uint32_t>(content.size()), 4);
        Put(central, static_cast<std::uint32_t>(name.size()), 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0, 2);
        Put(central, 0, 4);
        Put(central, offset, 4);
        central += name;
    }
    // One unencrypted entry "a" of 5 bytes takes 30 + 1 + 5 bytes, so the directory starts at 36;
    // its 47 bytes and the 22-byte end record make 105. With no entries, only the end record is
    // written.
    std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    Put(out, 0x06054b50, 4);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(entries.size()), 2);
    Put(out, static_cast<std::uint32_t>(central.size()), 4);
    Put(out, centralOffset, 4);
    Put(out, 0, 2);
    return out;
}

}  // namespace lark::pack
